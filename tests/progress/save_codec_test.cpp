// The save codec: saves the standard serialiser wrote read back with every value, our writer's layout,
// the list bookkeeping, the library name setting, file access and the records' improvement rule.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "tests/support/level_scores.h"
#include "engine/files.h"
#include "game/progress/save_codec.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// Checks the codec in both directions: fixture bytes are decoded and compared with expected
// values, and values are encoded and compared with the same fixtures. Where there is no fixture, a
// round trip through WriteSave and ReadSave is compared with SameValues. The list's capacity,
// version and size travel with the data in LevelScoresStorage, and they decide how the list is
// written next time. The last tests cover the file functions and the improvement rule of a single
// record. A fixture that can't be read marks the test as failed and yields no bytes.
std::vector<uint8_t> Fixture(const std::string& name) {
  auto bytes = ReadFileBytes(std::string(GLYPH_PROGRESS_FIXTURES) + "/" + name);
  EXPECT_TRUE(bytes.ok()) << name;
  return bytes.ok() ? *bytes : std::vector<uint8_t>{};
}

using test::Entry;

// The order of the songs matters, since this data is also compared byte for byte with a fixture.
// The list storage is left untouched, so the writer works it out as for a list filled one entry at
// a time.
SaveData FirstStart() {
  SaveData data;
  for (const char* key : {"Level01", "Vidodi_Quennaro", "Accord_Quennaro"}) {
    data.LevelScores->push_back(Entry(key, 0, 0, RANK::NONE, false));
  }
  return data;
}

TEST(SaveCodec, ReadsTheFirstStartSaveOfTheStandardSerialiser) {
  std::string library;
  auto data = ReadSave(Fixture("first_start.bin"), &library);
  ASSERT_TRUE(data.ok()) << data.message();
  EXPECT_TRUE(data->SameValues(FirstStart()));
  EXPECT_EQ(library, kDefaultSaveLibraryName);
  // The order is capacity, version, size. Three additions to a new list give a first capacity of
  // 4, a counter of 3 and 3 entries, which leaves one spare slot.
  EXPECT_EQ(data->LevelScoresStorage, (ListStorage{4, 3, 3}));
}

TEST(SaveCodec, ReadsEveryValueOfAPlayedSave) {
  auto data = ReadSave(Fixture("played.bin"));
  ASSERT_TRUE(data.ok()) << data.message();
  EXPECT_EQ(data->currency, 150.0f);
  EXPECT_TRUE(data->vibrationsOff);
  EXPECT_EQ(data->audio_volume, 0.35f);
  ASSERT_TRUE(data->LevelScores);
  ASSERT_EQ(data->LevelScores->size(), 5u);
  EXPECT_EQ((*data->LevelScores)[0], Entry("Level01", 42, 1234, RANK::PERFECT, true));
  EXPECT_EQ((*data->LevelScores)[2], Entry("Accord_Quennaro", 0, 0, RANK::NONE, false));
  // The name mixes plain letters with a two-byte and a three-byte UTF-8 character, so a length
  // counted in characters instead of bytes would misplace everything after it.
  EXPECT_EQ((*data->LevelScores)[3], Entry("Level2_Sp\xC3\xA4te_Nacht_\xE2\x99\xAA", 17, 960, RANK::BAD, false));
  EXPECT_EQ(data->LevelScoresStorage, (ListStorage{8, 5, 5}));
}

TEST(SaveCodec, ReadsANullListAndASharedAndANullName) {
  auto nullList = ReadSave(Fixture("null_list.bin"));
  ASSERT_TRUE(nullList.ok()) << nullList.message();
  EXPECT_FALSE(nullList->LevelScores.has_value());

  auto shared = ReadSave(Fixture("shared_and_null_name.bin"));
  ASSERT_TRUE(shared.ok()) << shared.message();
  ASSERT_EQ(shared->LevelScores->size(), 3u);
  // The first and third entries share one name in the file; the reader must give both the full
  // text. The entry between them has no name at all, which is kept apart from an empty one.
  EXPECT_EQ((*shared->LevelScores)[0].levelName, "Level01");
  EXPECT_FALSE((*shared->LevelScores)[1].levelName.has_value());
  EXPECT_EQ((*shared->LevelScores)[2], Entry("Level01", 5, 6, RANK::PERFECT, true));
}

TEST(SaveCodec, WritesTheSameBytesAsTheStandardSerialiser) {
  EXPECT_EQ(WriteSave(FirstStart()), Fixture("first_start.bin"));
  SaveData nullList;
  nullList.LevelScores.reset();
  EXPECT_EQ(WriteSave(nullList), Fixture("null_list.bin"));
  // A file read and written again keeps its bytes.
  for (const char* name : {"played.bin", "first_start.bin"}) {
    auto data = ReadSave(Fixture(name));
    ASSERT_TRUE(data.ok());
    // Possible because the storage read from the file is written back when the entry count has not
    // changed: played.bin keeps its capacity of 8 for 5 entries.
    EXPECT_EQ(WriteSave(*data), Fixture(name)) << name;
  }
  SaveWriteOptions sharing;
  // Sharing has to be asked for. It writes a repeated name as a reference to the first one, as
  // this fixture does.
  sharing.shareEqualNames = true;
  auto shared = ReadSave(Fixture("shared_and_null_name.bin"));
  ASSERT_TRUE(shared.ok());
  EXPECT_EQ(WriteSave(*shared, sharing), Fixture("shared_and_null_name.bin"));
}

