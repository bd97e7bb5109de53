#!/usr/bin/env python3
"""Writes the program's own icon set: simple generated pictures, a framed
square in a colour taken from the name with a lighter core, at 16 by 16 and,
for the names listed as large, also at 32 by 32. Run from this folder after
adding a name; it rewrites bitmaps/ and icons.qrc."""

import hashlib
import os
import struct
import zlib

NAMES = """
application_side_tree baseline brick calendar chart chart_line_edit chart_view database draw_ellipse
draw_line draw_polygon filter gantt_view helmet image intersection link manual_move_mode map map_torn
map_view mass_curve_view mass_haul_view masscurve missing qat report resource_view road shape_square
location_configuration soil_layers table text_large_cap tile time_location_view tipper usage_break
""".split()
LARGE = set()


def png(size, rgb):
    r, g, b = rgb
    light = tuple(min(255, c + (255 - c) // 2) for c in rgb)
    dark = tuple(c // 2 for c in rgb)
    rows = []
    inset = size // 4
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            edge = x in (0, size - 1) or y in (0, size - 1)
            core = inset <= x < size - inset and inset <= y < size - inset
            colour = dark if edge else light if core else (r, g, b)
            row += bytes(colour) + b"\xff"
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    files = []
    for name in NAMES:
        digest = hashlib.md5(name.encode()).digest()
        rgb = (40 + digest[0] % 170, 40 + digest[1] % 170, 40 + digest[2] % 170)
        for size in (16, 32) if name in LARGE else (16,):
            folder = f"bitmaps/{size}x{size}"
            os.makedirs(folder, exist_ok=True)
            path = f"{folder}/{name}.png"
            with open(path, "wb") as out:
                out.write(png(size, rgb))
            files.append(path)
    with open("icons.qrc", "w") as qrc:
        qrc.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/resources">\n')
        for path in files:
            qrc.write(f"  <file>{path}</file>\n")
        qrc.write("</qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
