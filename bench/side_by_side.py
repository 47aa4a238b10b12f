#!/usr/bin/env python3
"""Side by side: Zelvrin's figures, and Neverball's when it is installed.

Run through scripts/bench. Every windowed game runs on its own Xvfb display
with Mesa's llvmpipe on two threads, with bench/frames/frame_probe.so
preloaded: it counts frames at the buffer swap, times the first one from the
launch, reads the CPU per frame between the first and the last swap, and
counts samples passed per frame for the overdraw. Zelvrin's runs all take one
seed, and its window runs step by a fixed 1/60 s (a scenario of one wait), so
every table draws the same game at both sizes. Whole-process CPU and peak
RSS come from wait4() on the game itself, so the shared machine's load
shows in the wall figures only. Near the end of a window run the game's
mappings are read once a second: the resident code of the GL driver
(libLLVM, the *_dri.so, libgallium) is the same for any program drawing
with llvmpipe, so the table also shows what is left without it. A window
play from the menu, run after run, for --play-seconds of wall time follows
that figure once a second after its first minute.

Every windowed game starts with a cold shader cache of its own (a fresh,
empty MESA_SHADER_CACHE_DIR), since a warm one hides part of either game's
start. Every child has a hard limit: past it, SIGTERM, and SIGKILL a few
seconds later; a run that leaves no whole report is said so in the table
rather than taking the harness down.
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

NEVERBALL = "/usr/games/neverball"
GL_ENV = {"LIBGL_ALWAYS_SOFTWARE": "1", "GALLIUM_DRIVER": "llvmpipe", "LP_NUM_THREADS": "2",
          "SDL_AUDIODRIVER": "dummy"}


DRIVER_CODE = ("libLLVM", "_dri.so", "libgallium")


def memory_now(pid):
    """Resident MB now: all, anonymous, and the GL driver's mapped files; None once gone."""
    rss = anon = driver = 0
    path = None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                head = line.split(maxsplit=6)
                if not head[0].endswith(":"):
                    path = head[5].strip() if len(head) > 5 else ""
                elif head[0] == "Rss:":
                    kb = int(head[1])
                    rss += kb
                    if path and any(k in os.path.basename(path) for k in DRIVER_CODE):
                        driver += kb
                elif head[0] == "Anonymous:":
                    anon += int(head[1])
    except (OSError, ValueError, IndexError):
        return None
    return {"rss_mb": rss / 1024.0, "anon_mb": anon / 1024.0, "driver_mb": driver / 1024.0}


# A child still running this long after it was due to end is hung.
HANG_S = 120
KILL_GRACE_S = 5


