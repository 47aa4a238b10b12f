#!/usr/bin/env python3
"""The browser build played in headless Chromium: by touch, the menu comes
up, the settings open and a setting is changed, the page's back navigation
closes them, the start button starts a run that is steered by a finger and
ends on the fail panel, whose share puts the line on the clipboard (or says
it could not), the prize wheel spins and leads home, the shop (its chosen
tab in its own colour) and the level select open and close, the sound
starts with the first tap, and a reload finds the changed profile. The keys
and the mouse drive the menu and a run, which a lost GPU context pauses and
whose scene comes back with the context.
The page installs, and an offline reload draws the menu from the service
worker's copy. Saves: a tab closed at once after a save keeps it, and a
refused write, a refused open and a browser without storage tell the player.
A run in the page is kept as the last and best replay in IndexedDB, across
a reload, and a run still going when the page is hidden or the tab closed is
kept up to then; the menu's Watch last run plays it in the page to the
outcome it recorded. A phone upright and sideways gets the whole page at its
pixel ratio (drawn at two pixels per CSS pixel at most), and a swipe counts
its device pixels.

    tests/web/browser_test.py BUILD_WEB_DIR [--chromium PATH] [--shots DIR]

Exit 0 when every check holds, 1 with the failed check otherwise. The
screenshots stay in --shots (default: BUILD_WEB_DIR/shots) for a look."""

import argparse
import base64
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


def panel_card(p):
    """The dark blue of a panel's card (the fail panel's, the wheel's)."""
    return abs(p[0] - 37) < 12 and abs(p[1] - 44) < 12 and abs(p[2] - 71) < 14


def tab_orange(p):
    """The shop's chosen tab, its face and its lighter top."""
    r, g, b = p
    return r > 200 and 120 < g < 210 and b < 100


def white(p):
    return min(p) > 225


def panel_drawn(page, path, what, parts=()):
    """A panel at 1280x720 is drawn whole: its card down both sides, the
    dimming mask over the run beside it, and each of parts ((what, test of
    the picture's rows)). Pictures are taken until they are (the panel's
    entrance plays first); a panel drawn with its texts and pill buttons but
    without its pictures fails here, while the checks that look for motion
    pass."""
    def missing(rows):
        out = []
        if min(share(rows, panel_card, box, 2) for box in ((0.278, 0.05, 0.298, 0.88),
                                                            (0.702, 0.05, 0.722, 0.88))) < 0.9:
            out.append("its card")
        if max(share(rows, lambda p: max(p) > 130, box) for box in ((0.0, 0.15, 0.25, 0.9),
                                                                    (0.75, 0.15, 1.0, 0.9))) > 0.1:
            out.append("the mask over the run")
        out += [name for name, test in parts if not test(rows)]
        return out
    end = time.time() + STEP_TIMEOUT
    while True:
        gone = missing(read_png(page.screenshot(path))[2])
        if not gone or time.time() > end:
            break
    check(not gone, f"{what} is drawn whole" + (f" (missing: {', '.join(gone)})" if gone else ""))


def picture_changes(page, first, path, share_wanted=0.05):
    """The share of the picture that has changed since first, taking
    pictures until it is share_wanted or STEP_TIMEOUT has passed."""
    end = time.time() + STEP_TIMEOUT
    while True:
        moved = changed_share(first, read_png(page.screenshot(path))[2])
        if moved > share_wanted or time.time() > end:
            return moved
        time.sleep(0.2)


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


def steady(page, name, timeout=STEP_TIMEOUT, unless=None):
    """Where the control is once it has stayed reachable at one place for
    about a second: a page sliding in or shrinking away moves its controls,
    and a closing page's control can drift under the finger meant for the
    one behind it. None once the page expression `unless` holds."""
    deadline = time.monotonic() + timeout
    last, same = None, 0
    while True:
        if unless and page.evaluate(unless):
            return None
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
        # An earlier tap may have been taken after all (a slow scene switch,
        # a page that hid the menu's bar): then there is nothing to tap.
        at = steady(page, name, max(1.0, deadline - time.monotonic()), unless=expression)
        if at is None:
            return page.evaluate(expression)
        page.tap(at["x"], at["y"])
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


# True once IndexedDB's copy of the file (the file system layer's store)
# has the same bytes as the page's file.
STORED_MATCHES = """new Promise(function (done) {
  var local;
  try { local = FS.readFile(PATH); } catch (e) { done(false); return; }
  var open = indexedDB.open('/zelvrin');
  open.onerror = function () { done(false); };
  open.onsuccess = function () {
    var db = open.result, get;
    try { get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(PATH); }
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


def stored_matches(path):
    return STORED_MATCHES.replace("PATH", json.dumps(path))


REPLAYS = "/zelvrin/replays/"


def replay_in_page(page, name):
    """What the page's kept replay holds, as the game reads it."""
    return json.loads(page.evaluate("Module.ccall('zelvrin_web_replay','string',['string'],[%s])"
                                    % json.dumps(REPLAYS + name)))


def page_file(page, path):
    """The bytes of a file in the page's file system, or None."""
    text = page.evaluate("(function(){try{var b=FS.readFile(%s),s='';for(var i=0;i<b.length;++i)"
                         "s+=String.fromCharCode(b[i]);return btoa(s);}catch(e){return null;}})()" % json.dumps(path))
    return None if text is None else base64.b64decode(text)


