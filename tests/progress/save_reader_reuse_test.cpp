// Reading and writing saves one after another: the reader keeps its storage and the class records it has
// met, the writer the class records of the library name it wrote last. Nothing of one stream may show in
// the next: each must read exactly as a reader that has never read anything reads it.
#include <gtest/gtest.h>

#include <functional>

#include "game/progress/nrbf_writer.h"
#include "game/progress/save_codec.h"

namespace glyph {
namespace {

using namespace nrbf;

const std::string kLib = "Some.Other.Module, Version=3.1.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kList = "System.Collections.Generic.List`1[[LevelScores, " + kLib + "]]";

// A one-entry save with its class records written here, so a case can change one member or library id.
struct Parts {
  int32_t entryLibrary = 2;
  bool defineEntryLibrary = true;
  MemberSpec score{"best_score", BinaryType::Primitive, PrimitiveType::Int32};
  std::string rankMember = "value__";
  std::function<void(RecordWriter&)> scoreValue = [](RecordWriter& w) { w.Int32(700); };

  std::vector<uint8_t> Build() const {
    RecordWriter w;
    w.Header(1);
    w.Library(2, kLib);
    if (entryLibrary != 2 && defineEntryLibrary) w.Library(entryLibrary, kLib);
    const MemberSpec root[] = {{"currency", BinaryType::Primitive, PrimitiveType::Single},
                               {"vibrationsOff", BinaryType::Primitive, PrimitiveType::Boolean},
                               {"audio_volume", BinaryType::Primitive, PrimitiveType::Single},
                               {"LevelScores", BinaryType::SystemClass, PrimitiveType::Int32, kList}};
    w.ClassWithMembersAndTypes(1, "SaveData", root, 2);
    w.Single(5);
    w.Boolean(false);
    w.Single(1);
    w.Reference(3);
    const MemberSpec list[] = {{"_items", BinaryType::Class, PrimitiveType::Int32, "LevelScores[]", 2},
                               {"_size", BinaryType::Primitive, PrimitiveType::Int32},
                               {"_version", BinaryType::Primitive, PrimitiveType::Int32}};
    w.SystemClassWithMembersAndTypes(3, kList, list);
    w.Reference(4);
    w.Int32(1);
    w.Int32(1);
    w.BinaryArraySingleClass(4, 4, "LevelScores", 2);
    w.Reference(5);
    w.Nulls(3);
    const MemberSpec entry[] = {{"levelName", BinaryType::String},
                                {"best_Combo", BinaryType::Primitive, PrimitiveType::Int32},
                                score,
                                {"higest_Rank", BinaryType::Class, PrimitiveType::Int32, "RANK", 2},
                                {"pattern_obstacle_unlocked", BinaryType::Primitive, PrimitiveType::Boolean}};
    w.ClassWithMembersAndTypes(5, "LevelScores", entry, entryLibrary);
    w.String(6, "Level01");
    w.Int32(12);
    scoreValue(w);
    const MemberSpec rank[] = {{rankMember, BinaryType::Primitive, PrimitiveType::Int32}};
    w.ClassWithMembersAndTypes(-7, "RANK", rank, 2);
    w.Int32(1);
    w.Boolean(true);
    w.MessageEnd();
    return w.Take();
  }
};

SaveData Saved(int entries) {
  SaveData d;
  for (int i = 0; i < entries; ++i) {
    LevelScores s;
    s.levelName = "Level_" + std::to_string(i);
    s.best_score = i;
    d.LevelScores->push_back(s);
  }
  return d;
}

// The values read: the scores' capacity and count, then each level's name, best score and rank.
std::string Describe(const SaveData& data) {
  std::string text = std::to_string(data.LevelScoresStorage.capacity) + " " + std::to_string(data.LevelScores->size());
  for (const LevelScores& s : *data.LevelScores) {
    text += " " + s.levelName.value_or("-") + "/" + std::to_string(s.best_score) + "/" +
            std::to_string(static_cast<int>(s.higest_Rank));
  }
  return text;
}

// What a reader that has never read anything makes of the bytes: the values or the error.
std::string Fresh(const std::vector<uint8_t>& bytes) {
  auto graph = ParseGraph(bytes);
  if (!graph.ok()) return graph.message();
  auto data = SaveFromGraph(*graph);
  if (!data.ok()) return data.message();
  return Describe(*data);
}

std::string Reused(const std::vector<uint8_t>& bytes) {
  auto data = ReadSave(bytes);
  if (!data.ok()) return data.message();
  return Describe(*data);
}

TEST(SaveReaderReuse, EachStreamReadsAsIfItWereTheFirst) {
  Parts otherLibrary;
  otherLibrary.entryLibrary = 9;
  Parts missingLibrary;  // the same record as the one before it, naming a library the stream lacks
  missingLibrary.entryLibrary = 9;
  missingLibrary.defineEntryLibrary = false;
  Parts singleScore;  // the same record but for one member's type: an error naming it
  singleScore.score = {"best_score", BinaryType::Primitive, PrimitiveType::Single};
  singleScore.scoreValue = [](RecordWriter& w) { w.Single(700); };
  Parts longScore;    // a member of another size: the values after it move
  longScore.score = {"best_score", BinaryType::Primitive, PrimitiveType::Int64};
  longScore.scoreValue = [](RecordWriter& w) { w.Bits(700, 8); };
  Parts renamedRank;
  renamedRank.rankMember = "value_";
  std::vector<uint8_t> cut = WriteSave(Saved(3));
  cut.resize(cut.size() / 2);

  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } streams[] = {
      {"our layout", WriteSave(Saved(3))},
      {"hand-written records", Parts{}.Build()},
      {"the entry's class in another library", otherLibrary.Build()},
      {"the entry's class in a library not in the stream", missingLibrary.Build()},
      {"a Single score", singleScore.Build()},
      {"an Int64 score", longScore.Build()},
      {"a renamed enumeration member", renamedRank.Build()},
      {"another library name", WriteSave(Saved(2), "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null")},
      {"cut short", cut},
      {"many entries", WriteSave(Saved(600))},
      {"our layout again", WriteSave(Saved(1))},
  };
  std::vector<std::string> expected;
  for (const auto& s : streams) expected.push_back(Fresh(s.bytes));
  EXPECT_EQ(expected[1], "4 1 Level01/700/1");
  EXPECT_NE(expected[3].find("names library id 9, which no BinaryLibrary record defines"), std::string::npos) << expected[3];
  EXPECT_NE(expected[4].find("LevelScores[0].best_score is a Single, expected a Int32"), std::string::npos) << expected[3];
  // Forward, backward and forward again through the one reader of this thread.
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t k = 0; k < std::size(streams); ++k) {
      const size_t i = pass == 1 ? std::size(streams) - 1 - k : k;
      EXPECT_EQ(Reused(streams[i].bytes), expected[i]) << streams[i].name << ", pass " << pass;
    }
  }
}

TEST(SaveReaderReuse, TheWriterWritesEachLibraryNameItsOwnBytes) {
  const std::string other = "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  const std::vector<uint8_t> first = WriteSave(Saved(3));
  const std::vector<uint8_t> second = WriteSave(Saved(3), other);
  EXPECT_NE(first, second);
  EXPECT_EQ(WriteSave(Saved(3)), first);
  EXPECT_EQ(WriteSave(Saved(3), other), second);
  std::string library;
  auto back = ReadSave(second, &library);
  ASSERT_TRUE(back.ok()) << back.message();
  EXPECT_EQ(library, other);
}

}  // namespace
}  // namespace glyph
