#!/usr/bin/env python3
"""The browser build played in headless Chromium, by touch alone: the menu
comes up, the settings open and a setting is changed, the page's back
navigation closes them, the start button starts a run that is steered by a
finger and ends on the fail panel, the prize wheel spins and leads home,
the shop and the level select open and close, the sound starts with the
first tap, and a reload finds the changed profile. A phone held upright gets the whole page at its pixel ratio.

    tests/web/browser_test.py BUILD_WEB_DIR [--chromium PATH] [--shots DIR]

Exit 0 when every check holds, 1 with the failed check otherwise. The
screenshots stay in --shots (default: BUILD_WEB_DIR/shots) for a look."""

import argparse
import json
import os
import shutil
import struct
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

# Software WebGL on a shared machine is slow; every wait is generous, and
# every one polls, so a fast machine does not wait it out.
LOAD_TIMEOUT = 180
STEP_TIMEOUT = 60


class Failed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failed(what)
    print(f"ok: {what}")


# --- the screenshots -------------------------------------------------------

def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), f"{path}: PNG of depth {depth}, colour type {colour}"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def share(rows, test, box=(0, 0, 1, 1), step=4):
    """The share of sampled pixels inside box (fractions of the picture) that pass test."""
    h, w = len(rows), len(rows[0])
    hits = total = 0
    for y in range(int(box[1] * h), int(box[3] * h), step):
        for x in range(int(box[0] * w), int(box[2] * w), step):
            total += 1
            hits += bool(test(rows[y][x]))
    return hits / max(total, 1)


def distinct_colours(rows, step=8):
    return len({rows[y][x] for y in range(0, len(rows), step) for x in range(0, len(rows[0]), step)})


def changed_share(a, b, step=4):
    h, w = len(a), len(a[0])
    diff = total = 0
    for y in range(0, h, step):
        for x in range(0, w, step):
            total += 1
            diff += sum(abs(p - q) for p, q in zip(a[y][x], b[y][x])) > 30
    return diff / max(total, 1)


def title_yellow(p):
    r, g, b = p
    return r > 200 and g > 160 and b < 130


# --- the game through the page ---------------------------------------------

def located(name):
    """A page expression: where a finger lands on the named control, or null."""
    return ("(function(){var r=JSON.parse(Module.ccall('zelvrin_web_locate','string',['string'],[%s]));"
            "return r.error?null:r;})()" % json.dumps(name))


def locate(page, name, timeout=STEP_TIMEOUT):
    """Where a finger lands on the named control once it can be touched."""
    return page.wait_for(located(name), timeout, f"{name} to be on screen and uncovered")


def steady(page, name, timeout=STEP_TIMEOUT):
    """Where the control is once it has stayed reachable at one place for
    about a second: a page sliding in or shrinking away moves its controls,
    and a closing page's control can drift under the finger meant for the
    one behind it."""
    deadline = time.monotonic() + timeout
    last, same = None, 0
    while True:
        at = page.evaluate(located(name))
        same = same + 1 if at and at == last else 0
        if same >= 4:
            return at
        if time.monotonic() > deadline:
            raise cdp.CdpError(f"timed out after {timeout} s waiting for {name} to stay in one place")
        last = at
        time.sleep(0.25)


def tap_control(page, name):
    at = steady(page, name)
    page.tap(at["x"], at["y"])
    return at


def tap_until(page, name, expression, what, timeout=STEP_TIMEOUT):
    """Taps the control every two seconds until expression holds: a control
    may be reachable while its page still slides in and takes no tap yet."""
    deadline = time.monotonic() + timeout
    while True:
        tap_control(page, name)
        try:
            return page.wait_for(expression, 2.0, what)
        except cdp.CdpError:
            if time.monotonic() > deadline:
                raise


def prefs_text(page):
    return page.evaluate("(function(){try{return FS.readFile('/zelvrin/prefs.json',{encoding:'utf8'});}"
                         "catch(e){return '';}})()")


def user_data(page):
    text = prefs_text(page)
    if not text:
        return {}
    saved = json.loads(text).get("string", {}).get("SaveData", "")
    return json.loads(saved).get("UserData", {}) if saved else {}


# True once IndexedDB's copy of prefs.json (the file system layer's store)
# has the same bytes as the page's file.
STORED_MATCHES = """new Promise(function (done) {
  var local;
  try { local = FS.readFile('/zelvrin/prefs.json'); } catch (e) { done(false); return; }
  var open = indexedDB.open('/zelvrin');
  open.onerror = function () { done(false); };
  open.onsuccess = function () {
    var db = open.result, get;
    try { get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/zelvrin/prefs.json'); }
    catch (e) { db.close(); done(false); return; }
    get.onerror = function () { db.close(); done(false); };
    get.onsuccess = function () {
      db.close();
      var stored = get.result && get.result.contents;
      if (!stored || stored.length !== local.length) { done(false); return; }
      for (var i = 0; i < local.length; ++i) if (stored[i] !== local[i]) { done(false); return; }
      done(true);
    };
  };
})"""


