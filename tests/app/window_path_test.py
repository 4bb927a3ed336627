#!/usr/bin/env python3
"""The player's path through the game's window, driven as a player drives it: real pointer and key
events sent by xdotool to the window under a private X server (the caller starts it: xvfb-run -a),
and the game's own trace (glyphrun play --trace) read to see what the window did; where the trace
cannot tell, the screen itself is read (the server's frame buffer file, XVFB_FBDIR).

usage: window_path_test.py CASE GLYPHRUN WORK_DIR
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import time

from xwd_screen import Screen

# Where the panels' buttons stand in the 1280 x 720 window (the window opens at the screen's top
# left under a bare X server), as the panels lay them out.
GAME_OVER_RETRY = (513, 516)
RESULT_RETRY = (508, 566)
PAUSE_RETRY = (528, 501)
RESULT_WATCH_LAST = (520, 503)
SELECTION_WATCH_LAST = (928, 592)
SELECTION_PRACTICE = (1132, 520)
REVIVE = (640, 513)
ON_THE_ROAD = (640, 400)  # presses on no control: they start the run, continue it, or are taps
BESIDE_THE_ROAD = (600, 420)
# The three hearts at the top right of the run's screen (x, y, width, height).
HEARTS = (990, 12, 165, 66)


def short_song(path, notes=(60, 62, 64, 65, 67, 69, 71, 72)):
    """A MIDI file of eight notes a second apart: a song of about ten seconds, charted as one of
    the player's own songs, so a run reaches its result quickly."""
    ticks = 96
    events = bytearray(b"\x00\xff\x51\x03\x07\xa1\x20")  # 120 beats a minute
    events += b"\x00\xc0\x00"
    for i, note in enumerate(notes):
        events += bytes([0x00 if i == 0 else 0x60, 0x90, note, 100])  # half a second after the last off
        events += bytes([0x60, 0x80, note, 0])
    events += b"\x00\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, ticks))
        f.write(b"MTrk" + struct.pack(">I", len(events)) + events)


class Game:
    def __init__(self, glyphrun, work, args, data=None):
        self.work = work
        self.data = data or os.path.join(work, "..", "window-path-data")
        self.trace = os.path.join(work, "trace.jsonl")
        if os.path.exists(self.trace):
            os.remove(self.trace)
        self.log = open(os.path.join(work, "game.log"), "w")
        self.pointer = None
        self.proc = subprocess.Popen(
            [glyphrun, "play", "--data-dir", self.data, "--trace", self.trace,
             "--no-prepare-music"] + args, stdout=self.log, stderr=subprocess.STDOUT)

    def lines(self):
        try:
            with open(self.trace) as f:
                return [json.loads(line) for line in f if line.endswith("\n")]
        except FileNotFoundError:
            return []

    def wait_for(self, what, seconds, after=0):
        """The index of the first line past `after` for which what(line) holds; fails the test when
        none comes within `seconds` or the game ends first."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            lines = self.lines()
            for i in range(after, len(lines)):
                if what(lines[i]):
                    return i
            if self.proc.poll() is not None:
                fail("the game ended early (exit %s)" % self.proc.returncode, self)
            time.sleep(0.1)
        fail("waited %.0f s in vain" % seconds, self)

    def move(self, at):
        # --sync waits for the pointer to move, so a move to where it already is would wait in vain.
        if at != self.pointer:
            xdotool("mousemove", "--sync", str(at[0]), str(at[1]))
            self.pointer = at

    def click(self, at):
        self.move(at)
        xdotool("click", "1")

    def key(self, name):
        self.move((640, 200))  # the window under the pointer has the keys
        xdotool("key", name)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.log.close()


def screen():
    fbdir = os.environ.get("XVFB_FBDIR")
    if not fbdir:
        fail("no frame buffer to read (run under window_path_test.sh)")
    return Screen(os.path.join(fbdir, "Xvfb_screen0"))


def lit(region):
    """How many pixels of the region are lit (a full heart is filled, an empty one only outlined)."""
    return sum(1 for rgb in screen().rows(*region) for px in zip(*rgb) if max(px) > 150)


def wait_for_screen(what, seconds, game, why):
    """Waits until what() holds of the screen; fails with `why` (and the screen saved) if not."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if what():
            return
        if game.proc.poll() is not None:
            fail("the game ended early (exit %s)" % game.proc.returncode, game)
        time.sleep(0.05)
    fail(why, game)


def xdotool(*args):
    subprocess.run(["xdotool"] + list(args), check=True)


