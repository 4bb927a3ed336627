// A save brought in from elsewhere replaces the player's own only when the game's reader takes it;
// anything else says why and leaves the old save byte for byte as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/files.h"
#include "game/progress/save_codec.h"
#include "game/progress/save_import.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// Saves built by SaveWith are encoded with WriteSave and handed to ImportSave along with a target
// path; the tests then read that path back and compare raw bytes. An accepted import must store
// exactly the incoming bytes, and a refused one must return its reason and leave the file's old
// bytes. Each test, and each refused case, works in its own TempDir, so no save carries over from
// one to the next.
SaveData SaveWith(float coins, const std::string& song) {
  SaveData data;
  data.currency = coins;
  LevelScores scores;
  scores.levelName = song;
  scores.best_score = 40;
  data.LevelScores->push_back(scores);
  return data;
}

// Dereferences the read's result unchecked, so the file must exist: call it only after a write or
// an import was asserted to succeed.
std::vector<uint8_t> Bytes(const std::filesystem::path& path) { return *ReadFileBytes(path); }

TEST(SaveImport, AcceptedSaveIsWrittenByteForByte) {
  test::TempDir dir;
  const auto path = dir / "glyphrun.save";
  ASSERT_TRUE(WriteSaveFile(path, SaveWith(15, "Level01")).ok());
  // The library name differs from WriteSave's default, so an import that decoded the save and
  // encoded it again with the default name would fail the byte comparison.
  const std::vector<uint8_t> incoming = WriteSave(SaveWith(300, "Orsolina_Drift"), "Another, Version=1.2.3.4");
  ASSERT_TRUE(ImportSave(incoming, path).ok());
  EXPECT_EQ(Bytes(path), incoming);
  auto loaded = LoadSaveFile(path);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  EXPECT_EQ(loaded->currency, 300);
}

TEST(SaveImport, AcceptedSaveWhereNoneWasYet) {
  test::TempDir dir;
  const auto path = dir / "glyphrun.save";
  const std::vector<uint8_t> incoming = WriteSave(SaveWith(7, "Level01"));
  ASSERT_TRUE(ImportSave(incoming, path).ok());
  EXPECT_EQ(Bytes(path), incoming);
}

TEST(SaveImport, RefusedFilesLeaveTheSaveAsItWas) {
  const std::vector<uint8_t> good = WriteSave(SaveWith(300, "Orsolina_Drift"));
  std::vector<uint8_t> cut(good.begin(), good.begin() + good.size() / 2);
  std::vector<uint8_t> bent = good;
  bent[0] ^= 0xff;  // the stream's first record is no header
  const std::string text = "{\"currency\": 9999}";
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* says;
  };
  // One byte over kLargestImportedSave is the smallest size the limit must refuse. The expected
  // text matters here, since it shows that the size was the reason given and not the content.
  const std::vector<Case> cases = {
      {"empty", {}, "the file is empty"},
      {"too large", std::vector<uint8_t>(kLargestImportedSave + 1, 0), "larger than 4 MiB"},
      {"text", std::vector<uint8_t>(text.begin(), text.end()), "not a Glyph Runner save"},
      {"cut in the middle", cut, "not a Glyph Runner save"},
      {"a bent first record", bent, "not a Glyph Runner save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto path = dir / "glyphrun.save";
    ASSERT_TRUE(WriteSaveFile(path, SaveWith(15, "Level01")).ok());
    const std::vector<uint8_t> before = Bytes(path);
    Status st = ImportSave(c.bytes, path);
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.message().find(c.says), std::string::npos) << st.message();
    EXPECT_NE(st.message().find("your progress was not replaced"), std::string::npos) << st.message();
    EXPECT_EQ(Bytes(path), before);
  }
}

TEST(SaveImport, RefusedWriteSaysWhyAndKeepsNothingHalfWritten) {
  test::TempDir dir;
  {
    // A plain file stands where the path needs a folder, which stops the write whatever the user's
    // permissions. The inner scope closes the stream before ImportSave runs.
    std::ofstream blocker(dir / "not-a-folder");
    blocker << "x";
  }
  const auto path = dir / "not-a-folder" / "glyphrun.save";
  Status st = ImportSave(WriteSave(SaveWith(3, "Level01")), path);
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.message().find("could not be written"), std::string::npos) << st.message();
}

}  // namespace
}  // namespace glyph