def frame_stats(page, reset=False):
    return json.loads(page.evaluate("Module.ccall('zelvrin_web_frame_stats','string',['number'],[%d])" % reset))


def open_page(page, url, width, height, ratio, mobile):
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
              mobile=mobile)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.call("Page.navigate", url=url)
    page.wait_for("typeof zelvrin !== 'undefined' && (zelvrin.firstFrameMs !== null || zelvrin.error)",
                  LOAD_TIMEOUT, "the first drawn frame")
    error = page.evaluate("zelvrin.error")
    check(not error, f"the page runs the game ({error or 'no error'})")
    page.wait_for("zelvrin.scene === 'MainMenuView'", LOAD_TIMEOUT, "the menu")
    return page.evaluate("zelvrin.firstFrameMs")


def steer(page, seconds):
    """A finger held on the screen, dragged left and right, as a player turns the ball."""
    end = time.monotonic() + seconds
    x, direction = 640.0, -1
    page.touch("touchStart", [(1, (x, 420))])
    while time.monotonic() < end:
        x += direction * 24
        if x < 380 or x > 900:
            direction = -direction
        page.touch("touchMove", [(1, (x, 420))])
        time.sleep(0.04)
    page.touch("touchEnd", [])


def play(page, url, shots):
    figures = {}
    figures["first_frame_ms"] = open_page(page, url, 1280, 720, 1, False)
    check(user_data(page).get("YaoState") is not False, "a fresh profile starts with vibration on")
    menu = read_png(page.screenshot(os.path.join(shots, "menu.png")))[2]
    check(share(menu, title_yellow, (0.25, 0.1, 0.75, 0.4)) > 0.03, "the menu shows its yellow title")
    check(distinct_colours(menu) > 200, "the menu is a drawn scene, not a flat fill")
    check(not page.evaluate("zelvrin.sound"), "no sound before the first tap")

    # The settings by touch: the vibration switch is saved at once.
    tap_until(page, "SettingsButton", located("Settings/Vibration"), "the settings to open")
    page.wait_for("zelvrin.sound", STEP_TIMEOUT, "the sound to start with the first tap")
    check(True, "the sound starts with the first tap")
    # One tap, once the page has come to rest: a second would switch it back.
    tap_control(page, "Settings/Vibration")
    time.sleep(0.5)
    page.screenshot(os.path.join(shots, "settings.png"))
    # The page's back navigation is the back key: the settings close.
    page.evaluate("history.back()")
    page.wait_for("!" + located("Settings/Vibration"), STEP_TIMEOUT, "the settings to close")
    check(True, "the page's back navigation closes the settings")
    page.wait_for("(function(){try{return JSON.parse(JSON.parse(FS.readFile('/zelvrin/prefs.json',"
                  "{encoding:'utf8'})).string.SaveData).UserData.YaoState === false;}catch(e){return false;}})()",
                  STEP_TIMEOUT, "the vibration switch to be saved")
    check(True, "the vibration switch reached the saved profile")

    tap_until(page, "StartButton", "zelvrin.scene === 'MainView'", "the run to start")
    check(True, "a tap on the start button starts a run")
    time.sleep(0.5)
    frame_stats(page, reset=True)
    first = read_png(page.screenshot(os.path.join(shots, "run-start.png")))[2]
    steer(page, 3.0)
    figures["run"] = frame_stats(page)
    later = read_png(page.screenshot(os.path.join(shots, "run-steered.png")))[2]
    check(changed_share(first, later) > 0.05, "the run moves on screen while a finger steers")
    check(figures["run"]["frames"] > 10, f"the run drew frames ({figures['run']['frames']} in 3 s)")

    # Left alone the ball meets a trap: the fail panel, its prize wheel, home.
    locate(page, "Fail/ZhuanPanBtn", LOAD_TIMEOUT)
    page.screenshot(os.path.join(shots, "fail.png"))
    check(True, "the run ends on the fail panel")
    tap_until(page, "Fail/ZhuanPanBtn", located("Wheel/ZhuanBtn"), "the prize wheel")
    time.sleep(1.0)
    for _ in range(10):
        tap_control(page, "Wheel/ZhuanBtn")
        time.sleep(0.3)
        a = read_png(page.screenshot(os.path.join(shots, "wheel.png")))[2]
        time.sleep(0.3)
        b = read_png(page.screenshot(os.path.join(shots, "wheel-later.png")))[2]
        if changed_share(a, b) > 0.02:
            break
    check(changed_share(a, b) > 0.02, "the prize wheel spins on screen")
    # The home button takes no tap while the wheel still turns.
    tap_until(page, "Wheel/HomeBtn", "zelvrin.scene === 'MainMenuView'", "the menu after the wheel")
    check(True, "the wheel's home button leads back to the menu")

    # The shop and the level select open by touch; the shop closes by its
    # own back button, the level select by the page's back navigation.
    time.sleep(2.0)  # the menu's entrance, during which its buttons take no tap
    for button, page_name in (("ShopButton", "Shop"), ("LevelButton", "Levels")):
        tap_until(page, button, located(page_name + "/Back"), f"the {page_name.lower()} page to open")
        time.sleep(1.0)  # the page's opening tween
        shot = read_png(page.screenshot(os.path.join(shots, page_name.lower() + ".png")))[2]
        check(changed_share(menu, shot) > 0.2, f"the {page_name.lower()} page covers the menu")
        if page_name == "Shop":
            tap_until(page, "Shop/Back", "!" + located("Shop/Back"), "the shop to close")
        else:
            page.evaluate("history.back()")
            page.wait_for("!" + located("Levels/Back"), STEP_TIMEOUT, "the level select to close")
        check(True, f"the {page_name.lower()} page closes")
        time.sleep(1.0)
    return figures


