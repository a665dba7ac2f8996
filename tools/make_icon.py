#!/usr/bin/env python3
"""Draws the program icon (a golden burst over a night-blue disc) and writes
resources/velarion.ico with 16, 24, 32, 48 and 256 pixel images.
Deterministic: running it again gives the same bytes."""
import math
import struct
import sys


def pixel(size, x, y):
    """Premultiplied-free BGRA of one pixel, supersampled 4x4."""
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(4):
        for sx in range(4):
            u = (x + (sx + 0.5) / 4) / size * 2 - 1
            v = (y + (sy + 0.5) / 4) / size * 2 - 1
            r = math.hypot(u, v)
            if r > 0.96:
                continue
            angle = math.atan2(v, u)
            # night-blue disc, lighter towards the centre
            col = [0.30 - 0.15 * r, 0.12 - 0.06 * r, 0.05, 1.0]
            rays = 12
            ray = abs(math.sin(angle * rays / 2))
            width = 0.10 + 0.25 * r
            if ray < width and 0.12 < r < 0.86:
                fade = 1 - (ray / width)
                heat = 1 - r
                spark = [0.15 + 0.3 * heat, 0.65 + 0.3 * heat, 1.0, 1.0]
                col = [c * (1 - fade) + s * fade for c, s in zip(col, spark)]
            if r < 0.14:
                col = [0.85, 0.97, 1.0, 1.0]
            for i in range(4):
                acc[i] += col[i]
    return [min(255, int(round(c / 16 * 255))) for c in acc]


def image(size):
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up DIB rows
        row = bytearray()
        for x in range(size):
            b, g, r, a = pixel(size, x, y)
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + mask


def main(path):
    sizes = [16, 24, 32, 48, 256]
    images = [image(s) for s in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(sizes)))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/velarion.ico")
