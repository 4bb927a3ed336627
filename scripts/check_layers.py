#!/usr/bin/env python3
"""check_layers.py: fails on an include between folders of game/ that the allowed-dependency table
of docs/architecture.md does not list, on any include of game/ from engine/, on folders of game/
that include one another in a loop (allowed or not), and on an allowance of the table that no
include uses.

The table has one row per folder of game/: its floor (ground, rooms or top) and what it may include
besides engine/, its own folder and every folder on a lower floor: other folders (`display`) or
single headers (`shell/audio_manager.h`). Usage: check_layers.py [--root SOURCE_TREE]
"""
import argparse
import os
import re
import sys

FLOORS = ("ground", "rooms", "top")
TABLE_ROW = re.compile(r"^\|\s*`([a-z0-9_]+)`\s*\|\s*([a-z]+)\s*\|([^|]*)\|")
INCLUDE = re.compile(r'^\s*#\s*include\s*"game/([a-z0-9_]+)/([^"]+)"')
TABLE_FILE = os.path.join("docs", "architecture.md")


def read_table(path, lines=None):
    """Returns {folder: (floor index, set of allowed folders or folder/header names)}; `lines`, when
    given, receives {folder: the table's line number of its row}."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = TABLE_ROW.match(line)
            if not m:
                continue
            folder, floor, allowed = m.group(1), m.group(2), m.group(3)
            if floor not in FLOORS:
                raise ValueError(f"{path}: folder `{folder}` has floor '{floor}', not one of {', '.join(FLOORS)}")
            table[folder] = (FLOORS.index(floor), set(re.findall(r"`([^`]+)`", allowed)))
            if lines is not None:
                lines[folder] = number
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


def loops(edges):
    """The loops among folders: for each group of folders that reach one another (Tarjan's strongly
    connected components), one loop through it as a list of folders, first folder repeated last."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.add(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(group)

    for v in sorted(edges):
        if v not in index:
            visit(v)
    found = []
    for group in groups:
        # The shortest way back from the group's first folder to itself, within the group.
        start = min(group)
        paths = {start: [start]}
        queue = [start]
        loop = None
        while queue and not loop:
            v = queue.pop(0)
            for w in sorted(edges.get(v, ())):
                if w == start:
                    loop = paths[v] + [start]
                    break
                if w in group and w not in paths:
                    paths[w] = paths[v] + [w]
                    queue.append(w)
        found.append(loop)
    return sorted(found)


def check(root):
    """Returns the list of problems found under root (empty when the layers hold)."""
    rows = {}
    table = read_table(os.path.join(root, TABLE_FILE), rows)
    problems = []
    for path in sources(root, "engine"):
        for number, folder, header in includes(path):
            problems.append(f"{os.path.relpath(path, root)}:{number}: the engine includes game/{folder}/{header}")
    game = os.path.join(root, "game")
    edges = {}      # folder -> folders it includes
    first = {}      # (folder, folder) -> "file:line" of the first include between them
    used = set()    # (folder, allowance) pairs some include needs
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
            edges.setdefault(own, set()).add(folder)
            first.setdefault((own, folder), f"{where}:{number}")
            if folder not in table:
                problems.append(f"{where}:{number}: includes game/{folder}/{header}, a folder with no row in {TABLE_FILE}")
                continue
            if table[folder][0] < own_floor:
                continue
            if f"{folder}/{header}" in allowed:
                used.add((own, f"{folder}/{header}"))
                continue
            if folder in allowed:
                used.add((own, folder))
                continue
            problems.append(f"{where}:{number}: {own} -> {folder}/{header} is not an allowed dependency "
                            f"(add it to {TABLE_FILE}'s table with its reason, or move the code)")
    for loop in loops(edges):
        steps = "; ".join(f"{first[(a, b)]} includes game/{b}/" for a, b in zip(loop, loop[1:]))
        problems.append(f"game/: the folders {' -> '.join(loop)} include one another in a loop ({steps}); "
                        f"move what the lower one needs below it, or reach up through an event or an interface it owns")
    for folder in sorted(table):
        for allowance in sorted(table[folder][1] - {a for f, a in used if f == folder}):
            problems.append(f"{TABLE_FILE}:{rows[folder]}: `{folder}` may include `{allowance}`, but no file of "
                            f"game/{folder}/ does (take it out of the table)")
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
        print(f"check_layers: {len(problems)} problem(s) with the layers", file=sys.stderr)
        return 1
    print("check_layers: every include of game/ follows docs/architecture.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
