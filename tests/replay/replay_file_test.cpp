// The replay file: what is written reads back as it was, and a file changed anywhere, cut short,
// of another format or past its bounds is refused with a reason, never read wrong.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "engine/digest.h"

#include "game/replay/replay.h"
#include "game/replay/replay_packing.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// A small run with an entry of every kind and steps as a window gives them (varying, paused).
Replay SmallReplay() {
  Replay r;
  r.gameVersion = "0.1.0";
  r.song = "Level01";
  r.levelChecksum = "0123456789abcdef";
  r.mode = LEVEL_OBSTACLES::PATTERN;
  r.seed = 18446744073709551615ull;
  r.assist = true;
  r.audioOffsetMs = -40;
  r.ads = "nofill";
  r.practice = ReplayPractice{12.5, 75};
  r.tapFrame = 3;
  // Begun in the middle of a window's session, its clock far on and an odd accumulator.
  r.start = ReplayStart{1600, 900, 83.125 + 1e-9, 91.0 / 3, 83.12, 0.0133, 1, 0.75, 0.1, 0.02, 640.5, 360, true, false, -1, 0.375,
                        "interstitial", "Level02", "A Song", 82.5, 3, -1, true, true};
  r.result = {{"outcome", "cleared"}, {"score", 41}};
  for (int i = 0; i < 40; ++i) {
    const double real = i % 7 == 0 ? 0.0 : 1.0 / 60 + std::sin(i) * 1e-4;
    r.steps.push_back({real, i > 30 ? 0.0 : real * 0.75});
  }
  auto event = [](InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
  };
  InputEvent down = event(InputEvent::Type::PointerDown);
  down.position = {640.25f, 101.5f};
  InputEvent move = event(InputEvent::Type::PointerMove);
  move.position = {1.0f / 3, -2};
  move.pointerId = 1;
  InputEvent key = event(InputEvent::Type::KeyDown);
  key.key = KeyCode::Escape;
  InputEvent keyUp = event(InputEvent::Type::KeyUp);
  keyUp.key = KeyCode::Alpha7;
  InputEvent scroll = event(InputEvent::Type::Scroll);
  scroll.scroll = -1.5f;
  InputEvent pause = event(InputEvent::Type::AppPause);
  pause.paused = true;
  r.events = {{3, down}, {3, move}, {4, event(InputEvent::Type::PointerUp)}, {9, key}, {10, keyUp},
              {11, scroll}, {12, pause}, {40, event(InputEvent::Type::Quit)}};
  r.adAnswers = {{5, "rewarded_available"}, {20, "rewarded"}};
  return r;
}

TEST(ReplayFile, ReadsBackExactlyWhatWasWritten) {
  test::TempDir dir;
  const Replay written = SmallReplay();
  ASSERT_TRUE(WriteReplayFile(dir.path() / "run.glyphreplay", written));
  auto read = ReadReplayFile(dir.path() / "run.glyphreplay");
  ASSERT_TRUE(read) << read.message();
  EXPECT_EQ(read->gameVersion, "0.1.0");
  EXPECT_EQ(read->song, "Level01");
  EXPECT_EQ(read->levelChecksum, written.levelChecksum);
  EXPECT_EQ(read->mode, LEVEL_OBSTACLES::PATTERN);
  EXPECT_EQ(read->seed, written.seed);
  EXPECT_TRUE(read->assist);
  EXPECT_EQ(read->audioOffsetMs, -40);
  EXPECT_EQ(read->ads, "nofill");
  ASSERT_TRUE(read->practice);
  EXPECT_EQ(read->practice->from, 12.5);
  EXPECT_EQ(read->practice->speed, 75);
  EXPECT_EQ(read->tapFrame, 3);
  EXPECT_EQ(read->start, written.start);  // bit for bit
  EXPECT_EQ(read->score(), 41);
  EXPECT_EQ(read->outcome(), "cleared");
  EXPECT_EQ(read->steps, written.steps);  // bit for bit
  EXPECT_EQ(read->adAnswers, written.adAnswers);
  ASSERT_EQ(read->events.size(), written.events.size());
  for (size_t i = 0; i < written.events.size(); ++i) {
    const InputEvent& a = read->events[i].event;
    const InputEvent& b = written.events[i].event;
    EXPECT_EQ(read->events[i].frame, written.events[i].frame);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.position.x, b.position.x);
    EXPECT_EQ(a.position.y, b.position.y);
    EXPECT_EQ(a.pointerId, b.pointerId);
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.scroll, b.scroll);
    EXPECT_EQ(a.paused, b.paused);
  }
}