def run_child(argv, env=None, seconds=None, sample=False, limit=None):
    """Runs argv to its end (or SIGTERM after seconds); wall, CPU, peak RSS, and
    with sample the last reading of its memory by mapping (see memory_now) and
    every reading, a second apart, as (seconds from the start, reading).
    Past `limit` wall seconds (default: seconds + HANG_S, or HANG_S * 10 for a
    run that ends itself) it is sent SIGTERM, then SIGKILL, and "hung" is set."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    last = None
    trace = []
    hung = False
    deadline = start + seconds if seconds is not None else None
    if limit is None:
        limit = (seconds + HANG_S) if seconds is not None else HANG_S * 10
    hard = start + limit
    kill_at = None
    next_look = start + 1.0
    # waitid with WNOWAIT leaves the child to wait4 below, so its rusage is
    # whole. The polling is coarse: runs timed by their wall take no samples.
    while os.waitid(os.P_PID, proc.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is None:
        now = time.monotonic()
        if deadline is not None and now >= deadline:
            proc.send_signal(signal.SIGTERM)
            deadline = None
        if kill_at is None and now >= hard:
            hung = True
            proc.send_signal(signal.SIGTERM)
            kill_at = now + KILL_GRACE_S
        elif kill_at is not None and now >= kill_at:
            proc.kill()
            kill_at = float("inf")
        if sample and now >= next_look:
            m = memory_now(proc.pid)
            if m:
                last = m
                trace.append((now - start, m))
            next_look = now + 1.0
        # Finely at first: a headless run ends within a fraction of a second,
        # and a coarse look would round its wall time up to the next 50 ms.
        time.sleep(0.001 if now - start < 2.0 else 0.05)
    _, status, ru = os.wait4(proc.pid, 0)
    proc.returncode = status
    wall = time.monotonic() - start
    return {"wall": wall, "cpu": ru.ru_utime + ru.ru_stime, "rss_mb": ru.ru_maxrss / 1024.0,
            "status": status, "late": last, "trace": trace, "hung": hung}


class Xvfb:
    def __init__(self, w, h):
        r, wfd = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", f"{w}x{h}x24",
                                      "-nolisten", "tcp"], pass_fds=(wfd,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        with os.fdopen(r) as f:
            self.display = ":" + f.readline().strip()

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=KILL_GRACE_S)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def windowed(argv, size, probe, seconds=None, home=None, limit=None):
    w, h = size
    x = Xvfb(w, h)
    work = tempfile.mkdtemp(prefix="bench-")
    out = os.path.join(work, "probe.json")
    try:
        env = dict(os.environ, **GL_ENV, DISPLAY=x.display, LD_PRELOAD=probe, FRAME_PROBE_OUT=out,
                   MESA_SHADER_CACHE_DIR=os.path.join(work, "shader-cache"))
        env.pop("MESA_SHADER_CACHE_DISABLE", None)
        if home:
            env["HOME"] = home
        env["FRAME_PROBE_LAUNCH"] = repr(time.monotonic())
        r = run_child(argv, env=env, seconds=seconds, sample=True, limit=limit)
        try:
            with open(out) as f:
                r.update(json.load(f))
        except (OSError, ValueError):
            r["no_report"] = True
        return r
    finally:
        x.close()
        shutil.rmtree(work, ignore_errors=True)


def headless_env(cache, store=True):
    """The bot keeps its trap grids between runs in the cache folder: the
    bench gives the game one of its own, so that the user's is not what is
    measured; without the store every grid is built anew."""
    env = dict(os.environ, XDG_CACHE_HOME=cache)
    if not store:
        env["ZELVRIN_GRID_STORE"] = "off"
    return env


def zelvrin_headless(game, repeats, seed, env):
    best = None
    for _ in range(repeats):
        with tempfile.TemporaryDirectory() as d:
            r = run_child([game, "--headless", "--play", "endless", "--autoplay", "--seed", str(seed), "--seconds", "600",
                           "--data-dir", d], env=env)
        if best is None or r["wall"] < best["wall"]:
            best = r
    return best


def zelvrin_session(game, seed, env, seconds=3600):
    """An hour of --autoplay from the menu, run after run: play, not the idle
    menu a lone run ends in once the bot has crashed."""
    with tempfile.TemporaryDirectory() as d:
        return run_child([game, "--headless", "--autoplay", "--seed", str(seed), "--seconds", str(seconds),
                          "--data-dir", d], env=env)


def warm_loop(bench):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "bench.json")
        subprocess.run([bench, "--benchmark_filter=^BM_EndlessRun/", "--benchmark_out=" + out,
                        "--benchmark_out_format=json"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True, timeout=HANG_S * 5)
        with open(out) as f:
            result = json.load(f)
    for b in result["benchmarks"]:
        if b["name"].startswith("BM_EndlessRun/"):
            return b["game_s_per_s"]
    return None


def zelvrin_window(game, size, probe, seconds, seed):
    # A scenario of one wait steps every frame by a fixed 1/60 s, so that the
    # same game is drawn whatever a frame costs: with steps of the real time,
    # a slower size plays differently and may lose the run early.
    with tempfile.TemporaryDirectory() as d:
        script = os.path.join(d, "ride.txt")
        with open(script, "w") as f:
            f.write(f"wait {seconds}\n")
        return windowed([game, "--window", f"{size[0]}x{size[1]}", "--play", "endless", "--autoplay", "--seed", str(seed),
                         "--script", script, "--data-dir", os.path.join(d, "data")], size, probe)


def zelvrin_long_play(game, size, probe, seconds, seed):
    """Window play from the menu, run after run, for seconds of wall time: how
    far our memory (RSS less the GL driver's code) moves once the first minute
    is over."""
    with tempfile.TemporaryDirectory() as d:
        r = windowed([game, "--window", f"{size[0]}x{size[1]}", "--autoplay", "--seed", str(seed),
                      "--seconds", str(seconds), "--data-dir", os.path.join(d, "data")], size, probe)
    ours = [m["rss_mb"] - m["driver_mb"] for t, m in r.get("trace", []) if t >= 60]
    # The menu holds more than a run (the shop's pictures, warmed ahead), so
    # readings swing with the scene; a leak shows as the highest of the last
    # third above the highest of the first.
    third = len(ours) // 3
    growth = max(ours[-third:]) - max(ours[:third]) if third else None
    return {"seconds": seconds, "samples": len(ours), "spread_mb": max(ours) - min(ours) if ours else None,
            "growth_mb": growth,
            "first_mb": ours[0] if ours else None, "last_mb": ours[-1] if ours else None,
            "hung": r.get("hung")}


def neverball_window(size, probe, seconds):
    with tempfile.TemporaryDirectory() as home:
        cfg = os.path.join(home, ".neverball")
        os.makedirs(cfg)
        with open(os.path.join(cfg, "neverballrc"), "w") as f:
            f.write(f"fullscreen 0\nwidth {size[0]}\nheight {size[1]}\nvsync 0\n")
        return windowed([NEVERBALL, "-l", "map-easy/easy.sol"], size, probe, seconds=seconds, home=home)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--seconds", type=float, default=20, help="game seconds of each window run")
    ap.add_argument("--repeats", type=int, default=3, help="headless runs; the fastest counts")
    ap.add_argument("--json", help="also write the figures here")
    ap.add_argument("--play-seconds", type=float, default=240,
                    help="wall seconds of the window play from the menu whose memory is followed (0: none)")
    # One seed for every run, so that each draws the same game: with a new
    # one each time, a run the bot loses early puts the fail panel and its
    # ad in some tables and not in others.
    ap.add_argument("--seed", type=int, default=1, help="seed of Zelvrin's runs")
    a = ap.parse_args()
    game = os.path.join(a.build, "zelvrin")
    probe = os.path.abspath(os.path.join(a.build, "frame_probe.so"))
    sizes = [(1280, 720), (1920, 1080)]

    figs = {}
    with tempfile.TemporaryDirectory() as cache:
        cold = zelvrin_headless(game, a.repeats, a.seed, headless_env(cache, store=False))
        figs["headless_cold"] = {"x_wall": 600 / cold["wall"], "x_cpu": 600 / cold["cpu"], "wall_s": cold["wall"]}
        # The first of the runs fills the store; the fastest counts.
        h = zelvrin_headless(game, a.repeats + 1, a.seed, headless_env(cache))
        figs["headless"] = {"x_wall": 600 / h["wall"], "x_cpu": 600 / h["cpu"], "wall_s": h["wall"],
                            "rss_mb": h["rss_mb"]}
        zelvrin_session(game, a.seed, headless_env(cache))  # fills the store with the session's shapes
        sess = zelvrin_session(game, a.seed, headless_env(cache))
        figs["session"] = {"x_wall": 3600 / sess["wall"], "x_cpu": 3600 / sess["cpu"], "wall_s": sess["wall"]}
    figs["warm_loop_x"] = warm_loop(os.path.join(a.build, "bench_run"))
    figs["zelvrin"] = {f"{w}x{hh}": zelvrin_window(game, (w, hh), probe, a.seconds, a.seed) for w, hh in sizes}
    if a.play_seconds > 0:
        figs["long_play"] = zelvrin_long_play(game, sizes[0], probe, a.play_seconds, a.seed)
    if os.path.exists(NEVERBALL):
        figs["neverball"] = {f"{w}x{hh}": neverball_window((w, hh), probe, a.seconds + 3) for w, hh in sizes}

    print(f"{'figure':56} {'zelvrin':>10} {'neverball':>10} {'ratio':>7}")

    def row(name, ours, theirs=None, fmt="{:.1f}"):
        o = fmt.format(ours) if ours is not None else "-"
        t = fmt.format(theirs) if theirs is not None else "-"
        ratio = f"{ours / theirs:.2f}x" if ours is not None and theirs else ""
        print(f"{name:56} {o:>10} {t:>10} {ratio:>7}")

    hd = figs["headless"]
    print("(headless runs: the bot's trap-grid store filled by the same run before, except \"no grid store\")")
    row("headless 600-s endless, game s / wall s", hd["x_wall"], fmt="{:.0f}")
    row("headless 600-s endless, game s / CPU s", hd["x_cpu"], fmt="{:.0f}")
    row("headless 600-s endless, peak RSS MB", hd["rss_mb"])
    row("headless 600-s endless, no grid store, game s / wall s", figs["headless_cold"]["x_wall"],
        fmt="{:.0f}")
    row("headless 600-s endless, no grid store, game s / CPU s", figs["headless_cold"]["x_cpu"],
        fmt="{:.0f}")
    row("headless 1-h --autoplay from the menu, game s / wall s", figs["session"]["x_wall"], fmt="{:.0f}")
    row("headless 1-h --autoplay from the menu, game s / CPU s", figs["session"]["x_cpu"], fmt="{:.0f}")
    row("warm loop (bench_run), game s / wall s", figs["warm_loop_x"], fmt="{:.0f}")
    nb = figs.get("neverball", {})
    print("(window runs: each game with a cold, empty shader cache of its own)")
    for key, z in figs["zelvrin"].items():
        n = nb.get(key, {})
        for who, r in (("zelvrin", z), ("neverball", n)):
            if r.get("hung") or r.get("no_report"):
                print(f"{key}: {who} " + ("hung and was killed" if r.get("hung") else "left no report") +
                      "; its figures are missing")
        zc = z.get("cpu_per_frame_s")
        row(f"{key} drawn-frame CPU ms", zc * 1000 if zc is not None else None,
            n.get("cpu_per_frame_s", 0) * 1000 or None)
        row(f"{key} overdraw (samples / pixel)", z.get("overdraw"), n.get("overdraw"), fmt="{:.2f}")
        row(f"{key} start to first drawn frame s", z.get("first_swap_s"), n.get("first_swap_s"), fmt="{:.3f}")
        row(f"{key} peak RSS MB", z["rss_mb"], n.get("rss_mb"))
        zl, nl = z.get("late") or {}, n.get("late") or {}
        row(f"{key} late RSS MB", zl.get("rss_mb"), nl.get("rss_mb"))
        row(f"{key} late GL driver code + relocations MB", zl.get("driver_mb"), nl.get("driver_mb"))
        if zl:
            row(f"{key} late RSS less GL driver code MB", zl["rss_mb"] - zl["driver_mb"],
                nl["rss_mb"] - nl["driver_mb"] if nl else None)
        row(f"{key} late anonymous MB", zl.get("anon_mb"), nl.get("anon_mb"))
        row(f"{key} frames drawn", z.get("frames"), n.get("frames"), fmt="{:.0f}")
    lp = figs.get("long_play")
    if lp:
        key = f"{sizes[0][0]}x{sizes[0][1]}"
        if lp["hung"]:
            print(f"{key}: the window play from the menu hung and was killed")
        print(f"({key} window play from the menu, run after run, {lp['seconds']:.0f} s wall,"
              f" {lp['samples']} readings after the first minute)")
        row(f"{key} play: RSS less GL driver code after 1 min MB", lp["first_mb"])
        row(f"{key} play: RSS less GL driver code at the end MB", lp["last_mb"])
        row(f"{key} play: spread after the first minute MB", lp["spread_mb"])
        row(f"{key} play: highest of the last third less the first's MB", lp["growth_mb"])
    if a.json:
        with open(a.json, "w") as f:
            json.dump(figs, f, indent=1)


if __name__ == "__main__":
    sys.exit(main())
