#!/usr/bin/env python3
"""Writes docs/performance.md and docs/frame_cost.png from what tools/bench measured.

Usage: tools/bench_report.py MEASURED_DIR DOCS_DIR
"""
import datetime
import json
import os
import platform
import statistics
import subprocess
import sys


def medians(path):
    """Benchmark name -> (real time median, cpu time median, unit)."""
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            out[b["run_name"]] = (b["real_time"], b["cpu_time"], b["time_unit"])
        elif "aggregate_name" not in b and b["name"] not in out:
            out[b["name"]] = (b["real_time"], b["cpu_time"], b["time_unit"])
    return data.get("context", {}), out


def to_unit(value, unit, want):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return value * scale[unit] / scale[want]


def read_pairs(path):
    rows = {}
    if os.path.exists(path):
        for line in open(path):
            parts = line.split()
            if len(parts) >= 2:
                rows[parts[0]] = parts[1:]
    return rows


def read_runs(path):
    """(kind, milliseconds) of each line "KIND MS"."""
    runs = []
    if os.path.exists(path):
        for line in open(path):
            parts = line.split()
            if len(parts) == 2:
                runs.append((parts[0], float(parts[1])))
    return runs


def machine(context):
    cpu = "unknown processor"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    load = os.getloadavg()[0] if hasattr(os, "getloadavg") else 0
    return (f"{cpu}, {context.get('num_cpus', os.cpu_count())} cores, {platform.system()} {platform.release()}; "
            f"load average {load:.1f} when the report was written (a shared machine: times are noisy, the "
            f"instruction counts are not)")


def verdict(ok):
    return "met" if ok else "**missed**"


def idle_rows(path):
    """The rows of bench/idle_cpu.py: CPU at rest against the empty program of the same run."""
    if not os.path.exists(path):
        return []
    with open(path) as f:
        idle = json.load(f)
    rows = idle["rows"]
    out = []
    for key, where, label in (("title", "offscreen", "on the title page (its promotion popup open), SDL offscreen"),
                              ("title", "xvfb", "on the title page (its promotion popup open), under Xvfb, the X server counted"),
                              ("room", "xvfb", "in the first room, under Xvfb, the X server counted")):
        game, floor = rows.get(f"{key}_{where}"), rows.get(f"floor_{where}")
        if not game or not floor:
            continue
        out.append(f"| desktop CPU at rest {label} ({idle['seconds']:.0f} s, median of "
                   f"{idle['reps']}) against an empty SDL2 program ({floor['median']:.2f} %) | "
                   f"{game['median']:.2f} % of a core | ≤ 1 % | {verdict(game['median'] <= 1)} |")
    if "room_offscreen" not in rows:
        out.append("| desktop CPU at rest in a room, SDL offscreen | not measured (no input reaches the "
                   "offscreen driver to open a room) | ≤ 1 % | |")
    floor = rows.get("floor_web")
    for key, label in (("title_web", "on the title page (no promotion popup)"), ("room_web", "in the first room")):
        if rows.get(key) and floor:
            v = rows[key]["median"]
            out.append(f"| web page CPU at rest {label}, Chromium's whole process tree ({idle['seconds']:.0f} s, "
                       f"median of {idle['reps']}) against an empty Emscripten page ({floor['median']:.2f} %) | "
                       f"{v:.2f} % of a core | ≤ 2 % | {verdict(v <= 2)} |")
    return out


