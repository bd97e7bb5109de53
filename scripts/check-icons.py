#!/usr/bin/env python3
"""Checks that every icon the program names has a picture.

The program names its icons by file name ("zoom_in.png") and takes them from
the table src/gui/framework/resources/icons.txt, which points at the installed
icon sets. Every such name in a source of the program (its tests aside) must
be a name of the table; a missing one is reported with the file and line, and
the check fails. A name added to the program needs its line in the table.

    python3 scripts/check-icons.py [source root]
"""

import os
import re
import sys

NAME = re.compile(r'"([A-Za-z0-9_\-]+)\.png"')


def read_table(root):
    names = set()
    path = os.path.join(root, "src", "gui", "framework", "resources", "icons.txt")
    for line in open(path, encoding="utf-8"):
        fields = line.split()
        if fields and not fields[0].startswith("#"):
            names.add(fields[0])
    return names


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    names = read_table(root)
    missing = []
    for folder, _, files in os.walk(os.path.join(root, "src", "gui")):
        if os.sep + "tests" in folder or os.sep + "fuzz" in folder:
            continue
        for file in sorted(files):
            if not file.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, file)
            for number, line in enumerate(open(path, encoding="utf-8"), 1):
                for name in NAME.findall(line):
                    if name not in names:
                        missing.append(f"{os.path.relpath(path, root)}:{number}: no picture for \"{name}.png\"")
    for line in missing:
        print(line)
    if missing:
        print(f"{len(missing)} icon name(s) missing from src/gui/framework/resources/icons.txt")
        return 1
    print(f"every icon name has a picture ({len(names)} in the table)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
