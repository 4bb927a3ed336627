#!/usr/bin/env python3
"""The layer check itself: it passes the tree as it is, and fails once a forbidden include, a loop
between folders or an allowance nothing uses is planted in a copy of it; on a small tree of its own,
each kind of edge is allowed or refused as the table says, and loops and unused rows are named.
Usage: check_layers_test.py SOURCE_TREE"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
SCRIPT = os.path.join(SOURCE, "scripts", "check_layers.py")

SMALL_TABLE = """# Architecture
| folder | floor | may also include | why |
|---|---|---|---|
| `core` | ground | | |
| `song` | rooms | | |
| `level` | rooms | `song` `run/game_controller.h` | |
| `run` | top | | |
| `app` | top | `run` | |
"""
# Files that use every allowance of the small table, so a case adds only its own edge.
SMALL_USES = {
    "game/level/uses.cpp": '#include "game/song/notes.h"\n#include "game/run/game_controller.h"\n',
    "game/app/uses.cpp": '#include "game/run/game_controller.h"\n',
}


def small_tree(tmp, table=SMALL_TABLE, uses=SMALL_USES):
    write(tmp, "docs/architecture.md", table)
    for rel, text in uses.items():
        write(tmp, rel, text)


def run_check(root):
    done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
    return done.returncode, done.stderr


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "a", encoding="utf-8") as f:
        f.write(text)


class ShippedTree(unittest.TestCase):
    def test_the_tree_passes(self):
        self.assertEqual(run_check(SOURCE), (0, ""))

    def test_a_forbidden_include_added_to_a_copy_fails_naming_it(self):
        with tempfile.TemporaryDirectory() as tmp:
            for part in ("engine", "game"):
                shutil.copytree(os.path.join(SOURCE, part), os.path.join(tmp, part),
                                ignore=shutil.ignore_patterns("*.o", "build"))
            os.makedirs(os.path.join(tmp, "docs"))
            shutil.copy(os.path.join(SOURCE, "docs", "architecture.md"), os.path.join(tmp, "docs"))
            self.assertEqual(run_check(tmp)[0], 0)
            # The ground floor reaching up into the run.
            write(tmp, "game/core/vocabulary.h", '\n#include "game/run/game_controller.h"\n')
            rc, err = run_check(tmp)
            self.assertEqual(rc, 1)
            self.assertIn("game/core/vocabulary.h:", err)
            self.assertIn("core -> run/game_controller.h is not an allowed dependency", err)

    def copy(self, tmp):
        for part in ("engine", "game"):
            shutil.copytree(os.path.join(SOURCE, part), os.path.join(tmp, part),
                            ignore=shutil.ignore_patterns("*.o", "build"))
        os.makedirs(os.path.join(tmp, "docs"))
        shutil.copy(os.path.join(SOURCE, "docs", "architecture.md"), os.path.join(tmp, "docs"))

    def allow(self, tmp, folder, extra):
        """Adds `extra` to the allowances of `folder`'s row in the copy's table; returns the row's line."""
        path = os.path.join(tmp, "docs", "architecture.md")
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for number, line in enumerate(lines, 1):
            if line.startswith(f"| `{folder}` |"):
                cells = line.split("|")
                cells[3] = f"{cells[3].rstrip()} `{extra}` "
                lines[number - 1] = "|".join(cells)
                break
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        return number

    def test_an_allowance_nothing_uses_fails_naming_its_row(self):
        with tempfile.TemporaryDirectory() as tmp:
            self.copy(tmp)
            line = self.allow(tmp, "audio", "player")
            rc, err = run_check(tmp)
            self.assertEqual(rc, 1)
            self.assertIn(f"docs/architecture.md:{line}: `audio` may include `player`, but no file of game/audio/ does", err)

    def test_a_loop_between_folders_fails_naming_a_file_of_each_step(self):
        with tempfile.TemporaryDirectory() as tmp:
            self.copy(tmp)
            # The painters allowed up into the obstacles, which show the painters' pictures: each
            # include is allowed, the two together are a loop.
            self.allow(tmp, "pictures", "obstacles")
            write(tmp, "game/pictures/coin_painter.cpp", '\n#include "game/obstacles/enemy_tag.h"\n')
            rc, err = run_check(tmp)
            self.assertEqual(rc, 1)
            self.assertIn("the folders obstacles -> pictures -> obstacles include one another in a loop", err)
            self.assertIn("game/pictures/coin_painter.cpp:", err)
            self.assertRegex(err, r"game/obstacles/[a-z_]+\.(h|cpp):\d+ includes game/pictures/")