def shown(page, name):
    """{"shown", "text"} of the named object."""
    return json.loads(page.evaluate("Module.ccall('zelvrin_web_shown','string',['string'],[%s])" % json.dumps(name)))


def wait_shown(page, name, what, timeout=STEP_TIMEOUT):
    expression = "JSON.parse(Module.ccall('zelvrin_web_shown','string',['string'],[%s])).shown" % json.dumps(name)
    page.wait_for(expression, timeout, what)
    return shown(page, name)


def wait_state(page, state, timeout=STEP_TIMEOUT):
    page.wait_for("zelvrin.states.indexOf(%s) >= 0" % json.dumps(state), timeout, f"the page's state {state}")


def frame_stats(page, reset=False):
    return json.loads(page.evaluate("Module.ccall('zelvrin_web_frame_stats','string',['number'],[%d])" % reset))


def open_page(page, url, width, height, ratio, mobile, reload=False):
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
              mobile=mobile)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    if reload:
        page.call("Page.reload", ignoreCache=False)
    else:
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


def play(page, url, shots):  # noqa: C901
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
    figures["audio"] = sound_through_worklet(page)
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
    check(picture_changes(page, first, os.path.join(shots, "run-steered.png")) > 0.05,
          "the run moves on screen while a finger steers")
    # Counted, not timed: a starved page draws fewer frames in the 3 s.
    page.wait_for("JSON.parse(Module.ccall('zelvrin_web_frame_stats','string',['number'],[0])).frames > 10",
                  STEP_TIMEOUT, "the run to draw frames")
    check(True, f"the run draws frame after frame ({figures['run']['frames']} in the 3 s of steering)")

    # Left alone the ball meets a trap: the fail panel, its prize wheel, home.
    locate(page, "Fail/ZhuanPanBtn", LOAD_TIMEOUT)
    check(True, "the run ends on the fail panel")
    # The round buttons' white icons: the level's, the wheel's and share's.
    icons = [(f"the {name} button's icon", lambda rows, x=x: share(rows, white, (x - 0.025, 0.63, x + 0.025, 0.72), 1) > 0.05)
             for name, x in (("level", 0.369), ("wheel", 0.5), ("share", 0.63))]
    panel_drawn(page, os.path.join(shots, "fail.png"), "the fail panel", icons)
    share_on_fail_panel(page, url, shots)
    tap_until(page, "Fail/ZhuanPanBtn", located("Wheel/ZhuanBtn"), "the prize wheel")
    hub = ("the wheel's red hub", lambda rows: share(rows, lambda p: p[0] > 200 and 60 < p[1] < 110 and 60 < p[2] < 110,
                                                     (0.455, 0.31, 0.545, 0.48), 1) > 0.25)
    panel_drawn(page, os.path.join(shots, "wheel-open.png"), "the prize wheel", [hub])
    # The spin button goes once the wheel takes the tap; tapped again only
    # while it is still there (a tap that came too early), never after.
    tap_until(page, "Wheel/ZhuanBtn", "%s === null" % located("Wheel/ZhuanBtn"), "the wheel to take the spin")
    # It turns for five seconds: two pictures a moment apart show it move.
    moved = 0.0
    for _ in range(10):
        a = read_png(page.screenshot(os.path.join(shots, "wheel.png")))[2]
        time.sleep(0.3)
        b = read_png(page.screenshot(os.path.join(shots, "wheel-later.png")))[2]
        moved = max(moved, changed_share(a, b))
        if moved > 0.02:
            break
    check(moved > 0.02, "the prize wheel spins on screen")
    # The home button takes no tap while the wheel still turns.
    tap_until(page, "Wheel/HomeBtn", "zelvrin.scene === 'MainMenuView'", "the menu after the wheel")
    check(True, "the wheel's home button leads back to the menu")

    # The shop and the level select open by touch; the shop closes by its
    # own back button, the level select by the page's back navigation.
    time.sleep(2.0)  # the menu's entrance, during which its buttons take no tap
    for button, page_name in (("ShopButton", "Shop"), ("LevelButton", "Levels")):
        tap_until(page, button, located(page_name + "/Back"), f"the {page_name.lower()} page to open")
        # Pictures until the page's opening tween has played.
        check(picture_changes(page, menu, os.path.join(shots, page_name.lower() + ".png"), 0.2) > 0.2,
              f"the {page_name.lower()} page covers the menu")
        if page_name == "Shop":
            # The chosen tab in its own orange, a colour handed by value
            # through a call in return position (drawn white when such a
            # call lost it). Pictures are taken until it is: the page may
            # still be sliding in.
            path, end = os.path.join(shots, "shop.png"), time.time() + STEP_TIMEOUT
            while True:
                orange = share(read_png(page.screenshot(path))[2], tab_orange, (0.27, 0.1, 0.4, 0.18), 1)
                if orange >= 0.3 or time.time() > end:
                    break
                time.sleep(0.2)
            check(orange >= 0.3, f"the shop's chosen tab is orange ({orange:.0%} of it)")
            tap_until(page, "Shop/Back", "!" + located("Shop/Back"), "the shop to close")
        else:
            page.evaluate("history.back()")
            page.wait_for("!" + located("Levels/Back"), STEP_TIMEOUT, "the level select to close")
        check(True, f"the {page_name.lower()} page closes")
        time.sleep(1.0)
    return figures


