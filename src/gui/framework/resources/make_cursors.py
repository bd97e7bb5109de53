#!/usr/bin/env python3
"""Writes the program's own cursor pictures, 32 by 32 pixels each. zoom.png is
a magnifier whose lens is centred on the hot spot (13, 11) that the zoom mode
gives it; dependency.png is a pointer whose tip is the hot spot (7, 3) with a
linking arrow beside it; movetext.png is a four-way arrow centred on the hot
spot (10, 10) over a letter T. Run from this folder; it rewrites cursors/."""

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


def stroke(segments, width):
    """Black lines of the width with a white rim, on a clear picture."""
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            near = min(distance_to_segment(px, py, a, b) for a, b in segments)
            if near <= width / 2.0:
                row.append((0, 0, 0, 255))
            elif near <= width / 2.0 + 1.0:
                row.append((255, 255, 255, 255))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def dependency():
    tip = (7.0, 3.0)
    pointer = [(tip, (7.0, 17.0)), (tip, (16.0, 12.0)), ((7.0, 17.0), (16.0, 12.0))]
    link = [((14.0, 22.0), (28.0, 22.0)), ((28.0, 22.0), (24.0, 18.0)), ((28.0, 22.0), (24.0, 26.0)),
            ((14.0, 22.0), (14.0, 18.0))]
    return stroke(pointer + link, 1.6)


def move_text():
    c = (10.0, 10.0)
    arrows = [((c[0] - 8, c[1]), (c[0] + 8, c[1])), ((c[0], c[1] - 8), (c[0], c[1] + 8))]
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        end = (c[0] + 8 * dx, c[1] + 8 * dy)
        arrows.append((end, (end[0] - 3 * dx - 3 * dy, end[1] - 3 * dy - 3 * dx)))
        arrows.append((end, (end[0] - 3 * dx + 3 * dy, end[1] - 3 * dy + 3 * dx)))
    letter = [((19.0, 20.0), (29.0, 20.0)), ((24.0, 20.0), (24.0, 30.0))]
    return stroke(arrows + letter, 1.6)


if __name__ == "__main__":
    os.makedirs("cursors", exist_ok=True)
    write_png(os.path.join("cursors", "zoom.png"), magnifier())
    write_png(os.path.join("cursors", "dependency.png"), dependency())
    write_png(os.path.join("cursors", "movetext.png"), move_text())
