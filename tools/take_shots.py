#!/usr/bin/env python3
"""Plays the built-in game's walkthrough in the desktop build on SDL's offscreen driver and saves the
pictures of the README's gallery into docs/shots/, and those of its languages into docs/shots/lang/.

Usage: tools/take_shots.py [CORVANTH]   (default: build/desktop/corvanth, else build/test/corvanth)
       tools/take_shots.py --lang LANG [CORVANTH]   only the pictures of one language

Each shot is taken right after the n-th line of the walkthrough that equals its anchor, so the
pictures show the game as the walkthrough leaves it there; the script itself is not changed.
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (file under the repository, anchor line, which occurrence (1 = first), frames to run before the shot)
SHOTS = [
    ("docs/shots/study.png", "expect state current_bg 1", 1, 0),
    ("docs/shots/slidebox.png", "expect state puzzle backup_empty1", 1, 10),
    ("docs/shots/swap.png", "tap Zoom/zoom21/board/b3", 1, 20),
    ("docs/shots/library.png", "expect state current_bg 2", 1, 0),
    ("docs/shots/sumbox.png", "tap Zoom/zoom41/board/b5", 1, 20),
    ("docs/shots/clock.png", "expect state puzzle Clock_two_sides1", 1, 0),
    ("docs/shots/attic.png", "expect state current_bg 4", 1, 0),
    ("docs/shots/moonwindow.png", "tap Bg4/zoom33", 1, 20),
    ("docs/shots/rings.png", "expect state puzzle move_puzzle1", 1, 24),
    ("docs/shots/loft.png", "tap Bg6/obj22", 1, 66),
    ("docs/shots/stair.png", "expect state current_bg 3", 1, 0),
    ("docs/shots/mosaic.png", "tap Zoom/zoom43/board/b6", 1, 20),
    ("docs/shots/perches.png", "tap Zoom/zoom44/board/b4", 1, 0),
    ("docs/shots/safe.png", "expect state puzzle rot_puzzle", 1, 0),
    ("docs/shots/cellar.png", "expect state current_bg 5", 1, 0),
    ("docs/shots/path.png", "expect state puzzle Btn_Move2", 1, 0),
    ("docs/shots/complete.png", "", 0, 30),  # at the end: the completion page
]
# The README's pictures of each language: docs/shots/lang/LANG-NAME.png.
LANGUAGES = ["en", "de", "ru"]
LANG_SHOTS = [
    ("inst", "expect active Title/inst", 1, 10),
    ("note", "expect active Zoom/inner1", 1, 10),
    ("birds", "tap Bg2/zoom11", 1, 20),
    ("complete", "", 0, 30),
]


def take(exe, shots, lang):
    """Plays the walkthrough in `lang` and saves `shots` on the way."""
    with open(os.path.join(ROOT, "scene", "walkthrough.script")) as f:
        lines = f.read().splitlines()
    pending = {}
    for path, anchor, nth, frames in shots:
        pending.setdefault((anchor, nth), []).append((path, frames))
    seen, out = {}, []
    for line in lines:
        if line == "expect state popup_loaded false":
            # The desktop build reads the sample promotion list, so the popup opens over the title page.
            out += ["wait 1.5", "expect state popup_loaded true", "tap Game_Popup/close", "wait 0.5"]
            continue
        out.append(line)
        seen[line] = seen.get(line, 0) + 1
        for path, frames in pending.pop((line, seen[line]), []):
            if frames:
                out.append(f"frames {frames}")
            out.append(f"screenshot {os.path.join(ROOT, path)}")
    for path, frames in pending.pop(("", 0), []):
        out += [f"frames {frames}", f"screenshot {os.path.join(ROOT, path)}"]
    if pending:
        sys.exit(f"anchors not found in the walkthrough: {sorted(pending)}")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "shots.script")
        with open(script, "w") as f:
            f.write("\n".join(out) + "\n")
        for path, *_ in shots:
            os.makedirs(os.path.dirname(os.path.join(ROOT, path)), exist_ok=True)
        subprocess.run([exe, "--content", os.path.join(ROOT, "scene"), "--data-dir", os.path.join(tmp, "data"),
                        "--lang", lang, "--script", script], env=env, check=True)
    for path, *_ in shots:
        print(path)


def main():
    args = sys.argv[1:]
    only = None
    if args[:1] == ["--lang"] and len(args) > 1:
        only, args = args[1], args[2:]
    exe = args[0] if args else next(
        (p for p in (os.path.join(ROOT, "build", b, "corvanth") for b in ("desktop", "test")) if os.path.exists(p)),
        None)
    if not exe:
        sys.exit("no desktop build: cmake --preset desktop && cmake --build --preset desktop")
    if only is None:
        take(exe, SHOTS, "en")
    for lang in [only] if only else LANGUAGES:
        take(exe, [(f"docs/shots/lang/{lang}-{name}.png", *rest) for name, *rest in LANG_SHOTS], lang)


if __name__ == "__main__":
    main()
