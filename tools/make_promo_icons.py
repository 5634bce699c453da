#!/usr/bin/env python3
"""Draws the icons of the sample promotion documents (our own invented games) as PNG files.

    tools/make_promo_icons.py OUT_DIR [SIZE]

Each icon is a rounded tile in the game's palette with one simple emblem, anti-aliased by
supersampling; written with zlib only, so it runs on any Python 3.
"""
import math
import os
import struct
import sys
import zlib

# name: (tile colour, emblem colour, emblem)
ICONS = {
    "lantern_bay": ((38, 70, 83), (244, 162, 97), "lantern"),
    "clockwork_attic": ((87, 62, 45), (233, 196, 106), "gear"),
    "moonlit_greenhouse": ((30, 60, 48), (220, 232, 210), "moon"),
    "copper_key": ((60, 40, 70), (231, 111, 81), "key"),
    "tide_lock": ((20, 50, 80), (142, 202, 230), "wave"),
    "paper_cranes": ((120, 40, 50), (250, 240, 230), "crane"),
}


def inside_round_rect(x, y, r):
    ax, ay = abs(x), abs(y)
    if ax > 1 or ay > 1:
        return False
    if ax > 1 - r and ay > 1 - r:
        return (ax - (1 - r)) ** 2 + (ay - (1 - r)) ** 2 <= r * r
    return True


def emblem(kind, x, y):
    """True where the emblem covers the point (coordinates -1..1, y up)."""
    if kind == "lantern":
        body = abs(x) < 0.32 - 0.1 * y and -0.45 < y < 0.35
        cap = abs(x) < 0.22 and 0.35 <= y < 0.5
        ring = 0.05 < math.hypot(x, y - 0.6) < 0.12
        window = abs(x) < 0.16 and -0.3 < y < 0.2
        return (body and not window) or cap or ring
    if kind == "gear":
        r = math.hypot(x, y)
        a = math.atan2(y, x)
        teeth = 0.55 + (0.12 if math.cos(8 * a) > 0.3 else 0)
        return 0.2 < r < teeth
    if kind == "moon":
        return math.hypot(x, y) < 0.55 and math.hypot(x - 0.25, y - 0.15) > 0.45
    if kind == "key":
        bow = 0.12 < math.hypot(x + 0.35, y) < 0.3
        shaft = -0.08 < y < 0.08 and -0.08 < x < 0.6
        bit = 0.35 < x < 0.45 and -0.3 < y <= 0 or 0.5 < x < 0.6 and -0.22 < y <= 0
        return bow or shaft or bit
    if kind == "wave":
        for k in range(3):
            yc = 0.35 - 0.35 * k + 0.12 * math.sin(3.5 * x)
            if abs(y - yc) < 0.07 and abs(x) < 0.6:
                return True
        return False
    if kind == "crane":
        # Two wings and a body: three triangles.
        def tri(p, a, b, c):
            def side(p1, p2, p3):
                return (p1[0] - p3[0]) * (p2[1] - p3[1]) - (p2[0] - p3[0]) * (p1[1] - p3[1])
            d1, d2, d3 = side(p, a, b), side(p, b, c), side(p, c, a)
            return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))
        p = (x, y)
        return (tri(p, (-0.6, 0.1), (0.0, -0.1), (-0.1, 0.55)) or tri(p, (0.6, 0.1), (0.0, -0.1), (0.15, 0.5))
                or tri(p, (-0.5, -0.2), (0.55, -0.05), (0.0, -0.35)))
    return False


def draw(tile, ink, kind, size):
    ss = 3
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(ss):
                for sx in range(ss):
                    x = ((px + (sx + 0.5) / ss) / size) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / ss) / size) * 2
                    if not inside_round_rect(x, y, 0.25):
                        continue
                    shade = 1 - 0.18 * (1 - y) / 2  # light from above
                    c = ink if emblem(kind, x, y) else tuple(int(v * shade) for v in tile)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
                    acc[3] += 255
            n = ss * ss
            alpha = acc[3] // n
            if alpha:
                cover = acc[3] / 255
                row += bytes([int(acc[0] / cover), int(acc[1] / cover), int(acc[2] / cover), alpha])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def main():
    out = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 128
    os.makedirs(out, exist_ok=True)
    for name, (tile, ink, kind) in ICONS.items():
        write_png(os.path.join(out, name + ".png"), size, draw(tile, ink, kind, size))


if __name__ == "__main__":
    main()