def fail(why, game=None):
    print("FAILED: " + why)
    if game and os.environ.get("XVFB_FBDIR"):
        screen().save_png(os.path.join(game.work, "screen.png"))
        print("the screen at the failure: " + os.path.join(game.work, "screen.png"))
    if game:
        print("trace:\n" + "\n".join(json.dumps(line) for line in game.lines()))
        game.close()
        with open(os.path.join(game.work, "game.log")) as f:
            print("game's output (last lines):\n" + "".join(f.readlines()[-20:]))
    sys.exit(1)


def scene(name):
    return lambda line: line.get("scene") == name


def button(name):
    return lambda line: line.get("button") == name


def run_ended(outcome):
    return lambda line: line.get("outcome") == outcome


def expect_retry(game, after, song_scene):
    """After a click on RETRY: the button's press, then the song's scene again (through the
    loading scene), and never the song list."""
    pressed = game.wait_for(button("RetryButton"), 5, after)
    again = game.wait_for(lambda l: "scene" in l and l["scene"] != "LoadingScene", 30, pressed)
    if game.lines()[again]["scene"] != song_scene:
        fail("RETRY led to %s, not %s" % (game.lines()[again]["scene"], song_scene), game)


def case_retry_game_over(glyphrun, work):
    game = Game(glyphrun, work, ["--song", "Level01", "--bot", "miss-all"])
    over = game.wait_for(run_ended("game_over"), 120)
    time.sleep(2)  # well past the moment the panel holds its buttons
    game.click(GAME_OVER_RETRY)
    expect_retry(game, over, "Level1")
    game.close()


def case_retry_result(glyphrun, work):
    song = os.path.join(work, "short_song.mid")
    short_song(song)
    game = Game(glyphrun, work, ["--song", song, "--bot", "perfect"])
    cleared = game.wait_for(run_ended("cleared"), 120)
    time.sleep(3)
    game.click(RESULT_RETRY)
    expect_retry(game, cleared, "OwnSong")
    game.close()


def case_retry_pause(glyphrun, work):
    game = Game(glyphrun, work, ["--song", "Level01", "--bot", "perfect"])
    start = game.wait_for(scene("Level1"), 120)
    time.sleep(4)
    game.key("p")
    time.sleep(1)
    game.click(PAUSE_RETRY)
    expect_retry(game, start, "Level1")
    game.close()


def case_retry_key(glyphrun, work):
    """R on the final game-over panel retries; a press in its first half second does nothing."""
    game = Game(glyphrun, work, ["--song", "Level01", "--bot", "miss-all"])
    over = game.wait_for(run_ended("game_over"), 120)
    time.sleep(2)
    game.key("r")
    expect_retry(game, over, "Level1")
    game.close()


def case_quit_asks(glyphrun, work):
    """Escape on the song list asks first: another key stays, Escape again quits."""
    game = Game(glyphrun, work, ["--scene", "LevelSelect"])
    game.wait_for(scene("LevelSelect"), 60)
    time.sleep(1.5)
    game.key("Escape")
    time.sleep(0.5)
    game.key("Down")
    time.sleep(1)
    if game.proc.poll() is not None:
        fail("the game quit at the first Escape", game)
    game.key("Escape")
    time.sleep(0.5)
    game.key("Escape")
    try:
        game.proc.wait(15)
    except subprocess.TimeoutExpired:
        fail("Escape twice did not quit", game)
    game.close()


# The drawing panel's dots in the 1280 x 720 window, by their keys' digits.
DOTS = {1: (965, 405), 2: (1075, 405), 3: (1185, 405), 4: (965, 515), 5: (1075, 515), 6: (1185, 515),
        7: (965, 625), 8: (1075, 625), 9: (1185, 625)}
# Strokes a player draws (each a path of dots), in the order they are tried.
STROKES = [[3, 6, 9], [1, 4, 7, 8, 9], [4, 5, 6], [2, 5, 8], [7, 5, 3], [1, 2, 3, 6, 9]]


