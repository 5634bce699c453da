#!/usr/bin/env python3
"""The size of the built-in game's content folder, in all and by kind, against the goal.

    tools/bench_content.py [CONTENT_DIR] [OUT_FILE]   (default: scene/ and stdout)

Writes "total BYTES" and one "KIND BYTES" line per kind: fonts, sounds, scene (scene.json), art,
promo (the promotion samples), other.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def kind(rel):
    top = rel.split(os.sep, 1)[0]
    if rel == "scene.json":
        return "scene"
    return top if top in ("fonts", "sounds", "art", "promo") else "other"


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "scene")
    sizes = {k: 0 for k in ("fonts", "sounds", "scene", "art", "promo", "other")}
    for folder, _, files in os.walk(content):
        for name in files:
            path = os.path.join(folder, name)
            sizes[kind(os.path.relpath(path, content))] += os.path.getsize(path)
    lines = [f"total {sum(sizes.values())}"] + [f"{k} {v}" for k, v in sizes.items()]
    text = "\n".join(lines) + "\n"
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w") as f:
            f.write(text)
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