def saved_after_reload(page, url):
    # Every write has reached IndexedDB: no sync running, none waiting, and
    # the file unchanged since the last one ended.
    page.wait_for("Module.zelvrinSync && !Module.zelvrinSync.running && !Module.zelvrinSync.again && "
                  "Module.zelvrinSync.done > 0", STEP_TIMEOUT, "the saves to reach IndexedDB")
    # What the browser has stored is read straight from IndexedDB, apart
    # from the game: the reload may come only once it holds the file as it
    # is in the page (a sync's callback can run before its transaction ends).
    page.wait_for(STORED_MATCHES, STEP_TIMEOUT, "IndexedDB to hold prefs.json as the game wrote it")
    before = user_data(page)
    page.call("Page.reload", ignoreCache=True)
    page.wait_for("typeof zelvrin !== 'undefined' && zelvrin.states.indexOf('storage') >= 0", LOAD_TIMEOUT,
                  "the saves to be read back")
    check(page.evaluate("zelvrin.states.indexOf('storage-failed') < 0"), "IndexedDB is read after the reload")
    after = user_data(page)
    check(after.get("YaoState") is False, f"the reload keeps the changed setting (saved {before.get('YaoState')}, "
          f"read back {after.get('YaoState')})")
    changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
    check(not changed, f"the reload keeps the whole profile as it was saved (changed: {changed})")
    page.wait_for("zelvrin.scene === 'MainMenuView'", LOAD_TIMEOUT, "the menu after the reload")


def phone(page, url, shots):
    open_page(page, url, 390, 844, 3, True)
    stats = frame_stats(page)
    check(stats["drawable"] == [1170, 2532], f"an upright phone's canvas has all its pixels ({stats['drawable']})")
    check(stats["screen"] == [390, 844], f"the game sees the page's size ({stats['screen']})")
    at = locate(page, "StartButton")
    check(0 < at["x"] < 390 and 0 < at["y"] < 844, "the start button is on an upright phone's screen")
    shot = read_png(page.screenshot(os.path.join(shots, "phone-menu.png")))[2]
    check(share(shot, title_yellow, (0.05, 0.05, 0.95, 0.5)) > 0.01, "the upright menu shows its title")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--shots")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    shots = os.path.abspath(args.shots or os.path.join(build, "shots"))
    os.makedirs(shots, exist_ok=True)
    for name in ("index.html", "zelvrin.js", "zelvrin.wasm", "zelvrin.data"):
        if not os.path.exists(os.path.join(build, name)):
            print(f"FAIL: {name} is missing from {build}; run scripts/build-web")
            return 1
    server = cdp.serve(build)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = cdp.Browser(args.chromium, 1280, 720)
    page = None
    try:
        page = browser.page()
        page.call("Runtime.enable")
        page.call("Page.enable")
        figures = play(page, url, shots)
        saved_after_reload(page, url)
        phone(page, url, shots)
        run = figures["run"]
        print(f"figures: first drawn frame {figures['first_frame_ms']:.0f} ms after the page load began; "
              f"run frames {run['frames']}, host work {run['work_ms']:.1f} ms a frame "
              f"(worst {run['worst_ms']:.1f}), one frame every {run['interval_ms']:.1f} ms")
        print(f"screenshots in {shots}")
        print("PASS")
        return 0
    except (Failed, cdp.CdpError) as e:
        print(f"FAIL: {e}")
        if page:
            try:
                page.screenshot(os.path.join(shots, "failure.png"))
                print(f"the page at the failure: {os.path.join(shots, 'failure.png')}")
            except Exception:  # the browser may be gone; the failure above is the news
                pass
            print("page console (last lines):\n  " + "\n  ".join(page.console[-25:]))
        return 1
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