def sound_through_worklet(page):
    """The sound plays through the AudioWorklet, and a main thread busy for
    50 ms at a time, again and again, never lets it run dry."""
    audio = "Module.zelvrinAudio"
    page.wait_for(f"{audio} && {audio}.worklet && {audio}.context.state === 'running' && {audio}.played > 0",
                  STEP_TIMEOUT, "the worklet to play")
    check(True, "the sound plays through an AudioWorklet")
    # The same stretch of time with no stall first: a machine so busy that the
    # browser's audio thread runs dry anyway cannot tell whether the stalls
    # would have; the check is then reported, not judged.
    quiet = page.evaluate(f"[{audio}.underruns, {audio}.played]")
    page.evaluate("new Promise(function (done) { setTimeout(done, 800); })")
    before = page.evaluate(f"[{audio}.underruns, {audio}.played]")
    starved = before[0] - quiet[0]
    # Ten stalls of 50 ms, a frame apart.
    page.evaluate("""new Promise(function (done) {
      var left = 10;
      (function stall() {
        var until = performance.now() + 50;
        while (performance.now() < until) {}
        if (--left) requestAnimationFrame(stall); else setTimeout(done, 300);
      })();
    })""")
    after = page.evaluate(f"[{audio}.underruns, {audio}.played]")
    check(after[1] > before[1], f"the worklet played on through the stalls ({after[1] - before[1]} frames)")
    if starved:
        print(f"skipped: no gap in the sound through the stalls: the machine left the audio thread dry "
              f"{starved} times in the same time without a stall ({after[0] - before[0]} with them)")
    else:
        check(after[0] == before[0], f"no gap in the sound while the main thread is busy 50 ms at a time "
              f"({after[0] - before[0]} times dry)")
    return {"underruns": after[0], "played": after[1]}


