#!/usr/bin/env python3
"""Writes the program's own cursor pictures. zoom.png is a magnifier of 32 by
32 pixels whose lens is centred on the hot spot (13, 11) that the zoom mode
gives it. Run from this folder; it rewrites cursors/."""

import math
import os
import struct
import zlib

SIZE = 32
CENTRE = (13.0, 11.0)
RADIUS = 8.0


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(sum(row, ())) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                  + chunk(b"IEND", b""))


def distance_to_segment(x, y, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def magnifier():
    handle = ((CENTRE[0] + RADIUS * 0.75, CENTRE[1] + RADIUS * 0.75), (28.0, 26.0))
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            ring = abs(math.hypot(px - CENTRE[0], py - CENTRE[1]) - RADIUS)
            stick = distance_to_segment(px, py, *handle)
            inside = math.hypot(px - CENTRE[0], py - CENTRE[1]) < RADIUS - 1.0
            if ring <= 1.0 or stick <= 1.6:
                row.append((0, 0, 0, 255))
            elif ring <= 2.0 or stick <= 2.6:
                row.append((255, 255, 255, 255))
            elif inside:
                row.append((200, 225, 255, 110))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    # The lens centre carries a small plus.
    cx, cy = int(CENTRE[0]), int(CENTRE[1])
    for d in range(-3, 4):
        pixels[cy][cx + d] = (0, 0, 0, 255)
        pixels[cy + d][cx] = (0, 0, 0, 255)
    return pixels


if __name__ == "__main__":
    os.makedirs("cursors", exist_ok=True)
    write_png(os.path.join("cursors", "zoom.png"), magnifier())
