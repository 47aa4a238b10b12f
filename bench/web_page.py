#!/usr/bin/env python3
"""The browser page's figures: what a visitor downloads (raw and gzipped),
how soon the first frame comes after the page starts loading, and how long
a run's frames take on a phone-shaped page (390x844 CSS pixels at a
device-pixel ratio of 3, which is 1170x2532 device pixels), all in headless
Chromium with software WebGL (SwiftShader), as the browser test runs it.

    bench/web_page.py [BUILD_WEB_DIR] [--loads N] [--seconds S] [--json FILE]
                      [--shots DIR] [--chromium PATH]

First frames: each load is a first visit (a browser profile of its own, no
service worker, no cached files), and the median counts. The run: the start
button is tapped, a finger steers left and right, and every animation frame
the page shows is stamped (requestAnimationFrame), so the figure is the
frame a player sees, whatever part of it the GPU or the game spent."""

import argparse
import gzip
import json
import os
import shutil
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
import browser_test as bt  # noqa: E402
import cdp  # noqa: E402

# The files a visitor's first load fetches before the first frame.
PAGE_FILES = ("zelvrin.wasm", "zelvrin.data", "zelvrin.js", "index.html")

# Stamps every animation frame from the moment it is installed.
FRAME_STAMPS = """(function () {
  window.zelvrinFrames = [];
  (function tick(t) { zelvrinFrames.push(t); requestAnimationFrame(tick); })(performance.now());
  return true;
})()"""


def sizes(build):
    out = {}
    for name in PAGE_FILES:
        with open(os.path.join(build, name), "rb") as f:
            data = f.read()
        out[name] = {"bytes": len(data), "gzip": len(gzip.compress(data, 9))}
    return out


def first_frame(chromium, url):
    """A first visit: milliseconds from the page's start (navigation) to its
    first drawn frame, and from its script's start (the page's own figure)."""
    browser = cdp.Browser(chromium, 1280, 720)
    try:
        page = browser.page()
        page.call("Runtime.enable")
        page.call("Page.enable")
        bt.open_page(page, url, 1280, 720, 1, False)
        at = page.evaluate("zelvrin.loadStart + zelvrin.firstFrameMs")
        return at, page.evaluate("zelvrin.firstFrameMs")
    finally:
        browser.close()


def phone_run(chromium, url, seconds, shots):
    """Frame intervals of a run steered by a finger on an upright phone."""
    width, height, ratio = 390, 844, 3
    browser = cdp.Browser(chromium, width, height)
    try:
        page = browser.page()
        page.call("Runtime.enable")
        page.call("Page.enable")
        bt.open_page(page, url, width, height, ratio, True)
        bt.tap_until(page, "StartButton", "zelvrin.scene === 'MainView'", "the run to start")
        time.sleep(1.0)  # past the run's first frames, which upload its meshes
        page.evaluate(FRAME_STAMPS)
        x, direction = width / 2, -1
        page.touch("touchStart", [(1, (x, height * 0.6))])
        end = time.monotonic() + seconds
        shot_at = time.monotonic() + seconds / 2
        shot = None
        while time.monotonic() < end:
            x += direction * 8
            if x < width * 0.25 or x > width * 0.75:
                direction = -direction
            page.touch("touchMove", [(1, (x, height * 0.6))])
            if shots and shot is None and time.monotonic() > shot_at:
                shot = page.screenshot(os.path.join(shots, "bench-phone-run.png"))
            time.sleep(0.04)
        page.touch("touchEnd", [])
        stamps = page.evaluate("zelvrinFrames")
        failed = page.evaluate(bt.located("Fail/ZhuanPanBtn")) is not None
        stats = {}
        try:
            stats = bt.frame_stats(page)
        except cdp.CdpError:
            pass
        intervals = sorted(b - a for a, b in zip(stamps, stamps[1:]))
        if len(intervals) < 10:
            raise cdp.CdpError(f"the run showed only {len(stamps)} frames in {seconds} s")
        return {
            "frames": len(intervals),
            "p50_ms": statistics.median(intervals),
            "p90_ms": intervals[int(0.9 * (len(intervals) - 1))],
            "mean_ms": sum(intervals) / len(intervals),
            "ended_on_fail_panel": failed,
            "scene_scale": stats.get("scene_scale"),
            "canvas_pixels": stats.get("drawable"),
            "host_work_ms": stats.get("work_ms"),
        }
    finally:
        browser.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default=os.path.join(here, "..", "build-web"))
    ap.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    ap.add_argument("--loads", type=int, default=5, help="first visits timed; the median counts")
    ap.add_argument("--seconds", type=float, default=6, help="seconds of the steered phone run")
    ap.add_argument("--json", help="also write the figures here")
    ap.add_argument("--shots", help="a screenshot of the phone run goes here")
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    missing = [n for n in PAGE_FILES if not os.path.exists(os.path.join(build, n))]
    if missing:
        print(f"web page: {', '.join(missing)} missing from {build}; run scripts/build-web first")
        return 1
    if a.shots:
        os.makedirs(a.shots, exist_ok=True)
    figs = {"sizes": sizes(build)}
    server = cdp.serve(build)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    try:
        loads = [first_frame(a.chromium, url) for _ in range(a.loads)]
        figs["first_frame_ms"] = statistics.median(n for n, _ in loads)
        figs["first_frame_from_script_ms"] = statistics.median(s for _, s in loads)
        figs["first_frames_ms"] = [round(n) for n, _ in loads]
        figs["phone_run"] = phone_run(a.chromium, url, a.seconds, a.shots)
    finally:
        server.shutdown()

    s = figs["sizes"]
    counted = s["zelvrin.wasm"]["gzip"] + s["zelvrin.data"]["gzip"]
    figs["wasm_plus_data_gzip"] = counted
    load = os.getloadavg()[0]
    print(f"The browser page ({build}; headless Chromium, SwiftShader WebGL 2; load average {load:.0f})")
    print(f"  {'file':<28}{'bytes':>12}{'gzipped':>12}")
    for name in PAGE_FILES:
        print(f"  {name:<28}{s[name]['bytes']:>12,}{s[name]['gzip']:>12,}")
    print(f"  {'.wasm + .data':<28}{'':>12}{counted:>12,}")
    print(f"  first frame after the page's start, first visit (median of {len(loads)}): "
          f"{figs['first_frame_ms']:.0f} ms (each: {', '.join(map(str, figs['first_frames_ms']))}; "
          f"from the page's script: {figs['first_frame_from_script_ms']:.0f} ms)")
    r = figs["phone_run"]
    scale = f", scene drawn at {r['scene_scale']:.2f} of the canvas's pixels" if r.get("scene_scale") else ""
    if r.get("canvas_pixels"):
        scale += f", canvas {r['canvas_pixels'][0]}x{r['canvas_pixels'][1]}"
    print(f"  phone run 390x844 at ratio 3: p50 frame {r['p50_ms']:.1f} ms, p90 {r['p90_ms']:.1f} ms, "
          f"mean {r['mean_ms']:.1f} ms ({r['frames']} frames){scale}" + (" (the run ended on its fail panel)" if r["ended_on_fail_panel"] else ""))
    if a.json:
        with open(a.json, "w") as f:
            json.dump(figs, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
