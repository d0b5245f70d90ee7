#!/usr/bin/env python3
"""Writes the player face pictures offered by the player dialog into OUTDIR (24-bit BMP files,
35 x 42 pixels, the size of the main window's face picture)."""
import math
import struct
import sys
from pathlib import Path

WIDTH, HEIGHT = 35, 42

# name: (skin, hair, shirt), RGB
FACES = {
    "face01": ((245, 208, 169), (40, 30, 25), (40, 90, 200)),
    "face02": ((240, 200, 160), (120, 70, 30), (200, 40, 40)),
    "face03": ((230, 190, 150), (20, 20, 20), (30, 150, 60)),
    "face04": ((250, 215, 180), (200, 160, 60), (240, 160, 20)),
    "face05": ((220, 175, 135), (70, 70, 80), (120, 60, 160)),
    "face06": ((245, 210, 175), (150, 40, 40), (20, 20, 20)),
}


def inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def pixel(x, y, skin, hair, shirt):
    cx = WIDTH / 2 - 0.5
    if y >= 34 and inside_ellipse(x, y, cx, 46, 17, 13):
        return shirt
    if inside_ellipse(x, y, cx, 7, 11, 6) or (y < 14 and inside_ellipse(x, y, cx, 15, 12, 12)):
        return hair
    if inside_ellipse(x, y, cx, 19, 11, 14):
        if (abs(x - (cx - 4.5)) <= 1 and 16 <= y <= 18) or (abs(x - (cx + 4.5)) <= 1 and 16 <= y <= 18):
            return (20, 20, 20)
        mouth = math.hypot(x - cx, (y - 21) * 1.3)
        if 4.2 <= mouth <= 5.4 and y >= 24:
            return (170, 40, 40)
        return skin
    if y >= 31 and abs(x - cx) <= 3:
        return skin  # the neck
    return (255, 255, 255)


def bmp(skin, hair, shirt):
    row_size = (WIDTH * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(HEIGHT)):  # bottom-up
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixel(x, y, skin, hair, shirt)
            row += bytes((b, g, r))
        row += bytes(row_size - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, (skin, hair, shirt) in FACES.items():
        (out / f"{name}.bmp").write_bytes(bmp(skin, hair, shirt))


if __name__ == "__main__":
    main()
