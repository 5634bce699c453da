#!/usr/bin/env python3
"""Draws the marks that go with the built-in game's colours into its tinted art.

    tools/make_marks.py [SCENE_DIR]

Every piece whose colour a clue names also carries the mark of that colour, the same mark wherever
the colour is used, so that a player who cannot tell the colours apart reads the marks instead:
red a triangle, blue a ring, gold a star, green a diamond; the bells' lamps show a cross until their
peal is rung back and a tick after. Each variant is its base picture (white and greys, tinted by the
scene) with the mark drawn over it in near-black, which stays dark under any tint; the files are
written beside the base as NAME_MARK.svg.
"""
import math
import os
import sys

INK = "#1a1410"
HALO = 'stroke="#ffffff" stroke-opacity="0.55"'


def polygon(points):
    return "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in points) + " Z"


def shape(mark, cx, cy, r):
    """The mark centred on (cx, cy), r its outer radius, as SVG elements."""
    w = max(1.0, r * 0.12)
    if mark == "triangle":
        pts = [(cx + r * math.sin(a), cy - r * math.cos(a)) for a in (0, 2 * math.pi / 3, 4 * math.pi / 3)]
        return f'<path d="{polygon(pts)}" fill="{INK}" {HALO} stroke-width="{w:.1f}" stroke-linejoin="round"/>'
    if mark == "ring":
        return (f'<circle cx="{cx}" cy="{cy}" r="{r * 0.72:.1f}" fill="none" stroke="{INK}" stroke-width="{r * 0.36:.1f}"/>'
                f'<circle cx="{cx}" cy="{cy}" r="{r * 0.94:.1f}" fill="none" {HALO} stroke-width="{w:.1f}"/>')
    if mark == "star":
        pts = []
        for k in range(10):
            a = k * math.pi / 5
            rr = r if k % 2 == 0 else r * 0.45
            pts.append((cx + rr * math.sin(a), cy - rr * math.cos(a)))
        return f'<path d="{polygon(pts)}" fill="{INK}" {HALO} stroke-width="{w:.1f}" stroke-linejoin="round"/>'
    if mark == "diamond":
        pts = [(cx, cy - r), (cx + r * 0.8, cy), (cx, cy + r), (cx - r * 0.8, cy)]
        return f'<path d="{polygon(pts)}" fill="{INK}" {HALO} stroke-width="{w:.1f}" stroke-linejoin="round"/>'
    if mark == "cross":
        d = r * 0.7
        return (f'<path d="M{cx - d:.1f} {cy - d:.1f} L{cx + d:.1f} {cy + d:.1f} M{cx + d:.1f} {cy - d:.1f} '
                f'L{cx - d:.1f} {cy + d:.1f}" stroke="{INK}" stroke-width="{r * 0.34:.1f}" stroke-linecap="round"/>')
    if mark == "tick":
        return (f'<path d="M{cx - r * 0.75:.1f} {cy:.1f} L{cx - r * 0.2:.1f} {cy + r * 0.6:.1f} L{cx + r * 0.8:.1f} '
                f'{cy - r * 0.65:.1f}" fill="none" stroke="{INK}" stroke-width="{r * 0.34:.1f}" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')
    raise ValueError(mark)


def centre(cx, cy, r):
    return lambda mark: shape(mark, cx, cy, r)


def on_rim(cx, cy, rim, r):
    """Four small marks round a ring (north, east, south, west): they show beside a piece on the socket."""
    return lambda mark: "".join(shape(mark, cx + rim * dx, cy + rim * dy, r) for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)))


# base picture (under art/pieces) -> where its mark goes and which marks it comes with
VARIANTS = {
    "pane.svg": (centre(59, 59, 26), ["triangle", "ring", "star"]),
    "moon_pane.svg": (centre(60, 60, 28), ["triangle", "ring", "star"]),
    "gem.svg": (centre(50, 50, 22), ["triangle", "ring", "star", "diamond"]),
    "disc.svg": (centre(50, 50, 24), ["triangle", "ring", "star", "cross", "tick"]),
    "socket.svg": (on_rim(50, 50, 39, 8.5), ["triangle", "ring", "star", "diamond"]),
}


def main():
    scene = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "scene")
    folder = os.path.join(scene, "art", "pieces")
    for base, (draw, marks) in VARIANTS.items():
        with open(os.path.join(folder, base)) as f:
            text = f.read()
        body, end = text.rsplit("</svg>", 1)
        for mark in marks:
            out = os.path.join(folder, base[:-4] + "_" + mark + ".svg")
            with open(out, "w") as f:
                f.write(body + f"  <!-- The {mark} mark (tools/make_marks.py). -->\n  " + draw(mark) + "\n</svg>" + end)


if __name__ == "__main__":
    main()