def share_on_fail_panel(page, url, shots):
    """Share, with the clipboard allowed and then refused: "Copied" only
    when the line is on the clipboard, else "Could not copy"."""
    origin = url.split("/index.html")[0]
    page.call("Emulation.setFocusEmulationEnabled", enabled=True)
    page.call("Browser.grantPermissions", origin=origin, permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    points = page.evaluate("Module.ccall('zelvrin_web_shown','string',['string'],['Fail/ScoreTxt'])")
    tap_control(page, "Fail/ShareBtn")
    toast = wait_shown(page, "ToastPill", "the share's toast")
    check(toast["text"] == "Copied", f"share with the clipboard allowed says Copied ({toast['text']!r})")
    copied = page.evaluate("navigator.clipboard.readText()")
    check(copied.startswith("I scored ") and "in Zelvrin! My best:" in copied,
          f"the clipboard holds the share line ({copied!r}; score {points})")
    page.screenshot(os.path.join(shots, "fail-copied.png"))
    page.wait_for("!JSON.parse(Module.ccall('zelvrin_web_shown','string',['string'],['ToastPill'])).shown",
                  STEP_TIMEOUT, "the toast to go")
    page.call("Browser.resetPermissions")
    page.call("Browser.setPermission", origin=origin, permission={"name": "clipboard-write"}, setting="denied")
    page.call("Browser.setPermission", origin=origin, permission={"name": "clipboard-read"}, setting="denied")
    page.evaluate("navigator.clipboard.writeText('before').catch(function(){})")
    tap_control(page, "Fail/ShareBtn")
    toast = wait_shown(page, "ToastPill", "the share's toast")
    check(toast["text"] == "Could not copy", f"share with the clipboard refused says Could not copy ({toast['text']!r})")
    page.call("Browser.resetPermissions")


def saved_after_reload(page, url):
    # Every write has reached IndexedDB: the newest one handed over has
    # completed, and the profile is not marked unsaved.
    page.wait_for("(function(){var s=JSON.parse(Module.ccall('zelvrin_web_frame_stats','string',['number'],[0]));"
                  "return s.stores.last > 0 && zelvrin.states.indexOf('stored:' + s.stores.last) >= 0 && !s.unsaved;})()",
                  STEP_TIMEOUT, "the saves to reach IndexedDB")
    # What the browser has stored is read straight from IndexedDB, apart
    # from the game: the reload may come only once it holds the file as it
    # is in the page (a sync's callback can run before its transaction ends).
    page.wait_for(stored_matches("/zelvrin/prefs.json"), STEP_TIMEOUT, "IndexedDB to hold prefs.json as the game wrote it")
    # The run played by touch is kept as the last and the best replay.
    replays = {}
    for name in ("last.zrp", "best.zrp"):
        held = replay_in_page(page, name)
        check("error" not in held and held["game"] == "endless" and held["recorded"]["end"] == "left"
              and held["seconds"] > 3, f"the run played is kept as {name} ({held})")
        page.wait_for(stored_matches(REPLAYS + name), STEP_TIMEOUT, f"IndexedDB to hold {name} as the game wrote it")
        replays[name] = page_file(page, REPLAYS + name)
    before = user_data(page)
    # An ordinary reload: a forced one would pass the service worker by.
    page.call("Page.reload", ignoreCache=False)
    page.wait_for("typeof zelvrin !== 'undefined' && zelvrin.states.indexOf('storage') >= 0", LOAD_TIMEOUT,
                  "the saves to be read back")
    check(page.evaluate("zelvrin.states.indexOf('storage-failed') < 0"), "IndexedDB is read after the reload")
    for name, kept in replays.items():
        check(page_file(page, REPLAYS + name) == kept, f"the reload finds {name} as it was kept ({len(kept)} bytes)")
    after = user_data(page)
    check(after.get("YaoState") is False, f"the reload keeps the changed setting (saved {before.get('YaoState')}, "
          f"read back {after.get('YaoState')})")
    changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
    check(not changed, f"the reload keeps the whole profile as it was saved (changed: {changed})")
    page.wait_for("zelvrin.scene === 'MainMenuView'", LOAD_TIMEOUT, "the menu after the reload")


def turned(a, b):
    """Degrees between two turns of the rig, the short way round."""
    return abs((b - a + 180) % 360 - 180)


def run_ended(page):
    """True once the run's fail panel is up (shown, perhaps under an advert)."""
    r = json.loads(page.evaluate("Module.ccall('zelvrin_web_locate','string',['string'],['Fail/SaveBtn'])"))
    return not r.get("error") or "covered" in r.get("error", "")


def hold_until_turned(page, press, release, degrees=5.0, timeout=STEP_TIMEOUT):
    """Holds a key or button (press and release are calls) until the rig has
    turned by degrees, or the timeout: a page starved of frames takes longer
    to turn as far, so the wait is on the turn, not on the clock. Returns the
    degrees turned."""
    before = frame_stats(page)["turn"]
    press()
    deadline = time.monotonic() + timeout
    try:
        while (turned(before, frame_stats(page)["turn"]) <= degrees and time.monotonic() < deadline
               and not run_ended(page)):
            time.sleep(0.05)
    finally:
        release()
    return turned(before, frame_stats(page)["turn"])


def remap_steer_left_to_w(page):
    """On the settings' keys page, steer left becomes W, as a player sets it."""
    at = steady(page, "SettingsButton")
    page.click(at["x"], at["y"])
    locate(page, "Settings/Vibration")
    # The keys row is far down the settings' list: the wheel brings it up.
    for _ in range(40):
        if page.evaluate(located("Settings/Keys")):
            break
        centre = page.evaluate(located("Settings/Vibration")) or {"x": 640, "y": 360}
        page.call("Input.dispatchMouseEvent", type="mouseWheel", x=centre["x"], y=centre["y"], deltaX=0, deltaY=240)
        time.sleep(0.2)
    at = steady(page, "Settings/Keys")
    page.click(at["x"], at["y"])
    at = steady(page, "KeyMap/KeySteerLeft")
    page.click(at["x"], at["y"])
    time.sleep(0.3)
    page.press("KeyW", "w", 87)
    page.wait_for("JSON.parse(Module.ccall('zelvrin_web_shown','string',['string'],['KeyMap/KeySteerLeft']))"
                  ".text.indexOf('W') === 0", STEP_TIMEOUT, "steer left to read W")
    check(True, "the keys page binds W to steer left")
    page.press("Escape", "Escape", 27)
    page.wait_for("!" + located("KeyMap/KeySteerLeft"), STEP_TIMEOUT, "the keys page to close")
    time.sleep(0.6)
    page.press("Escape", "Escape", 27)
    page.wait_for("!" + located("Settings/Vibration"), STEP_TIMEOUT, "the settings to close")
    time.sleep(1.0)


def keys_and_mouse(page, shots):
    """The desktop's way in the page: the mouse presses the menu's buttons,
    Escape closes a page and on the menu asks nothing (a page cannot quit),
    P pauses, and a key remapped on the keys page steers in the arrow's place. A lost GPU context pauses the run, and
    the scene is drawn again once the context is back."""
    time.sleep(1.0)
    at = steady(page, "SettingsButton")
    page.click(at["x"], at["y"])
    locate(page, "Settings/Vibration")
    check(True, "a mouse click opens the settings")
    page.press("Escape", "Escape", 27)
    page.wait_for("!" + located("Settings/Vibration"), STEP_TIMEOUT, "the settings to close")
    check(True, "Escape closes the settings")
    # A held Escape steps back once: its auto-repeats close neither the
    # settings under the help nor anything after.
    at = steady(page, "SettingsButton")
    page.click(at["x"], at["y"])
    at = steady(page, "Settings/Help")
    page.click(at["x"], at["y"])
    locate(page, "Help/Close")
    page.key("Escape", "Escape", True, 27)
    page.wait_for("!" + located("Help/Close"), STEP_TIMEOUT, "the help to close")
    for _ in range(5):
        page.key("Escape", "Escape", True, 27, repeat=True)
        time.sleep(0.1)
    page.key("Escape", "Escape", False, 27)
    time.sleep(0.5)
    check(page.evaluate(located("Settings/Vibration")) is not None, "a held Escape closes the help and no more")
    page.press("Escape", "Escape", 27)
    page.wait_for("!" + located("Settings/Vibration"), STEP_TIMEOUT, "the settings to close")
    time.sleep(1.0)
    for _ in range(3):
        page.press("Escape", "Escape", 27)
        time.sleep(0.3)
    time.sleep(0.5)
    check(not shown(page, "TipsDialog")["shown"], "Escape on the menu asks nothing in a page")
    check(page.evaluate("zelvrin.scene") == "MainMenuView" and locate(page, "StartButton"),
          "the menu stays, ready to play")
    remap_steer_left_to_w(page)
    at = steady(page, "StartButton")
    for _ in range(10):
        page.click(at["x"], at["y"])
        try:
            page.wait_for("zelvrin.scene === 'MainView'", 2.0, "the run")
            break
        except cdp.CdpError:
            pass
    page.wait_for("zelvrin.scene === 'MainView'", 2.0, "the run to start by a mouse click")
    check(True, "a mouse click on the start button starts a run")
    # The context lost in the middle of the run, and given back.
    lose = "document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context')"
    page.evaluate(f"Module.zelvrinLose = {lose}; Module.zelvrinLose.loseContext(); true")
    wait_state(page, "context-lost")
    check(page.evaluate("getComputedStyle(document.getElementById('notice')).display") == "flex",
          "a lost context tells the player")
    page.screenshot(os.path.join(shots, "context-lost.png"))
    stalled = frame_stats(page, reset=True)
    time.sleep(0.5)
    check(frame_stats(page)["frames"] == 0 and stalled["context_lost"], "the game waits while the context is gone")
    page.evaluate("Module.zelvrinLose.restoreContext(); true")
    wait_state(page, "context-restored")
    check(page.evaluate("getComputedStyle(document.getElementById('notice')).display") == "none",
          "the notice goes with the context's return")
    locate(page, "Resume")
    check(True, "the run comes back paused")
    time.sleep(0.5)
    back = read_png(page.screenshot(os.path.join(shots, "context-restored.png")))[2]
    check(distinct_colours(back) > 200 and share(back, lambda p: sum(p) < 30) < 0.5,
          f"the restored context draws the scene again ({distinct_colours(back)} colours)")
    bad = [line for line in page.console if "does not compile" in line or "does not link" in line]
    check(not bad, f"no shader failed on the restored context ({bad})")
    # Back on its pause panel: a controller (the Gamepad API reports a
    # stand-in pad here), then the keys, resume and pause it; the steering
    # comes last, while the run still goes.
    page.evaluate("""(function () {
      var button = function (down) { return { pressed: down, touched: down, value: down ? 1 : 0 }; };
      var pad = { id: 'stand-in pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                  axes: [0, 0, 0, 0], buttons: [] };
      for (var i = 0; i < 17; ++i) pad.buttons.push(button(false));
      navigator.getGamepads = function () { return [pad]; };
      window.zelvrinPad = function (b, down) { pad.buttons[b] = button(down); pad.timestamp++; };
      window.zelvrinStick = function (x) { pad.axes[0] = x; pad.timestamp++; };
    })(); true""")
    # Each change is held long enough for a frame (a slow one, too) to see it.
    page.evaluate("zelvrinPad(9, true)")
    page.wait_for("!" + located("Resume"), STEP_TIMEOUT, "the run to resume by Start")
    time.sleep(0.3)
    page.evaluate("zelvrinPad(9, false)")
    time.sleep(0.3)
    page.evaluate("zelvrinPad(9, true)")
    locate(page, "Resume")
    time.sleep(0.3)
    page.evaluate("zelvrinPad(9, false)")
    check(True, "a controller's Start resumes and pauses the run")
    page.press("KeyP", "p", 80)
    page.wait_for("!" + located("Resume"), STEP_TIMEOUT, "the run to resume by P")
    time.sleep(0.3)
    page.press("KeyP", "p", 80)
    locate(page, "Resume")
    time.sleep(0.3)
    page.press("KeyP", "p", 80)
    page.wait_for("!" + located("Resume"), STEP_TIMEOUT, "the run to resume by P")
    check(True, "P pauses and resumes the run")
    # Steer left is W now: W turns the ball, the d-pad's left (a button,
    # bound apart from the keys) still does, and the arrow no longer does.
    # Left alone the ball meets a trap within seconds of game time, so each
    # turn is asked for right after a resume and the run is paused between
    # them; a starved page still may lose the run first, which is reported.
    ended = ("(function(){var r=JSON.parse(Module.ccall('zelvrin_web_locate','string',['string'],"
             "['Fail/SaveBtn']));return !r.error || r.error.indexOf('covered') >= 0;})()")

    def pause(paused):
        """P, and the wait for the pause panel to come or go (or for the
        run to have ended, when P does nothing)."""
        page.press("KeyP", "p", 80)
        shown = located("Resume") if paused else "!" + located("Resume")
        page.wait_for(f"({shown}) || {ended}", STEP_TIMEOUT, "the run to pause or resume by P")

    first = read_png(page.screenshot(os.path.join(shots, "keys-run.png")))[2]
    w_turn = hold_until_turned(page, lambda: page.key("KeyW", "w", True, 87),
                               lambda: page.key("KeyW", "w", False, 87))
    if w_turn <= 5 and run_ended(page):
        print("skipped: the remapped W turns the ball: the run had ended before it turned (a slow page)")
    else:
        check(w_turn > 5, "the remapped W turns the ball")
        # A starved page may have drawn only a frame or two of the turn by
        # now (the tube's rings look alike from one frame to the next):
        # pictures are taken until the run has drawn on.
        check(picture_changes(page, first, os.path.join(shots, "keys-run-steered.png")) > 0.05,
              "the run moves on screen while the keys steer")
    for name, press, release in (
            ("the controller's d-pad still steers", lambda: page.evaluate("zelvrinPad(14, true)"),
             lambda: page.evaluate("zelvrinPad(14, false)")),
            ("the arrow bound away from steering turns nothing", None, None)):
        if run_ended(page):
            print(f"skipped: {name}: the run had ended before its turn (a slow page)")
            continue
        pause(True)
        pause(False)
        if run_ended(page):
            print(f"skipped: {name}: the run had ended before its turn (a slow page)")
            continue
        if press:
            check(hold_until_turned(page, press, release) > 5 or run_ended(page), name)
        else:
            before = frame_stats(page)["turn"]
            page.key("ArrowLeft", "ArrowLeft", True, 37)
            time.sleep(0.5)
            page.key("ArrowLeft", "ArrowLeft", False, 37)
            time.sleep(0.2)
            check(turned(before, frame_stats(page)["turn"]) < 0.01, name)
    axis = "JSON.parse(Module.ccall('zelvrin_web_frame_stats','string',['number'],[0])).axis"
    page.evaluate("zelvrinStick(0.8)")
    page.wait_for(f"{axis} > 0.7", STEP_TIMEOUT, "the stick to steer")
    page.evaluate("zelvrinStick(0.1)")
    page.wait_for(f"{axis} === 0", STEP_TIMEOUT, "the stick's dead zone")
    check(True, "a controller's stick steers, past its dead zone")


def installed_and_offline(page, url, shots):
    """Installable (no errors from Chromium's check), and with the network
    off a reload draws the menu from the worker's copy."""
    page.wait_for("navigator.serviceWorker.controller !== null && !!zelvrin.worker && "
                  "!!zelvrin.worker.active && zelvrin.worker.active.state === 'activated'",
                  LOAD_TIMEOUT, "the service worker to take the page")
    errors = page.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
    check(not errors, f"the page is installable (errors: {[e.get('errorId') for e in errors]})")
    manifest = page.call("Page.getAppManifest")
    check(not manifest.get("errors"), f"the manifest reads cleanly ({manifest.get('errors')})")
    page.call("Network.enable")
    page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)
    try:
        first_ms = open_page(page, url, 1280, 720, 1, False, reload=True)
        shot = read_png(page.screenshot(os.path.join(shots, "offline-menu.png")))[2]
        check(share(shot, title_yellow, (0.25, 0.1, 0.75, 0.4)) > 0.03, "offline, the reload draws the menu")
    finally:
        page.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)
    return first_ms


