#!/usr/bin/env python3
"""Cuts the torn picture of the study (scene/art/swap/picture.svg) into its twelve pieces p1..p12.

    tools/make_torn_picture.py [SCENE_DIR]

The board's class fixes which slots trade places and where each piece must end; the scene lays the
slots out on a grid of four by three so that the slots that trade are the ones side by side
(SLOT_CELLS), and each piece shows the part of the picture under the slot it must end on (ANSWER).
"""
import os
import re
import sys

# The cell (column, row from the top) of each slot, as scene.json places "b1" ... "b12".
SLOT_CELLS = {9: (0, 0), 3: (1, 0), 4: (2, 0), 11: (3, 0),
              1: (0, 1), 7: (1, 1), 5: (2, 1), 12: (3, 1),
              2: (0, 2), 10: (1, 2), 6: (2, 2), 8: (3, 2)}
# Entry i - 1: the slot where piece i must end (the class's answer).
ANSWER = [12, 5, 1, 4, 7, 6, 3, 11, 2, 8, 10, 9]
CELL = 120


def main():
    scene = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "scene")
    folder = os.path.join(scene, "art", "swap")
    with open(os.path.join(folder, "picture.svg")) as f:
        picture = f.read()
    head, body = picture.split("\n", 1)
    body = re.sub(r"  <!--.*?-->\n", "", body, count=1).rsplit("</svg>", 1)[0]
    for piece, slot in enumerate(ANSWER, start=1):
        x, y = (c * CELL for c in SLOT_CELLS[slot])
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{CELL}" height="{CELL}" '
               f'viewBox="{x} {y} {CELL} {CELL}">\n'
               f"  <!-- Piece {piece} of the crow picture: the part that belongs on slot {slot}. -->\n"
               f"{body}"
               f'  <rect x="{x + 1}" y="{y + 1}" width="{CELL - 2}" height="{CELL - 2}" fill="none" '
               f'stroke="#f0cf82" stroke-opacity="0.5" stroke-width="2"/>\n</svg>\n')
        with open(os.path.join(folder, f"p{piece}.svg"), "w") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