class SmallTree(unittest.TestCase):
    CASES = [
        # (file, include, allowed)
        ("game/level/a.cpp", "game/core/vocabulary.h", True),      # a lower floor
        ("game/level/a.cpp", "game/level/b.h", True),              # its own folder
        ("game/level/a.cpp", "game/song/notes.h", True),           # a listed room
        ("game/level/a.cpp", "game/run/game_controller.h", True),  # a listed header above
        ("game/level/a.cpp", "game/run/pause_controller.h", False),  # another header of that folder
        ("game/song/a.cpp", "game/level/level_data.h", False),     # a room not listed
        ("game/core/a.h", "game/song/notes.h", False),             # the ground floor looking up
        ("game/run/a.cpp", "game/app/app_setup.h", False),         # same floor, not listed
        ("game/app/a.cpp", "game/run/game_controller.h", True),    # same floor, listed
        ("game/app/a.cpp", "game/shell/scene.h", False),           # a folder with no row
        ("game/shell/a.cpp", "game/core/vocabulary.h", False),     # a file in a folder with no row
        ("engine/world.cpp", "game/core/vocabulary.h", False),     # the engine never includes the game
    ]

    def test_each_kind_of_edge(self):
        for rel, include, allowed in self.CASES:
            with self.subTest(file=rel, include=include), tempfile.TemporaryDirectory() as tmp:
                small_tree(tmp)
                write(tmp, rel, f'// a file\n#include <vector>\n  #include "{include}"\n')
                rc, err = run_check(tmp)
                self.assertEqual(rc, 0 if allowed else 1, err)
                if not allowed:
                    self.assertIn(rel, err)

    def test_the_small_tree_alone_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            small_tree(tmp)
            self.assertEqual(run_check(tmp), (0, ""))

    def test_unused_allowances_name_the_row_and_each_allowance(self):
        cases = [
            # (files left out of the small tree, allowances reported)
            (["game/app/uses.cpp"], ["`app` may include `run`"]),
            (["game/level/uses.cpp"], ["`level` may include `run/game_controller.h`", "`level` may include `song`"]),
        ]
        for left_out, reported in cases:
            with self.subTest(left_out=left_out), tempfile.TemporaryDirectory() as tmp:
                small_tree(tmp, uses={k: v for k, v in SMALL_USES.items() if k not in left_out})
                rc, err = run_check(tmp)
                self.assertEqual(rc, 1, err)
                for text in reported:
                    self.assertIn(text, err)
                self.assertEqual(len(err.strip().splitlines()), len(reported) + 1, err)  # and the summary

    def test_allowed_includes_in_a_loop_fail_once_per_loop(self):
        # Two rooms allowed to include each other, and a third reaching into the loop from outside.
        table = SMALL_TABLE.replace("| `song` | rooms | | |", "| `song` | rooms | `level` | |")
        uses = dict(SMALL_USES)
        uses["game/song/back.cpp"] = '#include "game/level/level_data.h"\n'
        uses["game/song/again.cpp"] = '#include "game/level/other.h"\n'
        with tempfile.TemporaryDirectory() as tmp:
            small_tree(tmp, table, uses)
            rc, err = run_check(tmp)
            self.assertEqual(rc, 1, err)
            self.assertIn("game/: the folders level -> song -> level include one another in a loop "
                          "(game/level/uses.cpp:1 includes game/song/; game/song/again.cpp:1 includes game/level/)", err)
            self.assertEqual(err.count("in a loop"), 1, err)

    def test_a_missing_table_is_an_error_of_its_own(self):
        with tempfile.TemporaryDirectory() as tmp:
            write(tmp, "docs/architecture.md", "# Architecture\nno table here\n")
            rc, err = run_check(tmp)
            self.assertEqual(rc, 2)
            self.assertIn("no allowed-dependency table", err)


if __name__ == "__main__":
    unittest.main()
