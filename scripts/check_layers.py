#!/usr/bin/env python3
"""check_layers.py: fails on an include between folders of game/ that the allowed-dependency table
of docs/architecture.md does not list, and on any include of game/ from engine/.

The table has one row per folder of game/: its floor (ground, rooms or top) and what it may include
besides engine/, its own folder and every folder on a lower floor: other folders (`display`) or
single headers (`run/game_controller.h`). Usage: check_layers.py [--root SOURCE_TREE]
"""
import argparse
import os
import re
import sys

FLOORS = ("ground", "rooms", "top")
TABLE_ROW = re.compile(r"^\|\s*`([a-z0-9_]+)`\s*\|\s*([a-z]+)\s*\|([^|]*)\|")
INCLUDE = re.compile(r'^\s*#\s*include\s*"game/([a-z0-9_]+)/([^"]+)"')
TABLE_FILE = os.path.join("docs", "architecture.md")


def read_table(path):
    """Returns {folder: (floor index, set of allowed folders or folder/header names)}."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = TABLE_ROW.match(line)
            if not m:
                continue
            folder, floor, allowed = m.group(1), m.group(2), m.group(3)
            if floor not in FLOORS:
                raise ValueError(f"{path}: folder `{folder}` has floor '{floor}', not one of {', '.join(FLOORS)}")
            table[folder] = (FLOORS.index(floor), set(re.findall(r"`([^`]+)`", allowed)))
    if not table:
        raise ValueError(f"{path}: no allowed-dependency table (rows like | `core` | ground | |)")
    return table


def sources(root, top):
    for base, dirs, files in os.walk(os.path.join(root, top)):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(base, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def check(root):
    """Returns the list of problems found under root (empty when the layers hold)."""
    table = read_table(os.path.join(root, TABLE_FILE))
    problems = []
    for path in sources(root, "engine"):
        for number, folder, header in includes(path):
            problems.append(f"{os.path.relpath(path, root)}:{number}: the engine includes game/{folder}/{header}")
    game = os.path.join(root, "game")
    for path in sources(root, "game"):
        rel = os.path.relpath(path, game).split(os.sep)
        if len(rel) < 2:
            continue  # files directly in game/ (none today) belong to no room
        own = rel[0]
        where = os.path.relpath(path, root)
        if own not in table:
            problems.append(f"{where}: game/{own}/ has no row in {TABLE_FILE}'s table of allowed dependencies")
            continue
        own_floor, allowed = table[own]
        for number, folder, header in includes(path):
            if folder == own:
                continue
            if folder not in table:
                problems.append(f"{where}:{number}: includes game/{folder}/{header}, a folder with no row in {TABLE_FILE}")
                continue
            if table[folder][0] < own_floor or folder in allowed or f"{folder}/{header}" in allowed:
                continue
            problems.append(f"{where}:{number}: {own} -> {folder}/{header} is not an allowed dependency "
                            f"(add it to {TABLE_FILE}'s table with its reason, or move the code)")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    try:
        problems = check(args.root)
    except (OSError, ValueError) as e:
        print(f"check_layers: {e}", file=sys.stderr)
        return 2
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} include(s) break the layers", file=sys.stderr)
        return 1
    print("check_layers: every include of game/ follows docs/architecture.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
