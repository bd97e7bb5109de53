#!/usr/bin/env python3
"""Checks that no layer includes a header of a layer above its own.

The layers and what each may link are read from the build files: every
hl_add_layer(<name> ... DEPENDS ...) of CMakeLists.txt and every
hl_add_gui_library(<name> DEPENDS ...) of src/gui/CMakeLists.txt. A source of a
layer (its tests and fuzz entries aside) may include its own headers and those
of the layers it links, directly or through them; an include of any other
layer's folder is reported with the file and line, and the check fails.

    python3 scripts/check-layers.py [source root]
"""

import os
import re
import sys

KEYWORDS = {"DEPENDS", "TEST_SUPPORT", "SEPARATE", "EXCLUDE", "FOLDER"}
CALL = re.compile(r"^\s*(hl_add_layer|hl_add_gui_library)\(([^)]*)\)", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layers(root):
    """Maps each layer's target to its folder under src/ and to what it links."""
    folders, links = {}, {}
    for build_file, prefix in (("CMakeLists.txt", ""), ("src/gui/CMakeLists.txt", "gui")):
        path = os.path.join(root, build_file)
        if not os.path.exists(path):
            continue
        text = re.sub(r"#[^\n]*", "", open(path, encoding="utf-8").read())
        for call, arguments in CALL.findall(text):
            words = arguments.split()
            name, words = words[0], words[1:]
            if call == "hl_add_gui_library":
                target, folder = "hl_gui_" + name, "gui/" + name
            else:
                target, folder = "hl_" + name, name
            section, depends = None, []
            for word in words:
                if word in KEYWORDS:
                    section = word
                elif section == "DEPENDS" and word.startswith("hl_"):
                    depends.append(word)
                elif section == "FOLDER":
                    folder = word
            folders[target] = folder
            links[target] = depends
    return folders, links


def reachable(target, links):
    seen, stack = set(), [target]
    while stack:
        for linked in links.get(stack.pop(), []):
            if linked not in seen:
                seen.add(linked)
                stack.append(linked)
    return seen


def owner_of(include, folders):
    """The layer whose folder holds the included header, or None."""
    best = None
    for target, folder in folders.items():
        if include.startswith(folder + "/") and (best is None or len(folder) > len(folders[best])):
            best = target
    return best


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    folders, links = read_layers(root)
    if not folders:
        print("check-layers: no layers found under " + root)
        return 1
    # The gui's folder itself holds no headers: an include of gui/<name>.h
    # names a header that has no library.
    gui_libraries = {folder for folder in folders.values() if folder.startswith("gui/")}
    faults = []
    for target, folder in sorted(folders.items()):
        allowed = reachable(target, links) | {target}
        base = os.path.join(root, "src", folder)
        for directory, subfolders, files in os.walk(base):
            subfolders[:] = [d for d in subfolders if d not in ("tests", "fuzz")]
            for file_name in sorted(files):
                if not file_name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, file_name)
                for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    include = match.group(1)
                    owner = owner_of(include, folders)
                    relative = os.path.relpath(path, root)
                    if owner is None:
                        if include.startswith("gui/") and gui_libraries:
                            faults.append(f"{relative}:{number}: {include} lies in no gui library")
                        continue
                    if owner not in allowed:
                        faults.append(f"{relative}:{number}: {target} includes {include} of {owner}, "
                                      f"which it does not link")
    for fault in faults:
        print(fault)
    print(f"check-layers: {len(folders)} layers, {len(faults)} includes of a layer not linked")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
