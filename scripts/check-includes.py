#!/usr/bin/env python3
"""Checks that every include of the sources points down the layers, never up or sideways, and that
the window changes the tables only through the document.

Usage: scripts/check-includes.py [SRC_DIR]   (default: src/ beside this script's folder)

Each folder under src/ has a floor; a file may include files of its own folder and of lower floors
only. Folders on the same floor know nothing of each other. The core folders (floors below the
window) include no Qt header. In the window (src/ui) no line calls markChanged or holds a mutable
TuningTables&: the window reads the tables through Document::tables() (const) and changes them by
Document::apply; only the assembly, which owns the tables, and the store's start before the
document exists hold them mutable. Nor does the window include the store's readers and writers,
which fill and write tables past the document (the document's open and save chain does that). Prints every offending line and exits with 1 when there is one.
"""
import pathlib
import re
import sys

# Lowest first. Folders on one floor share a line.
FLOORS = [
    ["base"],
    ["store"],
    ["lang"],
    ["clipboard", "receiver", "exchange", "check"],
    ["compare"],
    ["document"],
    ["ui/editor"],
    ["ui/doc", "ui/clipboard", "ui/receiver", "ui/exchange", "ui/compare", "ui/check"],
    ["ui/lang"],
    ["ui/main"],
    ["app"],
]
FLOOR_OF = {area: level for level, areas in enumerate(FLOORS) for area in areas}
WINDOW_FLOOR = FLOOR_OF["ui/editor"]

# The window's owners of the tables (see the docstring).
TABLE_OWNERS = {"ui/main/EditorAssembly.h", "ui/main/EditorAssembly.cpp", "ui/editor/DataStoreStart.h",
                "ui/editor/DataStoreStart.cpp"}
MUTABLE_TABLES = re.compile(r"(?<!const )(?<!const velmora::)\bTuningTables\s*&")
MARK_CHANGED = re.compile(r"\bmarkChanged\b")
# Store headers that change tables or files: the window reaches them only through the document.
STORE_CHANGERS = {"store/TuningReader.h", "store/TuningWriter.h", "store/LayoutWriter.h", "store/FileSource.h",
                  "store/InactiveScan.h"}

LOCAL = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM = re.compile(r"^\s*#\s*include\s+<(Q[A-Za-z]*)(?:/[^>]*)?>")


def area_of(relative: str):
    """The folder a path under src/ belongs to: "ui/<area>" for the window, else the first part."""
    parts = relative.split("/")
    if parts[0] == "ui" and len(parts) > 2:
        return "ui/" + parts[1]
    return parts[0] if len(parts) > 1 else None


def check(src: pathlib.Path):
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        area = area_of(relative)
        if area not in FLOOR_OF:
            problems.append(f"{relative}: folder {area or '(top)'} has no floor in {sys.argv[0]}")
            continue
        floor = FLOOR_OF[area]
        in_window = relative.startswith("ui/")
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            where = f"{relative}:{number}"
            if in_window and MARK_CHANGED.search(line):
                problems.append(f"{where}: the window marks a change itself (an edit goes through Document::apply)")
            if in_window and relative not in TABLE_OWNERS and MUTABLE_TABLES.search(line):
                problems.append(f"{where}: the window holds the tables mutable (read Document::tables(), edit by apply)")
            match = LOCAL.match(line)
            if match and in_window and match.group(1) in STORE_CHANGERS:
                problems.append(f"{where}: the window includes {match.group(1)}, which changes tables past the document")
            if match:
                target = area_of(match.group(1))
                if target is None or target == area:
                    continue
                if target not in FLOOR_OF:
                    problems.append(f"{where}: includes {match.group(1)} from an unknown folder")
                elif FLOOR_OF[target] >= floor:
                    way = "up" if FLOOR_OF[target] > floor else "sideways"
                    problems.append(f"{where}: {area} includes {match.group(1)} ({way})")
                continue
            match = SYSTEM.match(line)
            if match and floor < WINDOW_FLOOR:
                problems.append(f"{where}: the core ({area}) includes the Qt header <{match.group(1)}>")
    return problems


def main():
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    problems = check(src)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layers")
        return 1
    print("includes point down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
