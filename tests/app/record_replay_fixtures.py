#!/usr/bin/env python3
"""Records the replay fixtures of tests/fixtures/replays/ by playing Level01 in the game's window
as a player's hands would: xdotool presses, moves and keys with a hand's pace, timed by the wall
clock from the press that starts the run. Each plan is one run; the game keeps it in its data
folder's replays/, from where it is copied to OUT_DIR/NAME.glyphreplay. Run it under a private X
server (xvfb-run -a) with a build of the game whose levels are the ones the fixtures guard.

usage: record_replay_fixtures.py GLYPHRUN OUT_DIR
"""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import window_path_test as w  # noqa: E402

LEVEL = os.path.join(HERE, "..", "..", "content", "Resources", "Levels", "Divevidav.txt")
# The dots' strokes by shape number (the game's shape table, in stored order).
STROKES = ["12357", "74123", "258", "153", "456", "32159", "14789", "36987", "753", "1235789", "25874",
           "7412369", "1595357", "25896", "3214789", "7415963", "65412", "1478963"]
COIN = 18


def gates():
    """The level's gates in the order the figure meets them: (song seconds, shape)."""
    with open(LEVEL) as f:
        entries = json.load(f)["Obstacles"]
    return sorted((e["note_data"]["timeAppear"], e["Obstacle"]) for e in entries if not e["skip"] and e["Obstacle"] != COIN)


def by_mouse(stroke, hand):
    """A stroke drawn with the mouse: pressed on the first dot, dragged dot to dot in small uneven
    steps, let go on the last."""
    x, y = w.DOTS[int(stroke[0])]
    w.xdotool("mousemove", str(x + hand.randint(-6, 6)), str(y + hand.randint(-6, 6)))
    w.xdotool("mousedown", "1")
    for dot in stroke[1:]:
        tx, ty = w.DOTS[int(dot)]
        steps = hand.randint(3, 6)
        for step in range(1, steps + 1):
            w.xdotool("mousemove", str(x + (tx - x) * step // steps + hand.randint(-4, 4)),
                      str(y + (ty - y) * step // steps + hand.randint(-4, 4)))
            time.sleep(hand.uniform(0.01, 0.035))
        x, y = tx, ty
    time.sleep(hand.uniform(0.02, 0.08))
    w.xdotool("mouseup", "1")


def by_keys(stroke, hand):
    """A stroke drawn with the dots' keys: held one after another, let go together."""
    for dot in stroke:
        w.xdotool("keydown", dot)
        time.sleep(hand.uniform(0.04, 0.12))
    w.xdotool("keyup", *list(stroke))


def wrong(shape):
    return (shape + 5) % len(STROKES)


def play(glyphrun, work, name, plan, seed):
    """Plays Level01 by `plan` (for each gate in order: "mouse", "keys", "wrong" or None, the run
    left alone after the plan ends); returns the run's trace line and the kept replay."""
    data = os.path.join(work, name)
    shutil.rmtree(data, ignore_errors=True)
    hand = random.Random(seed)
    game = w.Game(glyphrun, work, ["--song", "Level01", "--no-prepare-music"], data=data)
    game.wait_for(w.scene("Level1"), 120)
    time.sleep(1.5)
    game.click(w.ON_THE_ROAD)
    tapped = time.monotonic()
    for (at, shape), how in zip(gates(), plan):
        # A player draws a gate's shape a little over a second before the figure meets it.
        due = tapped + at - 1.3 + hand.uniform(-0.25, 0.25)
        time.sleep(max(0.0, due - time.monotonic()))
        if how == "mouse":
            by_mouse(STROKES[shape], hand)
        elif how == "keys":
            w.xdotool("mousemove", "640", "200")
            by_keys(STROKES[shape], hand)
        elif how == "wrong":
            by_mouse(STROKES[wrong(shape)], hand)
    ended = game.wait_for(lambda line: "outcome" in line, 240)
    line = game.lines()[ended]
    time.sleep(1)
    game.close()
    folder = os.path.join(data, "replays")
    kept = sorted(f for f in os.listdir(folder) if f.endswith(".glyphreplay"))
    return line, os.path.join(folder, kept[-1])


PLANS = {
    # Eight gates drawn with the mouse, then none: the lives go one by one.
    "hand_mouse_eight": (["mouse"] * 8, 11),
    # Keys for four gates, a wrong shape, keys again for two, then none.
    "hand_keys_and_a_mistake": (["keys"] * 4 + ["wrong"] + ["keys"] * 2, 12),
    # Mouse and keys by turns with two wrong shapes among them, then none.
    "hand_mixed": (["mouse", "keys", "wrong", "mouse", "keys", "mouse", "wrong", "keys", "mouse"], 13),
}


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    glyphrun, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="glyphrun-fixtures-")
    for name, (plan, seed) in PLANS.items():
        line, replay = play(glyphrun, work, name, plan, seed)
        shutil.copy(replay, os.path.join(out, name + ".glyphreplay"))
        print(name, json.dumps(line))


if __name__ == "__main__":
    main()
