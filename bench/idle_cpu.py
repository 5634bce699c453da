#!/usr/bin/env python3
"""CPU of the game at rest, against an empty program of the same kind in the same run.

Desktop: the game on its title page (the promotion popup open over it, as it starts) and an empty
SDL2 program, pinned to one core, on SDL's offscreen driver and under Xvfb (the X server's CPU is
counted with the program's there); under Xvfb also in the first room, reached by X clicks (xdotool). Web (with --site): the
title page and the first room in Chromium against an empty Emscripten page, the whole browser process
tree counted (bench/idle_web.mjs). Each is given a few seconds to settle and is then measured over
--seconds: user and system time (all threads) divided by the wall time, as a percentage of one core.
--reps runs of each; medians are reported. Writes a JSON file for tools/bench_report.py.

  bench/idle_cpu.py --game build/bench/corvanth [--site build/web/site] --out FILE [--quick]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def measure(pids, seconds):
    before = [cpu_seconds(p) for p in pids]
    start = time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - start
    after = [cpu_seconds(p) for p in pids]
    return 100.0 * sum(a - b for a, b in zip(after, before)) / wall


# Window pixels of the buttons from the title page into the first room (a 1280 x 720 window): the
# promotion popup's close, Play, then Start of the how-to-play panel.
ROOM_CLICKS = ((1211, 60), (640, 388), (638, 601))


def click_into_room(env):
    time.sleep(3)  # the popup's list arrives
    for x, y in ROOM_CLICKS:
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True)
        time.sleep(1.5)
    subprocess.run(["xdotool", "mousemove", "1270", "710"], env=env, check=True)


def run_idle(cmd, env, pin, settle, seconds, extra_pids=(), before=None):
    proc = subprocess.Popen(pin + cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if before:
            before(env)
        time.sleep(settle)
        if proc.poll() is not None:
            raise RuntimeError(f"{cmd[0]} ended early (exit {proc.returncode})")
        return measure([proc.pid, *extra_pids], seconds)
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def start_xvfb(pin):
    for display in range(90, 140):
        if os.path.exists(f"/tmp/.X11-unix/X{display}") or os.path.exists(f"/tmp/.X{display}-lock"):
            continue
        xvfb = subprocess.Popen(pin + ["Xvfb", f":{display}", "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and not os.path.exists(f"/tmp/.X11-unix/X{display}"):
            if xvfb.poll() is not None:
                break
            time.sleep(0.1)
        if xvfb.poll() is None and os.path.exists(f"/tmp/.X11-unix/X{display}"):
            return xvfb, f":{display}"
        xvfb.kill()
        xvfb.wait()
    raise RuntimeError("no display for Xvfb")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--site", help="the web build's site folder (build/web/site)")
    ap.add_argument("--out", required=True)
    ap.add_argument("--cpu", default="0")
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--settle", type=float, default=4)
    ap.add_argument("--reps", type=int, default=3)
    ap.add_argument("--quick", action="store_true", help="one short run of each (CI)")
    a = ap.parse_args()
    if a.quick:
        a.seconds, a.settle, a.reps = 2, 3, 1
    pin = ["taskset", "-c", a.cpu]
    work = tempfile.mkdtemp(prefix="corv-idle-")
    here = os.path.dirname(os.path.abspath(__file__))
    floor = os.path.join(work, "idle_floor_sdl")
    sdl = subprocess.run(["sdl2-config", "--cflags", "--libs"], capture_output=True, text=True, check=True).stdout.split()
    subprocess.run(["cc", "-O2", os.path.join(here, "idle_floor_sdl.c"), "-o", floor, *sdl], check=True)
    game = [os.path.abspath(a.game), "--log-level", "error", "--data-dir", os.path.join(work, "data")]
    base = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_CACHE_HOME=os.path.join(work, "cache"))
    results = {"seconds": a.seconds, "reps": a.reps, "rows": {}}
    try:
        # Offscreen: the programs alone.
        env = dict(base, SDL_VIDEODRIVER="offscreen")
        for name, cmd in (("title_offscreen", game), ("floor_offscreen", [floor])):
            runs = [run_idle(cmd, env, pin, a.settle, a.seconds) for _ in range(a.reps)]
            results["rows"][name] = {"runs": runs, "median": statistics.median(runs)}
            print(f"{name}: {statistics.median(runs):.2f} % of a core {['%.2f' % r for r in runs]}", flush=True)
        # Xvfb: the program and the X server.
        if shutil.which("Xvfb"):
            xvfb, display = start_xvfb(pin)
            try:
                env = dict(base, DISPLAY=display)
                env.pop("SDL_VIDEODRIVER", None)
                rooms = shutil.which("xdotool") is not None
                for name, cmd in (("title_xvfb", game), ("room_xvfb", game), ("floor_xvfb", [floor])):
                    if name == "room_xvfb" and not rooms:
                        continue
                    before = click_into_room if name == "room_xvfb" else None
                    runs = [run_idle(cmd, env, pin, a.settle, a.seconds, [xvfb.pid], before) for _ in range(a.reps)]
                    results["rows"][name] = {"runs": runs, "median": statistics.median(runs)}
                    print(f"{name}: {statistics.median(runs):.2f} % of a core {['%.2f' % r for r in runs]}", flush=True)
            finally:
                xvfb.terminate()
                xvfb.wait()
        if a.site and os.path.exists(os.path.join(a.site, "corvanth.wasm")) and shutil.which("emcc"):
            floor_site = os.path.join(work, "floor-site")
            os.makedirs(floor_site)
            subprocess.run(["emcc", "-O2", os.path.join(here, "idle_floor_web.c"), "-o",
                            os.path.join(floor_site, "floor.js")], check=True, capture_output=True,
                           env=dict(os.environ, NODE_PATH=os.environ.get("NODE_PATH", "/usr/share/nodejs")))
            with open(os.path.join(floor_site, "floor.html"), "w") as f:
                f.write('<!doctype html><canvas width="1280" height="720"></canvas><script src="floor.js"></script>\n')
            web = subprocess.run(pin + ["node", os.path.join(here, "idle_web.mjs"), "--site", a.site, "--floor",
                                        floor_site, "--seconds", str(a.seconds), "--reps", str(a.reps),
                                        "--settle", str(a.settle)], capture_output=True, text=True)
            sys.stderr.write(web.stderr)
            if web.returncode != 0:
                raise RuntimeError("bench/idle_web.mjs failed")
            results["rows"].update(json.loads(web.stdout.strip().splitlines()[-1]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    with open(a.out, "w") as f:
        json.dump(results, f, indent=1)


if __name__ == "__main__":
    sys.exit(main())