TEST(ReplayFile, APracticesStretchAndLoopReadBack) {
  test::TempDir dir;
  Replay loop = SmallReplay();
  loop.practice = ReplayPractice{12.5, 90, 20.25, true, 3};
  ASSERT_TRUE(WriteReplayFile(dir.path() / "loop.glyphreplay", loop));
  auto read = ReadReplayFile(dir.path() / "loop.glyphreplay");
  ASSERT_TRUE(read) << read.message();
  ASSERT_TRUE(read->practice);
  EXPECT_EQ(read->practice->to, 20.25);
  EXPECT_TRUE(read->practice->loop);
  EXPECT_EQ(read->practice->passes, 3);
  // A practice with no stretch writes neither: replays of the song's whole length read as before.
  Replay whole = SmallReplay();
  ASSERT_TRUE(WriteReplayFile(dir.path() / "whole.glyphreplay", whole));
  auto wholeRead = ReadReplayFile(dir.path() / "whole.glyphreplay");
  ASSERT_TRUE(wholeRead && wholeRead->practice);
  EXPECT_FALSE(wholeRead->practice->to);
  EXPECT_FALSE(wholeRead->practice->loop);
  EXPECT_EQ(EncodeReplay(whole).find("\"loop\""), std::string::npos);
}

TEST(ReplayFile, AFileChangedInAnyOneByteIsRefused) {
  // Gzip'd as the game writes it and as plain lines (a maintainer's zcat and edit): every byte
  // changed, each in its own copy, is refused with a reason and never crashes. The one change
  // that may pass is one the packing never reads (the unused bits after its last code): the file
  // then reads as exactly the lines written.
  const std::string plain = EncodeReplay(SmallReplay());
  for (const bool packed : {true, false}) {
    const std::string file = packed ? Gzip(plain) : plain;
    for (size_t at = 0; at < file.size(); ++at) {
      for (const uint8_t flip : {0x01, 0x20, 0x80}) {
        std::string changed = file;
        changed[at] = static_cast<char>(changed[at] ^ flip);
        auto read = DecodeReplay(changed);
        if (read && packed) EXPECT_EQ(EncodeReplay(*read), plain) << "byte " << at << " ^ " << int(flip);
        else EXPECT_FALSE(read) << "byte " << at << " ^ " << int(flip) << " of the " << (packed ? "packed" : "plain") << " lines was taken";
        if (!read) EXPECT_FALSE(read.message().empty());
      }
    }
  }
}

// The lines with `from` replaced by `to` in the header, sealed again with their own digest: a file
// an editor changed on purpose, which only the reader's checks can refuse.
std::string Edited(const std::string& lines, const std::string& from, const std::string& to) {
  auto read = DecodeReplay(lines);
  if (!read) return "";
  std::string header = lines.substr(0, lines.find('\n'));
  const size_t at = header.find(from);
  if (at == std::string::npos) return "";
  header.replace(at, from.size(), to);
  const std::string rest = lines.substr(lines.find('\n'));
  const std::string body = header + rest.substr(0, rest.rfind("[\"end\""));
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016" PRIx64, Digest64::Of(body.data(), body.size()));
  return body + "[\"end\",\"" + digest + "\"]\n";
}

TEST(ReplayFile, RefusesWhatIsNoReplayOfThisFormat) {
  const std::string good = EncodeReplay(SmallReplay());
  Replay other = SmallReplay();
  other.format = kReplayFormatVersion + 1;
  Replay late = SmallReplay();
  late.events.push_back({41, {}});  // past the last frame
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;
  };
  const Case cases[] = {
      {"empty", "", "cut short"},
      {"cut at its last line", good.substr(0, good.rfind('\n', good.size() - 2) + 1), "closing line"},
      {"cut in the middle", good.substr(0, good.size() / 2), "cut short"},
      {"another format", EncodeReplay(other), "format " + std::to_string(kReplayFormatVersion + 1) + "; this game plays format " + std::to_string(kReplayFormatVersion) + " only"},
      {"an event past the end", EncodeReplay(late), "past its last"},
      {"a start with no screen", Edited(good, ",\"width\":1600.0", ""), "its start has no width"},
      {"a start on a screen of no size", Edited(good, "\"width\":1600.0", "\"width\":0"), "no window's size"},
      {"a start with a clock gone back", Edited(good, "\"fixed_time\":83.12", "\"fixed_time\":-1"), "clock is out of range"},
      {"not ours", "{\"song\":\"Level01\"}\n[\"end\",\"0\"]\n", "digest"},
      {"a gzip stream cut short", Gzip(good).substr(0, 40), "damaged"},
  };
  for (const Case& c : cases) {
    auto read = DecodeReplay(c.bytes);
    ASSERT_FALSE(read) << c.what;
    EXPECT_NE(read.message().find(c.says), std::string::npos) << c.what << ": " << read.message();
  }
}

TEST(ReplayFile, AGzipBombIsRefusedAtTheReplaysBound) {
  const std::string huge(kMaxReplayBytes + 1024, '[');
  auto read = DecodeReplay(Gzip(huge));
  ASSERT_FALSE(read);
  EXPECT_NE(read.message().find("past the size"), std::string::npos) << read.message();
}

}  // namespace
}  // namespace glyph