TEST(SaveCodec, RoundTripKeepsFloatBitsAndOddValues) {
  SaveData data;
  // A NaN never equals itself and -0.0 equals 0.0, so plain == can't check these two fields. The
  // bit pattern and the sign are therefore compared below.
  data.currency = std::bit_cast<float>(0x7FC00001u);  // a NaN with a payload
  data.audio_volume = -0.0f;
  data.vibrationsOff = true;
  // The limits of int and a rank of 77 must come back unchanged, since reading does not clamp
  // them. The null name here and the empty name in the next entry must stay distinct.
  data.LevelScores->push_back(Entry(std::nullopt, INT32_MIN, INT32_MAX, static_cast<RANK>(77), true));
  data.LevelScores->push_back(Entry("", -1, 0, RANK::GOOD, false));
  auto back = ReadSave(WriteSave(data));
  ASSERT_TRUE(back.ok()) << back.message();
  EXPECT_TRUE(back->SameValues(data));
  EXPECT_EQ(std::bit_cast<uint32_t>(back->currency), 0x7FC00001u);
  EXPECT_TRUE(std::signbit(back->audio_volume));
}

TEST(SaveCodec, LibraryNameIsASetting) {
  const std::string name = "Assembly-Game, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
  std::vector<uint8_t> bytes = WriteSave(FirstStart(), name);
  std::string text(bytes.begin(), bytes.end());
  // Looks for the whole library record: type byte 0x0C, id 2 as four little-endian bytes, the
  // length, then the name. One length byte is enough because the name has 68 bytes; from 128 on
  // the format needs a second. The explicit 5 keeps the zero bytes of the literal.
  EXPECT_NE(text.find(std::string("\x0C\x02\x00\x00\x00", 5) + static_cast<char>(name.size()) + name), std::string::npos);
  // The name also stands inside the list's generic type name, so a writer that changed only the
  // library record would leave the two disagreeing.
  EXPECT_NE(text.find("List`1[[LevelScores, " + name + "]]"), std::string::npos);
  EXPECT_EQ(text.find("GlyphRunner"), std::string::npos);
  std::string library;
  auto back = ReadSave(bytes, &library);
  ASSERT_TRUE(back.ok()) << back.message();
  EXPECT_EQ(library, name);
  EXPECT_TRUE(back->SameValues(FirstStart()));
}

TEST(SaveCodec, ListGrowsAsTheStandardListDoesWhenEntriesAreAdded) {
  // Each row gives the storage as read, the entry count now, and the storage to write. Capacity
  // stays while the entries fit; otherwise it starts at 4 or doubles until they do. The counter
  // moves by the difference in size.
  struct Case {
    ListStorage read;  // as read from a file (zero for a new record)
    int size;          // entries now
    ListStorage written;
  };
  // Traced for 17 new entries: capacity goes 4, 8, 16, 32 and the counter ends at 17. For {8, 40,
  // 3} with 2 entries now, the capacity stays 8 and one removal takes the counter from 40 to 41.
  const Case cases[] = {
      {{0, 0, 0}, 0, {0, 0, 0}},     {{0, 0, 0}, 1, {4, 1, 1}},     {{0, 0, 0}, 4, {4, 4, 4}},
      {{0, 0, 0}, 5, {8, 5, 5}},     {{0, 0, 0}, 17, {32, 17, 17}}, {{0, 0, 0}, 257, {512, 257, 257}},
      {{5, 5, 5}, 5, {5, 5, 5}},     // trimmed list read back stays trimmed
      {{5, 5, 5}, 6, {10, 6, 6}},    // and grows by doubling its own capacity
      {{8, 40, 3}, 4, {8, 41, 4}},   // room left: only the counter moves
      {{8, 40, 3}, 2, {8, 41, 2}},   // an entry removed
      {{4, INT32_MAX, 4}, 5, {8, INT32_MIN, 5}},  // the counter wraps as the run time's does
  };
  for (const Case& c : cases) {
    SaveData data;
    data.LevelScoresStorage = c.read;
    for (int i = 0; i < c.size; ++i) data.LevelScores->push_back(Entry(std::to_string(i), 0, 0, RANK::NONE, false));
    EXPECT_EQ(StorageToWrite(data), c.written) << "read " << c.read.capacity << "/" << c.read.version << "/"
                                               << c.read.size << ", size " << c.size;
    // The same numbers must also come out of the written bytes, not just out of StorageToWrite.
    auto back = ReadSave(WriteSave(data));
    ASSERT_TRUE(back.ok()) << back.message();
    EXPECT_EQ(back->LevelScoresStorage, c.written);
  }
}

