#!/usr/bin/env python3
"""The layer check itself: it passes the tree as it is, and fails once a forbidden include is added
to a copy of it; on a small tree of its own, each kind of edge is allowed or refused as the table says.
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
                write(tmp, "docs/architecture.md", SMALL_TABLE)
                write(tmp, rel, f'// a file\n#include <vector>\n  #include "{include}"\n')
                rc, err = run_check(tmp)
                self.assertEqual(rc, 0 if allowed else 1, err)
                if not allowed:
                    self.assertIn(rel, err)

    def test_a_missing_table_is_an_error_of_its_own(self):
        with tempfile.TemporaryDirectory() as tmp:
            write(tmp, "docs/architecture.md", "# Architecture\nno table here\n")
            rc, err = run_check(tmp)
            self.assertEqual(rc, 2)
            self.assertIn("no allowed-dependency table", err)


if __name__ == "__main__":
    unittest.main()