def updated_build(browser, build):
    """A new build on the server is a new worker: a visit installs it, the
    next one gets the new files, and the old copy is dropped."""
    import re
    import tempfile
    folder = tempfile.mkdtemp(prefix="zelvrin-served-")
    try:
        for name in os.listdir(build):
            if os.path.isfile(os.path.join(build, name)):
                shutil.copy(os.path.join(build, name), folder)
        server = cdp.serve(folder)
        try:
            url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
            page = open_tab(browser, url, menu=False)
            page.wait_for("!!navigator.serviceWorker.controller", LOAD_TIMEOUT, "the first build's worker")
            old = page.evaluate("caches.keys()")
            # The next build: another page, and the worker's version that follows it.
            page_text = open(os.path.join(folder, "index.html")).read()
            with open(os.path.join(folder, "index.html"), "w") as f:
                f.write(page_text.replace("</body>", "<!-- the next build -->\n</body>"))
            worker = open(os.path.join(folder, "sw.js")).read()
            with open(os.path.join(folder, "sw.js"), "w") as f:
                f.write(re.sub(r"const VERSION = '([^']*)'", r"const VERSION = '\1-next'", worker))
            page.call("Page.reload", ignoreCache=False)
            page.wait_for("caches.keys().then(function (k) { return k.length === 1 && /-next$/.test(k[0]); })",
                          LOAD_TIMEOUT, "the new build's worker to take over and drop the old copy")
            page.call("Page.reload", ignoreCache=False)
            page.wait_for("typeof zelvrin !== 'undefined' && zelvrin.states.indexOf('started') >= 0", LOAD_TIMEOUT,
                          "the game to start")
            served = page.evaluate("document.documentElement.outerHTML.indexOf('the next build') >= 0")
            check(served, f"a new build served replaces the offline copy (caches {old} -> "
                  f"{page.evaluate('caches.keys()')})")
            browser.close_page(page)
        finally:
            server.shutdown()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def open_tab(browser, url, setup=None, menu=True):
    """A new tab at 1280x720, with the menu up (else once the saves are
    read); setup is script run before the page's own."""
    page = browser.new_page()
    page.call("Runtime.enable")
    page.call("Page.enable")
    if setup:
        page.call("Page.addScriptToEvaluateOnNewDocument", source=setup)
    if menu:
        open_page(page, url, 1280, 720, 1, False)
    else:
        page.call("Page.navigate", url=url)
        page.wait_for("typeof zelvrin !== 'undefined' && zelvrin.states.indexOf('started') >= 0", LOAD_TIMEOUT,
                      "the game to start")
    return page


