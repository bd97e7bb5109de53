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
add add_to_filter add_to_sumtask application_edit application_form_edit application_side_tree arrow_bottom arrow_down
arrow_left arrow_redo arrow_repeat arrow_right arrow_top arrow_undo arrow_up baseline baseline_valid brick brick_go bricks bullet_add calculate_timings calculator
calendar calendar_valid cartivo_import color_wheel empty_color chart chart_line_edit chart_view cog collapse_all connect cursor cut
database delete dependency_creator deselect disconnect diskette document_import draw_ellipse draw_line
draw_polygon error_checking excel_exports expand_all eye eye-close filter find folder_page_white font_color
gantt_view hand helmet help image intersection items layout layout_add layout_edit layouts_split
layouts_split_vertical link location_configuration lock lock-unlock manual_move_mode map map_torn map_view
mass_curve_view mass_haul_view masscurve minus missing multisplit object_color outlook_calendar_week
page_white page_white_copy page_white_paste plus printer qat remove_hauls report reset reset_windows_position
resource_view road save_as select_restangular shape_move_back shape_move_backwards shape_move_forwards
shape_move_front shape_square show_in_view soil_layers sort_asc_az sort_delete sort_desc_az sql-join-outer
table table-delete-column table-delete-row table-insert-column table-insert-row table_edit text_bold
text_indent text_indent_remove text_italic text_large_cap text_replace text_underline textfield_rename tile
time_location_view tipper update_baseline usage_break veyra_sites word_wrap zoom zoom_actual_equal zoom_fit
zoom_in zoom_out
""".split()
# The commands shown as large ribbon buttons.
LARGE = set("""
calculate_timings calculator cartivo_import connect disconnect error_checking excel_exports items layout
layout_add layout_edit page_white_paste reset_windows_position update_baseline veyra_sites zoom_actual_equal
zoom_fit zoom_in zoom_out application_form_edit
""".split())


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
