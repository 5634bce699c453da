#!/usr/bin/env python3
"""Draws the icons of the sample promotion documents (our own invented games) as PNG files.

    tools/make_promo_icons.py OUT_DIR [SIZE]

Each icon is painted like the game's art: a rounded tile in the game's palette in a brass rim, lit
from the upper left, with one emblem outlined in dark ink, casting a shadow, its upper edges lit;
anti-aliased by supersampling and written with zlib only, so it runs on any Python 3.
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
        teeth = 0.55 + (0.13 if (a * 8 / (2 * math.pi) + 0.21) % 1 < 0.42 else 0)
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


# Offsets (in -1..1 units) at which the emblem's dark outline is looked for around a point.
OUTLINE = [(0.035 * math.cos(k * math.pi / 4), 0.035 * math.sin(k * math.pi / 4)) for k in range(8)]
BRASS_LIGHT, BRASS_DARK, LINE = (246, 213, 142), (122, 84, 32), (26, 16, 8)


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def scaled(c, k):
    return tuple(min(255.0, v * k) for v in c)


def round_rect_depth(x, y, r):
    """How far inside the rounded tile the point lies (0 at its edge), in -1..1 units."""
    ax, ay = abs(x), abs(y)
    if ax > 1 - r and ay > 1 - r:
        return r - math.hypot(ax - (1 - r), ay - (1 - r))
    return min(1 - ax, 1 - ay)


def shade(tile, ink, kind, x, y):
    """The painted colour at a point inside the tile: a brass rim, a tile lit from the upper left,
    and the emblem with a dark outline, a cast shadow, a lit upper edge and a shaded lower one."""
    depth = round_rect_depth(x, y, 0.25)
    light = (1 - x + y) / 4 + 0.5  # 1 at the upper left, 0 at the lower right
    if depth < 0.012:
        return LINE
    if depth < 0.075:
        return mix(BRASS_DARK, BRASS_LIGHT, light * 1.1 - 0.05 + (0.25 if depth < 0.035 else 0))
    if depth < 0.09:
        return scaled(tile, 0.45)
    # The tile: a soft pool of light at the upper left, darker towards the rim.
    glow = max(0.0, 1 - math.hypot(x + 0.35, y - 0.4) / 1.6)
    ground = scaled(tile, 0.72 + 0.55 * glow)
    if emblem(kind, x, y):
        body = mix(scaled(ink, 0.62), scaled(ink, 1.12), (y + 0.7) / 1.4)
        if not emblem(kind, x - 0.04, y + 0.04):
            return mix(body, (255, 248, 225), 0.55)
        if not emblem(kind, x + 0.045, y - 0.045):
            return scaled(body, 0.7)
        return body
    if any(emblem(kind, x + dx, y + dy) for dx, dy in OUTLINE):
        return LINE
    if kind == "lantern" and abs(x) < 0.16 and -0.3 < y < 0.2:
        return mix((255, 244, 200), (226, 130, 52), math.hypot(x, y + 0.05) / 0.3)  # the lit window
    if kind == "moon":
        ground = mix(ground, ink, 0.3 * max(0.0, 1 - (math.hypot(x, y) - 0.5) / 0.4))  # its halo
    if emblem(kind, x - 0.06, y + 0.07):
        return scaled(ground, 0.55)
    return ground


def draw(tile, ink, kind, size):
    ss = 3
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(ss):
                for sx in range(ss):
                    x = ((px + (sx + 0.5) / ss) / size) * 2 - 1
                    y = 1 - ((py + (sy + 0.5) / ss) / size) * 2
                    if not inside_round_rect(x, y, 0.25):
                        continue
                    c = shade(tile, ink, kind, x, y)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
                    hits += 1
            if hits:
                row += bytes([int(acc[0] / hits), int(acc[1] / hits), int(acc[2] / hits), 255 * hits // (ss * ss)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filtered(rows, bpp=4):
    """The rows with each one's PNG filter chosen by the usual least-sum rule (smaller files for
    the gradients)."""
    out, prev = [], bytes(len(rows[0]) - 1)
    for row in rows:
        cur = row[1:]
        cands = []
        for kind in range(5):
            f = bytearray([kind])
            for i, x in enumerate(cur):
                a = cur[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                pred = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
                f.append((x - pred) & 0xFF)
            cands.append(f)
        out.append(bytes(min(cands, key=lambda f: sum(v if v < 128 else 256 - v for v in f[1:]))))
        prev = cur
    return out


def write_png(path, size, rows):
    rows = filtered(rows)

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
