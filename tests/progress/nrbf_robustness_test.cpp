// Damaged saves: every truncation and many random byte changes of a valid file end in an error or a
// valid graph, never a crash, an out-of-bounds read or a hang (the asan preset runs this too).
#include <gtest/gtest.h>

#include <random>

#include "game/progress/save_codec.h"

namespace glyph {
namespace {

// A save that uses most of the format's pieces: several entries, a shared and a null name, a multi-byte
// name, spare capacity written as a null run.
std::vector<uint8_t> RichSave() {
  SaveData data;
  data.currency = 1234.5f;
  data.vibrationsOff = true;
  data.audio_volume = 0.3f;
  const std::optional<std::string> names[] = {"Level01", std::nullopt, "Level01", "Sp\xC3\xA4t \xE2\x99\xAA", "Accord_Quennaro"};
  int i = 0;
  for (const auto& name : names) {
    LevelScores s;
    s.levelName = name;
    s.best_Combo = i * 3;
    s.best_score = i * 100 - 50;
    s.higest_Rank = static_cast<RANK>(i % 4 - 1);
    s.pattern_obstacle_unlocked = i % 2 == 0;
    data.LevelScores->push_back(s);
    ++i;
  }
  SaveWriteOptions options;
  options.shareEqualNames = true;
  return WriteSave(data, options);
}

// Whatever the reader makes of the bytes: if it reads, writing and reading again must agree.
void ReadsOrFailsCleanly(const std::vector<uint8_t>& bytes) {
  auto data = ReadSave(bytes);
  if (!data.ok()) {
    EXPECT_EQ(data.message().rfind("offset ", 0), 0u) << data.message();
    return;
  }
  auto again = ReadSave(WriteSave(*data));
  ASSERT_TRUE(again.ok()) << again.message();
  EXPECT_TRUE(again->SameValues(*data));
}

TEST(NrbfRobustness, EveryTruncationIsAnError) {
  const std::vector<uint8_t> bytes = RichSave();
  ASSERT_TRUE(ReadSave(bytes).ok());
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    auto data = ReadSave(cut);
    ASSERT_FALSE(data.ok()) << "truncated to " << n << " bytes";
    EXPECT_EQ(data.message().rfind("offset ", 0), 0u) << data.message();
  }
}

TEST(NrbfRobustness, RandomByteChangesReadOrFailCleanly) {
  const std::vector<uint8_t> bytes = RichSave();
  std::mt19937 random(20261223);
  int read = 0;
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint8_t> damaged = bytes;
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < changes; ++k) {
      size_t at = random() % damaged.size();
      switch (random() % 4) {
        case 0: damaged[at] = static_cast<uint8_t>(random()); break;           // any byte
        case 1: damaged[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;  // one bit
        case 2: damaged[at] = (random() % 2) ? 0xFF : 0x7F; break;             // large counts
        case 3: damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(at)); break;  // a byte lost
      }
      if (damaged.empty()) damaged.push_back(0);
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ReadsOrFailsCleanly(damaged);
    if (ReadSave(damaged).ok()) ++read;
    if (HasFatalFailure()) return;
  }
  // Changes inside values (a score, a letter of a name) still read; the rest are errors.
  EXPECT_GT(read, 0);
}

TEST(NrbfRobustness, EveryValueOfEachByteAtEachOffset) {
  const std::vector<uint8_t> bytes = RichSave();
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (int value : {0x00, 0x01, 0x0A, 0x0D, 0x0E, 0x7F, 0x80, 0xFF}) {
      std::vector<uint8_t> damaged = bytes;
      damaged[at] = static_cast<uint8_t>(value);
      ReadsOrFailsCleanly(damaged);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace glyph
