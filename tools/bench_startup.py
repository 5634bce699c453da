#!/usr/bin/env python3
"""Desktop start-up measured from outside: spawn -> the first presented frame that is not all black,
for the game with a warm raster cache, the game with an empty one, and the floor program (the same
libraries, one frame of one colour). Rounds interleave the three so that the machine's load falls on
each alike; each run gets a fresh data folder (a first launch).

    tools/bench_startup.py BUILD_DIR OUT_FILE [--reps N] [--cpu CPUS] [--driver offscreen|x11]

BUILD_DIR holds corvanth, startup_floor and libfirst_present_probe.so (the bench preset builds them);
the probe, preloaded, writes the CLOCK_MONOTONIC time of the first drawn frame. Writes one line per
run to OUT_FILE ("warm|cold|floor MILLISECONDS") and prints the medians. The video driver is SDL's
offscreen one (it starts EGL and Mesa: about 40 ms of the floor), or x11 on the DISPLAY (Xvfb).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DEADLINE_S = 60


def first_frame_ms(command, env, work):
    """Milliseconds from spawning `command` to its first drawn frame; the program is then ended."""
    mark = os.path.join(work, "first_present")
    if os.path.exists(mark):
        os.remove(mark)
    env = dict(env, CORV_FIRST_PRESENT_FILE=mark)
    start = time.monotonic_ns()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while True:
            if os.path.exists(mark):
                with open(mark) as f:
                    text = f.read().strip()
                if text:
                    return (int(text) - start) / 1e6
            if proc.poll() is not None:
                raise RuntimeError(f"{command[0]} exited ({proc.returncode}) before drawing a frame")
            if time.monotonic_ns() - start > DEADLINE_S * 1e9:
                raise RuntimeError(f"{command[0]} drew no frame in {DEADLINE_S} s")
            time.sleep(0.0005)
    finally:
        proc.kill()
        proc.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("out")
    parser.add_argument("--reps", type=int, default=11)
    parser.add_argument("--cpu", default="")
    parser.add_argument("--driver", default="offscreen", choices=["offscreen", "x11"])
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    pin = ["taskset", "-c", args.cpu] if args.cpu else []
    work = tempfile.mkdtemp(prefix="corvanth-startup-")
    env = dict(os.environ, SDL_VIDEODRIVER=args.driver, SDL_AUDIODRIVER="dummy",
               LD_PRELOAD=os.path.join(build, "libfirst_present_probe.so"))
    data = os.path.join(work, "data")
    game = pin + [os.path.join(build, "corvanth"), "--log-level", "error", "--data-dir", data]
    floor = pin + [os.path.join(build, "startup_floor")]
    warm_cache = os.path.join(work, "warm")

    def run(kind):
        shutil.rmtree(data, ignore_errors=True)
        if kind == "floor":
            return first_frame_ms(floor, env, work)
        cache = warm_cache if kind == "warm" else tempfile.mkdtemp(dir=work, prefix="cold-")
        ms = first_frame_ms(game, dict(env, XDG_CACHE_HOME=cache), work)
        if kind == "cold":
            shutil.rmtree(cache)
        return ms

    # Fill the warm cache: a whole short run, so that the worker's rasters are written too.
    shutil.rmtree(data, ignore_errors=True)
    subprocess.run(pin + [os.path.join(build, "corvanth"), "--log-level", "error", "--data-dir", data,
                          "--frames", "120"], env=dict(env, XDG_CACHE_HOME=warm_cache), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=DEADLINE_S)
    times = {"floor": [], "warm": [], "cold": []}
    for _ in range(args.reps):
        for kind in times:
            times[kind].append(run(kind))
    with open(args.out, "w") as f:
        for kind, values in times.items():
            for v in values:
                f.write(f"{kind} {v:.2f}\n")
    floor_ms = statistics.median(times["floor"])
    for kind, values in times.items():
        m = statistics.median(values)
        print(f"{kind:6s} median {m:7.1f} ms ({m / floor_ms:.2f}x the floor)  runs: "
              + " ".join(f"{v:.0f}" for v in values))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