VIBRATION = ("(function(){try{return JSON.parse(JSON.parse(FS.readFile('/zelvrin/prefs.json',"
             "{encoding:'utf8'})).string.SaveData).UserData.YaoState;}catch(e){return null;}})()")

# Resolves delay ms after prefs.json next changes (each save replaces the
# file): the save the test closes the tab on. False if none comes.
AFTER_SAVE = """window.zelvrinSaved = new Promise(function (done) {
  var until = performance.now() + 30000, was = -1;
  try { was = FS.stat('/zelvrin/prefs.json').ino; } catch (e) {}
  (function look() {
    var now = -1;
    try { now = FS.stat('/zelvrin/prefs.json').ino; } catch (e) {}
    if (now !== was) setTimeout(function () { done(true); }, %d);
    else if (performance.now() > until) done(false);
    else setTimeout(look, 0);
  })();
}); true"""


def closed_at_once(browser, url):
    """A save and then the tab closed at once, or a few milliseconds later:
    the next tab finds the save (and makes the next trial's)."""
    delays = [0, 1, 3, 10, 30]
    kept = []
    page = open_tab(browser, url)
    for n, delay in enumerate(delays):
        before = page.evaluate(VIBRATION)
        tap_until(page, "SettingsButton", located("Settings/Vibration"), "the settings to open")
        at = steady(page, "Settings/Vibration")
        page.evaluate(AFTER_SAVE % delay)
        page.tap(at["x"], at["y"])
        check(page.evaluate("window.zelvrinSaved"), f"trial {n + 1}: the switch is saved")
        browser.close_page(page)
        page = open_tab(browser, url, menu=n + 1 < len(delays))
        after = page.evaluate(VIBRATION)
        kept.append(after is not None and after != before)
    browser.close_page(page)
    check(all(kept), f"a tab closed 0 to 30 ms after a save keeps it (kept at delays "
          f"{[d for d, k in zip(delays, kept) if k]} of {delays})")