def main():
    measured, docs = sys.argv[1], sys.argv[2]
    context, med = medians(os.path.join(measured, "results.json"))
    ir = read_pairs(os.path.join(measured, "callgrind.txt"))
    memory = read_pairs(os.path.join(measured, "memory.txt"))

    def us(name, clock=1):
        v = med.get(name)
        return to_unit(v[clock], v[2], "us") if v else None

    def irs(name):
        row = ir.get(name)
        return int(row[0]) / max(1, int(row[1])) if row else None

    sizes = [500, 2000, 8000, 32000]
    lines = ["# Performance", "",
             "Written by `tools/bench` (do not edit by hand). Figures are medians of "
             f"{context.get('executable', 'corvanth_bench')} runs pinned to one core; CPU time is shown "
             "beside wall time because the machine is shared. Ratios compare figures of the same run.", "",
             f"Machine: {machine(context)}.", "",
             f"Date: {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC.", "",
             "| figure | measured | goal | |", "|---|---|---|---|"]

    frame, floor = us("BM_EngineFrame", 1), us("BM_FrameFloor", 1)
    frame_ir, floor_ir = irs("frame2000"), irs("floor")
    if frame is not None:
        lines.append(f"| engine frame, 2,000 nodes and 200 tweens (`BM_EngineFrame`, CPU) | {frame:.0f} µs | "
                     f"under 100 µs | {verdict(frame < 100)} |")
    if frame is not None and floor:
        lines.append(f"| frame against the floor (`BM_FrameFloor`: {floor:.1f} µs), time | {frame / floor:.2f}× | "
                     f"within 3× | {verdict(frame / floor <= 3)} |")
    if frame_ir and floor_ir:
        lines.append(f"| frame against the floor, instructions ({frame_ir:,.0f} against {floor_ir:,.0f}) | "
                     f"{frame_ir / floor_ir:.2f}× | within 3× | {verdict(frame_ir / floor_ir <= 3)} |")
    lines += idle_rows(os.path.join(measured, "idle.json"))
    per_k = {}
    for n in sizes:
        t = us(f"BM_EngineFrameSize/{n}", 1)
        if t is not None:
            per_k[n] = t / (n / 1000)
    if 2000 in per_k and 32000 in per_k:
        r = per_k[32000] / per_k[2000]
        lines.append(f"| µs per 1,000 nodes at 32k ({per_k[32000]:.1f}) against 2k ({per_k[2000]:.1f}) | {r:.2f}× | "
                     f"within 1.3× | {verdict(r <= 1.3)} |")
    ir_k = {n: irs(f"frame{n}") / (n / 1000) for n in sizes if irs(f"frame{n}")}
    if 2000 in ir_k and 32000 in ir_k:
        lines.append(f"| instructions per 1,000 nodes, 32k against 2k | {ir_k[32000] / ir_k[2000]:.2f}× | "
                     "linear (1×) | |")
    # Start-up from outside (tools/bench_startup.py): spawn to the first frame that is not all black,
    # the game and the floor program interleaved in one run.
    for display in ("offscreen", "xvfb"):
        spawn = {}
        for kind, ms in read_runs(os.path.join(measured, f"startup.{display}.txt")):
            spawn.setdefault(kind, []).append(ms)
        if not spawn.get("floor"):
            continue
        floor_ms = statistics.median(spawn["floor"])
        for kind, label, goal in (("warm", "warm raster cache", 2), ("cold", "empty raster cache", 3)):
            if spawn.get(kind):
                ms = statistics.median(spawn[kind])
                r = ms / floor_ms
                lines.append(f"| desktop spawn to the first drawn frame ({display}), {label} ({ms:.0f} ms) against "
                             f"SDL2 with the same libraries to its first present ({floor_ms:.0f} ms); medians of "
                             f"{len(spawn[kind])} interleaved runs | {r:.2f}× | within {goal}× | {verdict(r <= goal)} |")
    web = {}
    for kind, ms in read_runs(os.path.join(measured, "web_first_frame.txt")):
        web.setdefault(kind, []).append(ms)
    if web.get("game") and web.get("floor"):
        ms, floor_ms = statistics.median(web["game"]), statistics.median(web["floor"])
        lines.append(f"| web: navigation to the first drawn frame, local server, Chromium on three cores (an empty Emscripten page: "
                     f"{floor_ms:.0f} ms; {ms / floor_ms:.1f}× it); medians of {len(web['game'])} interleaved loads | "
                     f"{ms:.0f} ms | under 300 ms | {verdict(ms <= 300)} |")
    content = read_pairs(os.path.join(measured, "content.txt"))
    shipped = read_pairs(os.path.join(measured, "content.shipped.txt"))
    parts_of = lambda sizes: ", ".join(f"{k} {int(v[0]) / 1000:.0f} kB" for k, v in sizes.items() if k != "total")
    if "total" in shipped:
        total = int(shipped["total"][0])
        lines.append(f"| content folder as it ships (`tools/pack_content.py` of `scene/`: the web build's package), "
                     f"file bytes ({parts_of(shipped)}) | {total / 1e6:.2f} MB | under 0.8 MB | "
                     f"{verdict(total <= 800_000)} |")
    if "total" in content:
        total = int(content["total"][0])
        lines.append(f"| content folder `scene/` as the makers keep it (comments, layout, hinting, test scripts), "
                     f"file bytes ({parts_of(content)}) | {total / 1e6:.2f} MB | "
                     + ("(the goal is the shipped folder's) | |" if "total" in shipped
                        else f"under 0.8 MB | {verdict(total <= 800_000)} |"))
    save, bare = us("BM_SaveMidGame", 1), us("BM_SaveBareFileOps", 1)
    if save and bare:
        r = save / bare
        lines.append(f"| one save ({save:.1f} µs CPU, {us('BM_SaveMidGame', 0):.0f} µs wall) against bare open, write, "
                     f"close, rename ({bare:.1f} µs CPU, {us('BM_SaveBareFileOps', 0):.0f} µs wall) | "
                     f"{r:.2f}× | within 1.15× | {verdict(r <= 1.15)} |")
    for label, row in memory.items():
        if row and row[0].isdigit():
            mb = int(row[0]) / 1024
            lines.append(f"| peak memory of the built-in game's walkthrough ({label}) | {mb:.0f} MB | under 150 MB | "
                         f"{verdict(mb < 150)} |")
        else:
            lines.append(f"| peak memory of the built-in game's walkthrough ({label}) | not measured ({' '.join(row)}) | "
                         "under 150 MB | |")

    lines += ["", "## Frame cost against scene size", "",
              "The scene of `BM_EngineFrame` at other sizes (one tween per ten nodes); CPU time and "
              "callgrind instructions of one frame.", "",
              "| nodes | µs per frame | µs per 1,000 nodes | instructions per frame | per 1,000 nodes |",
              "|---|---|---|---|---|"]
    plot_rows = []
    for n in sizes:
        t = us(f"BM_EngineFrameSize/{n}", 1)
        i = irs(f"frame{n}")
        if t is None:
            continue
        lines.append(f"| {n:,} | {t:.0f} | {t / (n / 1000):.1f} | {i:,.0f} | {i / (n / 1000):,.0f} |" if i else
                     f"| {n:,} | {t:.0f} | {t / (n / 1000):.1f} | | |")
        plot_rows.append((n, t, t / (n / 1000)))
    lines += ["", "![frame cost against scene size](frame_cost.png)", ""]

    growth = (f"{per_k[32000] / per_k[2000]:.2f}×" if 2000 in per_k and 32000 in per_k else "not measured")
    lines += ["## What the profiles showed", "",
              "- The frame keeps the reachable tree's lists (nodes in tree order with their parent's position, "
              "the components that update, the drawing components, the live colliders) until the structure "
              "changes: a node added, moved, shown or hidden, a component attached, enabled, disabled or destroyed. "
              "Each frame composes the world transforms in one flat pass, places the drawn nodes by sort order "
              "and asks each drawing component for its items. Colliders are sorted again only when a sort order "
              "changed, and the overlap pass stops at once when no live collider is moving and nothing overlapped.",
              "- Components whose class has no per-frame step leave the update list after their first frame.",
              "- Draw items carry interned image and font names (a pointer each, compared as pointers): the "
              "desktop renderer resolves each name to its file once, and its image cache looks textures up "
              "without copying the path.",
              "- The frame at 2,000 nodes took 118 µs before the first round of this work: a third of it "
              "zero-filled each draw item before its members got their values (value-initialising a 176-byte "
              "item), the rest waited on memory for nodes and drawing components, which are separate heap "
              "objects. Draw items have a provided constructor (no zero fill); sort orders and colours are read "
              "in the same pass as the transforms; nodes are fetched 16 ahead of their turn and drawing "
              "components 12 ahead. The list's items outlive the frame (a count of live items; the next frame "
              "writes into the same items, a text into its kept string's capacity), so clearing it no longer "
              "walks every item to destroy its string.",
              f"- Growth at 32k ({growth} of the 2k time per node in this run; instructions per node stay flat, see "
              "the table) is time spent waiting on memory, and it depends on the machine's load more than on the "
              "code: seven-repetition pinned runs of the same binary gave 1.28×, 1.41×, 1.48×, 1.48×, 1.49× and 1.71× "
              "within one hour, the 2k frame staying at 86–90 µs while the 32k one went from 1,765 to 2,464 µs. "
              "A 32k frame reads and writes 15 MB or more (per node: the node's 192 bytes over two or three cache "
              "lines, its drawing component's 64, its 176-byte draw item, the frame's own arrays), more than "
              "this core's share of a last-level cache that the other cores' builds also fill; at 2k it is "
              "about 1 MB. perf (cpu-clock samples, this virtual machine has no hardware counters) of the 32k "
              "frame: 37 % in `Scene::build_draw_list` (most of it on the prefetches of nodes and drawing "
              "components, that is on the loads that find their addresses), 13 % `Scene::emit_node_draw`, "
              "11 % `Node::local_matrix`; at 2k the same prefetch sites hold half that share.",
              "- Tried and not kept: a 112-byte draw item (the text as a place in a text buffer of the list's "
              "own, the clip as a slot in a clip table of the list's own, the node, sort order and tree index "
              "out of the item into a table of the items each node drew, kept only while masks are live). "
              "cachegrind (8 MB last-level cache simulated, a whole run of `BM_EngineFrameSize/32000`): "
              "last-level misses down 15 % (35.3 to 29.8 million), 22 % on the draw path (the items are no "
              "longer read before being written; each of their cache lines still misses once). Interleaved "
              "pinned runs (seven repetitions each, three rounds): 32k 1,711–2,070 µs against 2,073–2,464, 2k "
              "84–85 µs against 88–90, the ratio 1.27–1.53× against 1.48–1.71×, so not within 1.3× either. And "
              "`BM_FrameFloor` writes the same item: it fell from 23.4–24.8 to 19.2–19.5 µs, which put the "
              "frame at 4.4× the floor, past the 4× it must stay within. Fetching nodes and drawing components "
              "further ahead (32 and 24 instead of 16 and 12) changed nothing measurable.",
              "- What would meet the goal: the node transforms and the drawing fields the frame reads held in "
              "arrays indexed by tree position, written by the nodes' and components' setters, so that the "
              "transform and emit passes stream about 100 bytes a node instead of touching five to seven cache "
              "lines spread over three heap objects; the smaller item on top of that, once the 2,000-node frame "
              "is fast enough (about 77 µs) to stay within 4× of a floor that writes the smaller item too.",
              "- The desktop renderer, on the software path: draws straight into the window (no frame texture; "
              "a capture reads the canvas back), copies opaque pictures drawn whole at their own size (room "
              "backdrops) without blending, and skips a capture whose picture is unchanged: a room asks for one "
              "every frame, and the draw list's fingerprint (with the canvas and a count of pictures made) tells "
              "when it is. `CORV_PLAIN_DRAWING=1` draws without these shortcuts; a test plays the built-in game's "
              "frames both ways and finds every pixel the same colour.",
              "- The frame against a goal of 3× the floor (was 4×), perf (cpu-clock) of `BM_EngineFrame`: the "
              "pointer's hit test composed every collider's world matrix from its node up, with the trigonometry "
              "of every turned parent again (world_matrix, contains_world_point, sincosf: about 12 %); it now "
              "composes from the root down, as the drawn transforms are, and once per parent for the colliders "
              "of one parent. `Node::local_matrix`'s unturned case is inline and a turn about z alone takes no "
              "cosines for x and y; the draw order of a few sort orders is placed by one scan per order instead "
              "of counters in memory; `DrawItems::emplace_back` is inline; white nodes' items keep their colour "
              "without a product by 1. Instructions per frame 882k to 774k (3.73× to 3.27× the floor's); time "
              "85.5 to 69–74 µs in pinned runs of one hour (the floor 22.5–23.6 µs), 3.0× to 3.3×, so not yet "
              "within 3×. What is left is the draw list itself (`build_draw_list` and `emit_node_draw` are half "
              "the frame, on the loads of nodes and drawing components): the node arrays described above.",
              "- A game at rest: SDL's software renderer claims vsync and never waited, so the window's loop "
              "ran about 400 frames a second at a whole core. Frames of the real clock are now paced by the "
              "performance counter (60 a second at most; fixed-step and scripted runs are not paced). A frame "
              "that would draw the picture the window already shows (the game's list, the overlays, the window "
              "size, the pictures behind the names) is not drawn, on the desktop and on the web; a room's "
              "capture of every frame then ends without a copy. Once two frames in a row drew nothing, had no "
              "input and left the scene at rest (no tween, live start, notice, web request or ad event waiting, "
              "every updating component at rest: the state-following scripts are, an animation, particles, "
              "a gliding scroll view or the easing promotion pages are not until they stop), the loop sleeps "
              "in SDL's event wait until input or the next delayed call, at most half a second (the content "
              "folder is still looked at twice a second), and game time counts the rest whole. The web page "
              "pauses its frame loop the same way and is woken by the page's pointer, key and resize events, "
              "a message from the host page, or a picture that arrives after it was first drawn.",
              "- Start-up with a warm raster cache, callgrind of a second launch of the game (`--frames 1`): "
              "of the main thread's instructions, 60 % were loading the scene (the file's JSON 6 %, scanning it "
              "for the line and column of every key 6 %, expanding templates and building nodes and components "
              "the rest); reading cached rasters took 14 % of all start-up instructions in the benchmark, one "
              "character at a time through a stream iterator. A cached raster is now read straight into its "
              "surface in one read, and the scene file is scanned for positions only when a problem is "
              "placed in it (a file that loads cleanly is never scanned): 83 to 72 ms CPU in "
              "pinned runs of the same hour, against the bare program's 40 to 45 ms.",
              "- Start-up: rasterising SVG was most of it. Rasters are kept in `$XDG_CACHE_HOME/corvanth/rasters` "
              "(one file per source path, pixel size, source size and modification time); a warm cache starts "
              "near the bare SDL2 program, a cold one still rasterises every picture once. After the first frame "
              "the sprites of hidden nodes that cover the whole canvas (room backdrops) are rasterised on a "
              "worker thread into that cache, so the frame that first shows a room reads its pixels back "
              "instead of rasterising.",
              "- Start-up rows: measured from outside by `tools/bench_startup.py`. A probe preloaded into the "
              "program (`bench/spawn/first_present_probe.cpp`) takes the time at the first `SDL_RenderPresent` "
              "of a frame that is not all black; the time counts from just before the spawn. The floor "
              "(`bench/spawn/startup_floor.cpp`) starts the same libraries, opens the same window with the "
              "software renderer and presents one frame of one colour; the game, warm, cold and the floor take "
              "turns, each run on a fresh data folder. The in-process `BM_Startup*` benchmarks below measure "
              "CPU time of the work in the process and tear their floor down inside the timing: they are not "
              "the start-up a player sees. The floor is not a strict lower bound: it starts SDL with audio, "
              "SDL_mixer's device and libcurl in one go before its window, the game in its own order, and "
              "a warm start can come out a little under it. Most of either is starting the libraries and "
              "the video driver (SDL's offscreen driver starts EGL and Mesa).",
              "- Loading the scene, callgrind of `corvanth --headless --frames 1`: 206 of 280 million "
              "instructions were loading, 122 million of them copying JSON objects. Resolving a node copied "
              "its whole subtree, and its children were resolved (copied) again one level down, so each node "
              "was copied once for every level above it. The expander now takes the node and its children "
              "list by value and the loader moves them in (and the document's root and templates): loading "
              "is 136 million, 209 million in all. What is left of it: parsing the file (35 million), the "
              "templates' definitions copied for each use, and building nodes and components. Not done: "
              "an empty raster cache still rasterises the title page's pictures on the main thread before "
              "the first frame.",
              "- Web: the page decoded every image and font of the content before starting the game. It now "
              "decodes the fonts only; an image decodes when the game first draws it, the first frame is "
              "drawn once the images it shows are in (the page shows the whole first picture or none), and "
              "the rest decode after it, eight at a time between frames. A Chrome profile of the load then "
              "showed the scene loading in WebAssembly at 204 ms, 78 ms of it looking files up in the content "
              "folder (every mention of a file canonicalised its path and the folder's, each step a call "
              "into the page's file system): the loader now looks each file up once a load. A second round, "
              "from marks at each step of the load (seven interleaved loads of the old and the new page, "
              "medians): the program's code is fetched and compiled from the start instead of once "
              "corvanth.js runs (the runtime is up at 120 ms against 139), the data folder mounts while the "
              "fonts decode, the package's scene file is packed (below) and loaded without the bookkeeping "
              "that places problems at lines and columns (a packed file is one line), files are read whole "
              "and each folder of the content is resolved once a load: `main` 181 to 138 ms, the first "
              "frame 420 to 389 ms. Where the rest goes (same run): 53 ms before the page's script runs "
              "(the empty page's whole first frame is about as long), 67 ms to the runtime (download and "
              "compilation), 39 ms mounting the data folder (IndexedDB), 138 ms in `main` (building nodes "
              "and components, parsing the file, and V8 compiling each function on its first call: with "
              "lazy compilation off, `main` is 20 % shorter and the compilation before it longer), 40 ms "
              "waiting for the first picture's images and 45 ms decoding and drawing them. A scene compiled "
              "at build time (the tree after templates, read without JSON) is what would take most of "
              "`main` away; it is not built.",
              "- Content: the two EB Garamond faces are cut by `tools/make_fonts.py` to Latin-1, Latin "
              "Extended-A, Cyrillic and general punctuation, keeping their hinting and default layout "
              "features (548 to 288 kB for the three faces); every sound is Ogg Vorbis (258 kB of WAV to 59 "
              "kB); a test finds every character of the built-in and the starter game's texts in the font "
              "that draws it. The folder as it ships is written by `tools/pack_content.py` at build time "
              "(the web build packs it): JSON without comments and layout (`scene.json` 191 to 140 kB), SVG "
              "without comments and white space between tags, the fonts without their hinting instructions "
              "and without the licence text in their name tables (the licence file ships beside them; "
              "Chromium draws the faces pixel for pixel alike at the game's sizes with and without "
              "hinting), and without the test scripts. The folder in the repository keeps the makers' "
              "readable sources. The translations' string files add to the shipped folder as they come.",
              "- Memory: under Xvfb there is no graphics device, and the accelerated renderer was Mesa's "
              "OpenGL rasterised in software, about 100 MB of it. Without a device node (`/dev/dri`, "
              "`/dev/nvidia0`) the desktop build now draws with SDL's software renderer, as it does offscreen.",
              ""]
    lines += ["## Every benchmark", "", "| benchmark | wall | CPU |", "|---|---|---|"]
    for name, (real, cpu, unit) in med.items():
        lines.append(f"| `{name}` | {real:.3g} {unit} | {cpu:.3g} {unit} |")
    lines.append("")

    with open(os.path.join(docs, "performance.md"), "w") as f:
        f.write("\n".join(lines))
    if plot_rows:
        data = os.path.join(measured, "frame_cost.dat")
        with open(data, "w") as f:
            for n, t, k in plot_rows:
                f.write(f"{n} {t} {k}\n")
        png = os.path.join(docs, "frame_cost.png")
        script = f"""set terminal png size 800,480
set output '{png}'
set title 'Engine frame cost against scene size'
set xlabel 'nodes'
set logscale x 2
set xtics ("500" 500, "2k" 2000, "8k" 8000, "32k" 32000)
set y2range [0:*]
set ylabel 'µs per frame (CPU)'
set y2label 'µs per 1,000 nodes'
set logscale y
set y2tics
set ytics nomirror
set key left top
set grid
plot '{data}' using 1:2 with linespoints lw 2 title 'µs per frame', \\
     '{data}' using 1:3 axes x1y2 with linespoints lw 2 title 'µs per 1,000 nodes'
"""
        subprocess.run(["gnuplot"], input=script, text=True, check=True)
    print(f"wrote {os.path.join(docs, 'performance.md')}")


if __name__ == "__main__":
    main()