// The spare slots of the list's array are written as null runs: up to 255 in one short run, more in
// a long one. At the boundary (255, 256 and 257 spare) the file reads back with every entry.
TEST(SaveCodec, SpareSlotsAtTheNullRunBoundariesReadBack) {
  for (int spare : {255, 256, 257}) {
    SaveData data;
    // Gives 769, 768 and 767 entries in a list of capacity 1024, so exactly 255, 256 and 257 slots
    // are left over.
    const int entries = 1024 - spare;
    for (int i = 0; i < entries; ++i) data.LevelScores->push_back(Entry("L" + std::to_string(i), i, 2 * i, RANK::GOOD, i % 2));
    // The size equals the entry count, so the writer sees no change and keeps both the capacity
    // and the counter.
    data.LevelScoresStorage = {1024, entries, entries};  // as read from a list of that capacity
    const std::vector<uint8_t> bytes = WriteSave(data);
    auto back = ReadSave(bytes);
    ASSERT_TRUE(back.ok()) << spare << ": " << back.message();
    EXPECT_TRUE(back->SameValues(data)) << spare;
    EXPECT_EQ(back->LevelScoresStorage, (ListStorage{1024, entries, entries})) << spare;
  }
}

TEST(SaveCodec, ErrorsNameTheProblemAndTheOffset) {
  std::vector<uint8_t> bytes = Fixture("first_start.bin");
  // Ends inside the file, so the fixture must be longer than 300 bytes. The records before the cut
  // are intact, and the error has to come from running out of bytes.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 300);
  auto truncated = ReadSave(cut);
  ASSERT_FALSE(truncated.ok());
  EXPECT_EQ(truncated.message().rfind("offset ", 0), 0u) << truncated.message();
  EXPECT_NE(truncated.message().find("the stream ends"), std::string::npos) << truncated.message();

  std::vector<uint8_t> empty;
  EXPECT_FALSE(ReadSave(empty).ok());
  std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  // The first letter is taken for a record type, so the message is about the missing header and
  // not about the short length.
  auto notNrbf = ReadSave(text);
  ASSERT_FALSE(notNrbf.ok());
  EXPECT_NE(notNrbf.message().find("not a SerializationHeaderRecord"), std::string::npos) << notNrbf.message();
}

TEST(SaveCodec, FilesAreWrittenWholeAndErrorsNameThePath) {
  test::TempDir dir;
  const auto path = dir / "save.dat";
  SaveData data = FirstStart();
  // Differs from the default of a new save, so a load that returned default values would be
  // noticed.
  data.currency = 25;
  ASSERT_TRUE(WriteSaveFile(path, data).ok());
  auto back = LoadSaveFile(path);
  ASSERT_TRUE(back.ok()) << back.message();
  EXPECT_TRUE(back->SameValues(data));

  auto missing = LoadSaveFile(dir / "none.dat");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("none.dat"), std::string::npos);

  ASSERT_TRUE(WriteFileAtomic(dir / "broken.dat", "\x00\x01\x00").ok());
  auto broken = LoadSaveFile(dir / "broken.dat");
  ASSERT_FALSE(broken.ok());
  // The file's path goes in front of the codec's own message, so here "offset" follows the name
  // instead of opening the text.
  EXPECT_NE(broken.message().find("broken.dat: offset"), std::string::npos) << broken.message();
}

TEST(SaveRecords, ImprovementRuleTakesEachBestOnItsOwnAndNeverClearsTheFlag) {
  LevelScores s = Entry("Level01", 8, 80, RANK::PERFECT, true);
  // Only the score improves, from 80 to 100. Combo 5 is below 8, GOOD is below PERFECT, and
  // passing false does not take the flag back.
  s.UpdateLevelScore(5, 100, RANK::GOOD, false);
  EXPECT_EQ(s, Entry("Level01", 8, 100, RANK::PERFECT, true));
  s.UpdateLevelScore(8, 100, RANK::PERFECT, false);  // equal is not better
  EXPECT_EQ(s, Entry("Level01", 8, 100, RANK::PERFECT, true));

  LevelScores fresh = Entry("Level01", 0, 0, RANK::NONE, false);
  // Combo 3 beats 0 and BAD ranks above NONE, while a score of 0 changes nothing. The call after
  // it passes lower values throughout, negative ones included, and must leave the record as it is.
  fresh.UpdateLevelScore(3, 0, RANK::BAD, true);
  EXPECT_EQ(fresh, Entry("Level01", 3, 0, RANK::BAD, true));
  fresh.UpdateLevelScore(-1, -5, RANK::NONE, false);
  EXPECT_EQ(fresh, Entry("Level01", 3, 0, RANK::BAD, true));
}

}  // namespace
}  // namespace glyph