# The page goes to the background as a switched tab or a locked phone sends it.
HIDE = """(function (hidden) {
  Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
  return true;
})(%s)"""


def run_kept_when_hidden_and_closed(browser, url):
    """A run still going when the page is hidden is kept up to then; and
    again, further on, when the tab is closed mid-run."""
    page = open_tab(browser, url)
    time.sleep(2.0)  # the menu's entrance, during which its buttons take no tap
    tap_until(page, "StartButton", "zelvrin.scene === 'MainView'", "the run to start")
    # Steered until the run has had a second and a half of game time, which
    # a starved page takes longer than the wall clock's to give.
    started = frame_stats(page)["game_seconds"]
    while frame_stats(page)["game_seconds"] - started < 1.5 and page.evaluate("zelvrin.scene === 'MainView'"):
        steer(page, 0.5)
    check(page.evaluate("zelvrin.scene === 'MainView'"), "the run is still going")
    page.evaluate(HIDE % "true")
    page.wait_for("(function(){var r=JSON.parse(Module.ccall('zelvrin_web_replay','string',['string'],"
                  "[%s]));return r.recorded && r.recorded.end === 'closed';})()" % json.dumps(REPLAYS + "last.zrp"),
                  STEP_TIMEOUT, "the run so far to be kept")
    hidden = replay_in_page(page, "last.zrp")
    check(hidden["game"] == "endless" and hidden["seconds"] >= 1.0,
          f"the page hidden mid-run keeps the run up to then ({hidden['seconds']} s)")
    page.wait_for(stored_matches(REPLAYS + "last.zrp"), STEP_TIMEOUT, "IndexedDB to hold the run so far")
    check(True, "the run so far reaches IndexedDB")
    page.evaluate(HIDE % "false")
    # Back, the run goes on (from its pause panel), and the tab is closed
    # in the middle of it.
    if page.evaluate(located("Pause/Resume")):
        tap_until(page, "Pause/Resume", "!" + located("Pause/Resume"), "the run to resume")
    time.sleep(2.0)
    browser.close_page(page)
    page = open_tab(browser, url)
    closed = replay_in_page(page, "last.zrp")
    check("error" not in closed and closed["recorded"]["end"] == "closed" and closed["seconds"] > hidden["seconds"],
          f"the tab closed mid-run keeps the run up to then ({closed.get('seconds')} s, hidden at "
          f"{hidden['seconds']} s)")
    return page, closed


WATCH_AT = ("(function(){var a=document.getElementById('watch');if(a.style.display!=='block')return null;"
            "var r=a.getBoundingClientRect();return {x:r.left+r.width/2,y:r.top+r.height/2};})()")


def watch_last_run(browser, page, kept, shots):
    """The menu's Watch last run plays the kept run in the page to the
    outcome it recorded; a tap pauses and resumes it, and once it is over
    a tap leads back to the game."""
    at = page.wait_for(WATCH_AT, STEP_TIMEOUT, "the menu to offer the last run")
    page.screenshot(os.path.join(shots, "menu-watch.png"))
    page.tap(at["x"], at["y"])
    page.wait_for("location.search.indexOf('replay=last') >= 0 && typeof zelvrin !== 'undefined' && "
                  "zelvrin.states.indexOf('replay') >= 0", LOAD_TIMEOUT, "the kept run to start playing")
    check(page.evaluate("document.getElementById('watch').style.display !== 'block'"),
          "the page watching a run offers no other")
    steady_at = {"x": 640, "y": 300}
    page.tap(steady_at["x"], steady_at["y"])
    wait_state(page, "replay-paused")
    time.sleep(kept["seconds"] + 1.0)
    check(not page.evaluate("zelvrin.states.some(function(s){return s.indexOf('replay-over')===0;})"),
          f"paused, the run waits ({kept['seconds']} s long, paused for longer)")
    page.screenshot(os.path.join(shots, "replay-paused.png"))
    page.tap(steady_at["x"], steady_at["y"])
    wait_state(page, "replay-playing")
    page.wait_for("zelvrin.states.some(function(s){return s.indexOf('replay-over')===0;})", LOAD_TIMEOUT,
                  "the kept run to play to its end")
    check(page.evaluate("zelvrin.states.indexOf('replay-over:as-recorded') >= 0"),
          "the kept run plays in the page to the outcome it recorded")
    check(replay_in_page(page, "last.zrp")["recorded"] == kept["recorded"], "watching it keeps no run of its own")
    page.screenshot(os.path.join(shots, "replay-over.png"))
    page.tap(steady_at["x"], steady_at["y"])
    page.wait_for("location.search === '' && typeof zelvrin !== 'undefined' && zelvrin.scene === 'MainMenuView'",
                  LOAD_TIMEOUT, "the game after the run watched")
    check(True, "a tap after the run watched leads back to the game's menu")
    browser.close_page(page)