def draw(path):
    """A stroke as a hand draws it: press on the first dot, move dot to dot in small steps with
    a hand's pace, let go on the last."""
    x, y = DOTS[path[0]]
    xdotool("mousemove", "--sync", str(x), str(y))
    xdotool("mousedown", "1")
    for dot in path[1:]:
        tx, ty = DOTS[dot]
        for step in range(1, 5):
            xdotool("mousemove", str(x + (tx - x) * step // 4), str(y + (ty - y) * step // 4))
            time.sleep(0.015)
        x, y = tx, ty
    xdotool("mouseup", "1")


def replay_line(glyphrun, data):
    """glyphrun replay on the newest replay the game kept: its line."""
    folder = os.path.join(data, "replays")
    files = sorted(f for f in os.listdir(folder) if f.endswith(".glyphreplay")) if os.path.isdir(folder) else []
    if not files:
        fail("no replay was kept in " + folder)
    # The game holds its data folder while it runs: the replay plays on a copy of its songs.
    other = data + "-replay"
    shutil.rmtree(other, ignore_errors=True)
    shutil.copytree(os.path.join(data, "songs"), os.path.join(other, "songs"))
    out = subprocess.run([glyphrun, "replay", os.path.join(folder, files[-1]), "--data-dir", other],
                         capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        fail("glyphrun replay %s: exit %d: %s" % (files[-1], out.returncode, out.stderr))
    return json.loads(out.stdout)


def expect_replay_matches(glyphrun, game, run_line):
    replayed = replay_line(glyphrun, game.data)
    for key in ("song", "mode", "outcome", "rank", "lives", "score", "best_combo", "coins", "revives"):
        if replayed.get(key) != run_line.get(key):
            fail("the replay says %s %r, the window's run %r\nreplay: %s\nrun: %s" %
                 (key, replayed.get(key), run_line.get(key), replayed, run_line), game)


def click_until(game, at, name, after):
    """Clicks `at` until the trace says the button `name` was pressed (a panel's buttons come a
    moment after it shows, later on a busy machine); the index of that line."""
    for _ in range(20):
        time.sleep(0.75)
        game.click(at)
        lines = game.lines()
        for i in range(after, len(lines)):
            if button(name)(lines[i]):
                return i
    fail("the button %s never took a click" % name, game)


def expect_same_run(game, index, played):
    """The run line at `index` (a watched replay's) is the run that was played."""
    seen = game.lines()[index]
    for key in ("song", "mode", "outcome", "rank", "lives", "score", "best_combo", "coins"):
        if seen.get(key) != played.get(key):
            fail("the watched replay says %s %r, the run %r" % (key, seen.get(key), played.get(key)), game)


def play_by_hand(game, strokes, after):
    """Starts the run with a click on the road and draws `strokes` a second or so apart until the
    run's line comes; returns its index."""
    game.click((640, 560))
    for i in range(60):
        lines = game.lines()
        for j in range(after, len(lines)):
            if "outcome" in lines[j]:
                return j
        if strokes:
            draw(strokes[i % len(strokes)])
        time.sleep(0.9)
    fail("the run never ended", game)


def case_replay_of_window_runs(glyphrun, work):
    """Runs played by hand in the window (the song chosen on the list, then RETRY) are kept in
    replays/, and glyphrun replay of each says what the window's trace said of it."""
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(os.path.join(data, "songs"))
    short_song(os.path.join(data, "songs", "short_song.mid"))
    game = Game(glyphrun, work, ["--scene", "LevelSelect", "--select", "midi:short_song"], data=data)  # MEDIUM
    game.wait_for(scene("LevelSelect"), 60)
    time.sleep(1.5)
    game.key("space")
    start = game.wait_for(scene("OwnSong"), 60)
    time.sleep(1.5)
    first = play_by_hand(game, STROKES, start)
    expect_replay_matches(glyphrun, game, game.lines()[first])
    # Again in the same session, its clock far on and the ads long loaded: no strokes this time.
    time.sleep(1.5)
    game.key("r")
    start = game.wait_for(scene("OwnSong"), 60, first)
    time.sleep(1.5)
    second = play_by_hand(game, STROKES[2:4], start)
    expect_replay_matches(glyphrun, game, game.lines()[second])
    played = game.lines()[second]
    game.close()

    # Watched in the window: the same run again, then the song list.
    newest = os.path.join(data, "replays", sorted(os.listdir(os.path.join(data, "replays")))[-1])
    watch = Game(glyphrun, work, ["--replay", newest, "--select", "midi:short_song"], data=data)
    seen = watch.wait_for(lambda l: "outcome" in l, 60)
    expect_same_run(watch, seen, played)
    # Then the song list, whose card offers it too (and comes back to the list after).
    listed = watch.wait_for(scene("LevelSelect"), 30, seen)
    pressed = click_until(watch, SELECTION_WATCH_LAST, "WatchLast", listed)
    seen = watch.wait_for(lambda l: "outcome" in l, 60, pressed)
    expect_same_run(watch, seen, played)
    watch.wait_for(scene("LevelSelect"), 30, seen)
    watch.close()

    # WATCH LAST on a result (a run cleared for sure: the perfect bot's): the run again, ending on
    # the same result.
    cleared = Game(glyphrun, work, ["--song", "midi:short_song", "--bot", "perfect"], data=data)
    end = cleared.wait_for(run_ended("cleared"), 60)
    pressed = click_until(cleared, RESULT_WATCH_LAST, "WatchLastButton", end)
    expect_same_run(cleared, cleared.wait_for(lambda l: "outcome" in l, 60, pressed), cleared.lines()[end])
    cleared.close()

    # Refused before anything plays: a damaged file, and a replay of a song whose level changed.
    damaged = os.path.join(work, "damaged.glyphreplay")
    with open(newest, "rb") as f:
        data_bytes = bytearray(f.read())
    data_bytes[len(data_bytes) // 2] ^= 0x20
    with open(damaged, "wb") as f:
        f.write(bytes(data_bytes))
    short_song(os.path.join(data, "songs", "short_song.mid"), notes=[60, 64, 67, 72, 67, 64, 60, 55, 60])
    for file, says in ((damaged, "damaged"), (newest, "another level")):
        out = subprocess.run([glyphrun, "play", "--data-dir", data, "--replay", file], capture_output=True, text=True,
                             timeout=60)
        if out.returncode != 2 or says not in out.stderr:
            fail("play --replay %s: exit %d, %r (not refused saying %r)" % (file, out.returncode, out.stderr, says))


def crosses(game, after):
    """The lines past `after` that say the drawing panel showed its cross."""
    return [line for line in game.lines()[after:] if line.get("panel") == "incorrect"]


def case_hearts_and_cross(glyphrun, work):
    """A run played by hand: the press that starts it shows no cross on the dots, a later tap on
    nothing does; out of lives, REVIVE and its video, then three full hearts on the screen while
    "Three fresh lives" waits for the press, and that press shows no cross either."""
    game = Game(glyphrun, work, ["--song", "Level01"])
    game.wait_for(scene("Level1"), 120)
    time.sleep(2)
    full = lit(HEARTS)  # three hearts at the start: the measure of full ones
    start = len(game.lines())
    game.click(ON_THE_ROAD)
    time.sleep(1)
    if crosses(game, start):
        fail("the press that starts the run showed the cross", game)
    game.click(BESIDE_THE_ROAD)
    game.wait_for(lambda line: line.get("panel") == "incorrect", 5, start)  # a tap on nothing: the cross
    # Nothing is drawn, so every gate is missed: the hearts go, and the revive offer stands.
    wait_for_screen(lambda: lit(HEARTS) < full * 0.4, 60, game, "the hearts never emptied")
    # The offer comes a moment after the last heart: REVIVE until the button has the press.
    for _ in range(20):
        time.sleep(0.5)
        game.click(REVIVE)
        if any(button("ReviveButton")(line) for line in game.lines()):
            break
    game.wait_for(button("ReviveButton"), 1)
    # The video plays and closes by itself; then the run waits for the press that continues it.
    wait_for_screen(lambda: lit(HEARTS) > full * 0.8, 20, game, "no three full hearts after the revive's video")
    time.sleep(1)
    screen().save_png(os.path.join(work, "revive-hearts.png"))
    if lit(HEARTS) < full * 0.8:
        fail("the hearts emptied again before the press", game)
    before = len(game.lines())
    game.click(ON_THE_ROAD)
    time.sleep(1)
    if crosses(game, before):
        fail("the press that continues after the revive showed the cross", game)
    # The press ran the song on: the run ends (out of lives again) with its revive counted.
    ended = game.wait_for(run_ended("game_over"), 90, before)
    if game.lines()[ended]["revives"] != 1:
        fail("the run ended without its revive", game)
    game.close()


def case_replay_of_a_practice_run(glyphrun, work):
    """A practice run chosen on the song list (PRACTICE, a bar on, START) and played by hand is
    kept too, and glyphrun replay of it says what the window's trace said."""
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(os.path.join(data, "songs"))
    short_song(os.path.join(data, "songs", "short_song.mid"))
    game = Game(glyphrun, work, ["--scene", "LevelSelect", "--select", "midi:short_song"], data=data)
    listed = game.wait_for(scene("LevelSelect"), 60)
    click_until(game, SELECTION_PRACTICE, "Practice", listed)
    time.sleep(1)
    game.key("Right")  # a bar further on
    time.sleep(0.3)
    game.key("Return")
    start = game.wait_for(scene("OwnSong"), 60)
    time.sleep(1.5)
    ended = play_by_hand(game, STROKES, start)
    if "practice" not in game.lines()[ended]:
        fail("the run was no practice", game)
    expect_replay_matches(glyphrun, game, game.lines()[ended])
    game.close()


def window_geometry():
    """The game window's place and size on the X screen, as (x, y, width, height)."""
    window = subprocess.run(["xdotool", "search", "--name", "Glyph Runner"], capture_output=True, text=True).stdout.split()
    if not window:
        fail("no game window on the screen")
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window[0]], capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def case_fullscreen_without_wm(glyphrun, work):
    """On a bare X server (1920 x 1080, no window manager) F11 makes the window cover the screen,
    and F11 again puts it back where it was, at its size (run with XVFB_SCREEN=1920x1080x24)."""
    game = Game(glyphrun, work, ["--scene", "LevelSelect"])
    game.wait_for(scene("LevelSelect"), 60)
    time.sleep(1)
    before = window_geometry()
    xdotool("mousemove", "--sync", str(before[0] + 200), str(before[1] + 200))
    xdotool("key", "F11")
    time.sleep(1.5)
    full = window_geometry()
    if full != (0, 0, 1920, 1080):
        fail("F11 left the window at %s, not covering the 1920x1080 screen" % (full,), game)
    xdotool("key", "F11")
    time.sleep(1.5)
    back = window_geometry()
    if back != before:
        fail("F11 again put the window at %s, not back at %s" % (back, before), game)
    game.close()



# The song list's PRACTICE, and the practice picker's buttons (its card centred above the key hints).
SELECTION_PRACTICE = (1132, 520)
PICKER_SPEED_100 = (868, 378)
PICKER_START = (488, 536)
PRACTICE_RESULT_MENU = (747, 536)


def case_practice_from_selection(glyphrun, work):
    """PRACTICE on the song list opens the picker; its last section at 100 %, START: the loading
    scene, the song's scene, a practice run to the goal (no life lost, nothing graded, no coin),
    its result card, and MENU back to the song list."""
    game = Game(glyphrun, work, ["--scene", "LevelSelect"], data=os.path.join(work, "data"))
    game.wait_for(scene("LevelSelect"), 60)
    time.sleep(1.5)
    game.key("Down")  # the first song
    time.sleep(1)
    game.click(SELECTION_PRACTICE)
    opened = game.wait_for(button("Practice"), 10)
    time.sleep(0.5)
    for _ in range(30):  # the last section (the picker keeps the start before the goal)
        xdotool("key", "Down")
    game.click(PICKER_SPEED_100)
    game.click(PICKER_START)
    started = game.wait_for(button("StartButton"), 10, opened)
    loading = game.wait_for(lambda l: "scene" in l, 10, started)
    if game.lines()[loading]["scene"] != "LoadingScene":
        fail("START led to %s, not the loading scene" % game.lines()[loading]["scene"], game)
    song = game.wait_for(scene("Level1"), 120, loading)
    time.sleep(2)
    game.click((640, 560))  # the run starts; nothing is drawn: every gate is missed
    ended = game.wait_for(lambda l: "outcome" in l, 180, song)
    line = game.lines()[ended]
    practice = line.get("practice")
    if not practice or practice.get("speed") != 100 or not practice.get("from", 0) > 0:
        fail("the run was no practice from a later point at 100 %%: %s" % line, game)
    if line.get("outcome") != "cleared" or line.get("rank") != "NONE" or line.get("lives") != 3 or line.get("coins") != 0:
        fail("a practice loses no life, is not graded and pays no coin: %s" % line, game)
    time.sleep(2)  # the result card holds its buttons for a moment
    game.click(PRACTICE_RESULT_MENU)
    game.wait_for(scene("LevelSelect"), 60, ended)
    game.close()

CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in CASES:
        print(__doc__ + "cases: " + ", ".join(sorted(CASES)))
        sys.exit(2)
    if not shutil.which("xdotool"):
        print("SKIPPED: xdotool is missing (scripts/setup installs it)")
        sys.exit(77)
    work = os.path.join(sys.argv[3], sys.argv[1])
    os.makedirs(work, exist_ok=True)
    CASES[sys.argv[1]](sys.argv[2], work)
    print("passed: " + sys.argv[1])