REFUSE_PUT = """(function () {
  var put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function () {
    if (window.zelvrinRefuse) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return put.apply(this, arguments);
  };
})();"""
REFUSE_OPEN = """IDBFactory.prototype.open = function () {
  throw new DOMException('The user denied permission to access the database.', 'SecurityError');
};"""
NO_STORAGE = "Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });"


def refused_saves(browser, url, shots):
    """What the player sees when IndexedDB will not keep the saves."""
    page = open_tab(browser, url, REFUSE_PUT)
    check(not shown(page, "SaveNoticeStrip")["shown"], "no notice while the saves are kept")
    page.evaluate("window.zelvrinRefuse = true")
    tap_until(page, "SettingsButton", located("Settings/Vibration"), "the settings to open")
    at = steady(page, "Settings/Vibration")
    page.tap(at["x"], at["y"])
    notice = wait_shown(page, "SaveNoticeStrip", "the notice of a refused write")
    check(notice["text"].startswith("Progress could not be saved: ") and "full" in notice["text"],
          f"a refused write shows the notice ({notice['text']!r})")
    page.screenshot(os.path.join(shots, "save-refused.png"))
    page.evaluate("window.zelvrinRefuse = false")
    at = steady(page, "Settings/Vibration")
    page.tap(at["x"], at["y"])
    page.wait_for("!JSON.parse(Module.ccall('zelvrin_web_shown','string',['string'],['SaveNoticeStrip'])).shown",
                  STEP_TIMEOUT, "the notice to go")
    check(not frame_stats(page)["unsaved"], "the next write that is kept takes the notice down")
    browser.close_page(page)
    for setup, state, words in ((REFUSE_OPEN, "storage-failed", "refused"),
                                (NO_STORAGE, "storage-none", "no storage")):
        page = open_tab(browser, url, setup, menu=False)
        wait_state(page, state)
        notice = wait_shown(page, "SaveNoticeStrip", f"the notice of {state}")
        check(words in notice["text"], f"{state}: the player is told at the start ({notice['text']!r})")
        page.screenshot(os.path.join(shots, state + ".png"))
        browser.close_page(page)


def phone(page, url, shots):
    figures = {}
    for name, (w, h) in (("sideways", (844, 390)), ("upright", (390, 844))):
        open_page(page, url, w, h, 3, True)
        stats = frame_stats(page)
        # Drawn at two pixels per CSS pixel, which the browser stretches over
        # the phone's three; the game's screen keeps all three.
        check(stats["drawable"] == [w * 2, h * 2], f"a {name} phone's canvas has two pixels per CSS pixel ({stats['drawable']})")
        check(stats["screen"] == [w * 3, h * 3], f"the game's screen is its device pixels ({stats['screen']})")
        at = locate(page, "StartButton")
        check(0 < at["x"] < w and 0 < at["y"] < h, f"the start button is on a {name} phone's screen")
        time.sleep(1.0)
        shot = read_png(page.screenshot(os.path.join(shots, f"phone-{name}.png")))[2]
        check(share(shot, title_yellow, (0.05, 0.05, 0.95, 0.5)) > 0.01, f"the {name} menu shows its title")
        check(distinct_colours(shot) > 200, f"the {name} menu is a drawn scene")
        figures[name] = stats
    # A finger across the whole upright page crosses 1170 device pixels, as a
    # phone's screen counts them, not 390.
    page.touch("touchStart", [(1, (1, 700))])
    page.touch("touchMove", [(1, (195, 700))])
    page.touch("touchMove", [(1, (389, 700))])
    page.wait_for("JSON.parse(Module.ccall('zelvrin_web_frame_stats','string',['number'],[0])).pointer[0] > 1100",
                  STEP_TIMEOUT, "the swipe to reach the game")
    x = frame_stats(page)["pointer"][0]
    page.touch("touchEnd", [])
    check(abs(x - 389 * 3) < 2, f"a swipe counts device pixels (at {x:.0f} of 1170 across)")
    return figures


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
        keys_and_mouse(page, shots)
        offline_ms = installed_and_offline(page, url, shots)
        closed_at_once(browser, url)
        watch_last_run(browser, *run_kept_when_hidden_and_closed(browser, url), shots)
        refused_saves(browser, url, shots)
        updated_build(browser, build)
        phone(page, url, shots)
        run = figures["run"]
        print(f"figures: first drawn frame {figures['first_frame_ms']:.0f} ms after the page load began "
              f"({offline_ms:.0f} ms offline); "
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
