// Interop with the standard binary serialiser, run under Mono by our interop program: its files read
// in our reader with every value, our files deserialise in it with every value, and for lists built by
// adding entries (or trimmed the same way on both sides) the bytes are the same. One Mono process runs
// every case.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/support/level_scores.h"
#include "engine/files.h"
#include "game/progress/save_codec.h"
#include "tests/progress/run_process.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// Checks our save codec against the standard serialiser in both directions. Cases() builds the
// saves with the list storage expected of each; the Interop constructor writes each one as a text
// description and as our bytes, then runs the external program once over that folder. Three check
// functions then read what the program left there: its own file and its dump of ours. Cases() is
// called once to write and once to check, so it must give the same cases both times, and a case's
// name is what ties its files together.
struct InteropCase {
  std::string name;
  SaveData data;                // the values; an entry that shares a name holds the same text
  std::vector<int> sharedWith;  // per entry: -1, or the earlier entry whose string object it reuses
  int trim = 0;                 // after the adds: 1 sets Capacity = Count, 2 calls TrimExcess
  ListStorage storage;          // the list's capacity, _version and _size on both sides
  // Handed to the writer's options. Set it where sharedWith names an earlier entry, or our bytes
  // and the expected sharing disagree.
  bool shareEqualNames = false;
};

using test::Entry;

SaveData WithNames(const std::vector<std::optional<std::string>>& names) {
  SaveData d;
  int i = 0;
  for (const auto& n : names) {
    // Values come from the index so that neighbouring entries differ and a swapped field shows:
    // entry 0 gets combo 1, score -1000, rank -1, flag true; entry 5 gets 16, -815, 0, false.
    // Scores stay negative up to entry 27, and ranks cycle through -1 to 2.
    d.LevelScores->push_back(Entry(n, i * 3 + 1, i * 37 - 1000, static_cast<RANK>(i % 4 - 1), i % 3 == 0));
    ++i;
  }
  return d;
}

SaveData Many(int count) {
  std::vector<std::optional<std::string>> names;
  for (int i = 0; i < count; ++i) names.push_back("Level_" + std::to_string(i));
  return WithNames(names);
}

SaveData Values(float currency, float volume, bool vibrationsOff) {
  SaveData d = WithNames({"Level01"});
  d.currency = currency;
  d.audio_volume = volume;
  d.vibrationsOff = vibrationsOff;
  return d;
}

std::vector<InteropCase> Cases() {
  std::vector<InteropCase> cases;
  auto add = [&](std::string name, SaveData data) {
    InteropCase c;
    c.name = std::move(name);
    c.data = std::move(data);
    // One -1 per entry, and none for a null list; CaseText indexes this by entry, so its length
    // must match the list.
    c.sharedWith.assign(c.data.LevelScores ? c.data.LevelScores->size() : 0, -1);
    c.storage = StorageToWrite(c.data);
    cases.push_back(std::move(c));
    // The pointer is good only until the next add, which may move the vector's elements. Cases
    // that adjust their entry do so at once, in a block of their own.
    return &cases.back();
  };
  add("new_save", SaveData{});
  add("first_start", WithNames({"Level01", "Vidodi_Quennaro", "Accord_Quennaro"}));
  add("four_entries_fill_the_first_capacity", Many(4));
  // Adding doubles the capacity from 4, so 257 entries sit in 512 slots and leave 255 empty, 513
  // sit in 1024 and leave 511, and 768 leave 256. The counts pick which null record ends the
  // array.
  add("many_257", Many(257));  // 255 spare: ObjectNullMultiple256
  add("many_513", Many(513));  // 511 spare: ObjectNullMultiple
  add("many_768", Many(768));  // 256 spare: one past what a short null run holds
  // The names hold UTF-8 characters of two, three and four bytes, and lengths at the edges of the
  // prefix that stores seven bits of length a byte: 127 fits in one byte, 128 and 16383 take two,
  // 16384 takes three and 2097152 takes four.
  add("unicode_and_long_names",
      WithNames({"Sp\xC3\xA4te Nacht", "\xE6\x98\x9F\xE3\x81\xAE\xE6\xAD\x8C", "\xF0\x9F\x8E\xB5 Drop", "",
                 std::string(127, 'a'), std::string(128, 'b'), std::string(16383, 'c'), std::string(16384, 'd'),
                 std::string(2097152, 'e')}));
  {
    InteropCase* c = add("shared_name", WithNames({"Level01", "Level01", "Other", "Level01"}));
    c->sharedWith = {-1, 0, -1, 0};  // shared right after its first use, and again later
    c->shareEqualNames = true;
  }
  add("null_names", WithNames({std::nullopt, "Level01", std::nullopt}));
  {
    InteropCase* c = add("trimmed_to_size", Many(5));
    c->trim = 1;
    // Five adds grow the list to 8 slots; setting Capacity then cuts it to 5 and leaves _version
    // at the five adds.
    c->storage = {5, 5, 5};
  }
  {
    InteropCase* c = add("trim_excess_of_a_nearly_full_list", Many(7));
    c->trim = 2;  // 7 of 8 is too full to trim: the list stays as it is
    // TrimExcess acts only when the count is below nine tenths of the capacity, rounded down: for
    // 8 slots that is 7, and 7 is not below 7. The five entries of the next case are, so that list
    // shrinks.
    c->storage = {8, 7, 7};
  }
  {
    InteropCase* c = add("trim_excess", Many(5));
    c->trim = 2;
    c->storage = {5, 5, 5};
  }
  add("largest_currency", Values(FLT_MAX, 0.1f, false));
  add("whole_currency_past_2_24", Values(16777216.0f * 3, 1e-45f, true));
  add("fractional_values", Values(123456.789f, 0.333333343f, false));
  // Comparing with == would take -0.0 for 0.0 and find NaN unequal to itself, which is why floats
  // travel between the programs as their bits.
  add("negative_zero_and_nan", Values(-0.0f, std::bit_cast<float>(0x7FC00000u), true));
  {
    SaveData d;
    d.LevelScores.reset();
    d.currency = 42;
    add("null_list", d);
  }
  return cases;
}

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, because a negative char would shift to a negative index into the digits for bytes
  // from 0x80 up.
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}
std::string Unhex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}
std::string FloatHex(float f) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<uint32_t>(f));
  return buf;
}

std::string CaseText(const InteropCase& c) {
  std::ostringstream s;
  s << "currency " << FloatHex(c.data.currency) << "\n";
  s << "vibrationsOff " << (c.data.vibrationsOff ? 1 : 0) << "\n";
  s << "audio_volume " << FloatHex(c.data.audio_volume) << "\n";
  if (!c.data.LevelScores) {
    s << "list null\n";
    return s.str();
  }
  s << "list items\ntrim " << c.trim << "\n";
  for (size_t i = 0; i < c.data.LevelScores->size(); ++i) {
    const LevelScores& e = (*c.data.LevelScores)[i];
    // A name is one word with a tag in front: "-" for null, "=0" for the string object of entry 0,
    // "x" and hex for text of its own. Hex keeps spaces out of the line, which is split at blanks,
    // and an empty name is a bare "x", distinct from null.
    std::string name = "-";
    if (e.levelName && c.sharedWith[i] >= 0) name = std::string("=").append(std::to_string(c.sharedWith[i]));
    if (e.levelName && c.sharedWith[i] < 0) name = std::string("x").append(Hex(*e.levelName));
    s << "entry " << name << " " << e.best_Combo << " " << e.best_score << " " << static_cast<int>(e.higest_Rank) << " "
      << (e.pattern_obstacle_unlocked ? 1 : 0) << "\n";
  }
  return s.str();
}

// What the interop program saw in one of our files.
struct Dump {
  SaveData data;
  std::vector<int> sharedWith;
  // No list has a capacity or version of -1, so a dump that lacks the line fails the comparison.
  int capacity = -1;
  int version = -1;
  std::string error;
};

Dump ParseDump(const std::string& text) {
  Dump d;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string key;
    l >> key;
    if (key == "error") {
      d.error = line;
    } else if (key == "currency" || key == "audio_volume") {
      std::string hex;
      l >> hex;
      float f = std::bit_cast<float>(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
      (key == "currency" ? d.data.currency : d.data.audio_volume) = f;
    } else if (key == "vibrationsOff") {
      int v = 0;
      l >> v;
      d.data.vibrationsOff = v == 1;
    } else if (key == "list") {
      std::string v;
      l >> v;
      if (v == "null") d.data.LevelScores.reset();
    } else if (key == "capacity") {
      l >> d.capacity;
    } else if (key == "version") {
      l >> d.version;
    } else if (key == "entry") {
      std::string name;
      int combo, score, rank, flag;
      l >> name >> combo >> score >> rank >> flag;
      std::optional<std::string> text;
      int shared = -1;
      if (name[0] == 'x') text = Unhex(name.substr(1));
      if (name[0] == '=') {
        shared = std::stoi(name.substr(1));
        // The text is taken from the entry referred to, so that entry must already have been read:
        // references can only point backwards.
        text = (*d.data.LevelScores)[static_cast<size_t>(shared)].levelName;
      }
      d.data.LevelScores->push_back(Entry(text, combo, score, static_cast<RANK>(rank), flag == 1));
      d.sharedWith.push_back(shared);
    }
  }
  return d;
}

// Writes every case's description and our bytes into one folder and runs the interop program once over it.
class Interop {
 public:
  // Without both macros the body is empty, available() stays false and the test skips.
  Interop() {
#if defined(GLYPH_INTEROP_EXE) && defined(GLYPH_MONO)
    available_ = std::filesystem::exists(GLYPH_INTEROP_EXE);
    if (!available_) return;
    for (const InteropCase& c : Cases()) {
      // The stream is a temporary that closes at the end of the statement, so the file is complete
      // before the other process starts.
      std::ofstream(dir_.path() / (c.name + ".case"), std::ios::binary) << CaseText(c);
      SaveData ours = c.data;
      // Only a trimmed case tells the writer its storage. The others pass a default one, so the
      // byte comparison also covers the storage the writer works out from the entries.
      ours.LevelScoresStorage = c.trim ? c.storage : ListStorage{};
      SaveWriteOptions options;
      options.shareEqualNames = c.shareEqualNames;
      std::vector<uint8_t> bytes = WriteSave(ours, options);
      std::ofstream(dir_.path() / (c.name + ".ours.bin"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    run_ = test::RunProcess({GLYPH_MONO, GLYPH_INTEROP_EXE, "interop", dir_.path().string()}, "", dir_.path());
#endif
  }
  bool available() const { return available_; }
  const test::ProcessResult& run() const { return run_; }
  std::filesystem::path File(const InteropCase& c, const std::string& suffix) const { return dir_.path() / (c.name + suffix); }

 private:
  test::TempDir dir_;
  bool available_ = false;
  test::ProcessResult run_;
};

// A failed ASSERT leaves only this function, so the other two checks of the same case still run.
void ItsFileReadsInOurReaderWithEveryValue(const Interop& interop, const InteropCase& c) {
  auto bytes = ReadFileBytes(interop.File(c, ".mono.bin"));
  ASSERT_TRUE(bytes.ok()) << bytes.message();
  std::string library;
  auto data = ReadSave(*bytes, &library);
  ASSERT_TRUE(data.ok()) << data.message();
  EXPECT_TRUE(data->SameValues(c.data));
  EXPECT_EQ(library, kDefaultSaveLibraryName);
  if (c.data.LevelScores) {
    EXPECT_EQ(data->LevelScoresStorage, c.storage);
  }
}

void OurFileDeserialisesInItWithEveryValue(const Interop& interop, const InteropCase& c) {
  auto text = ReadFileText(interop.File(c, ".ours.dump"));
  ASSERT_TRUE(text.ok()) << text.message();
  Dump dump = ParseDump(*text);
  // Comes first: after an error the dump's values mean nothing.
  ASSERT_EQ(dump.error, "");
  EXPECT_TRUE(dump.data.SameValues(c.data));
  if (c.data.LevelScores) {
    EXPECT_EQ(dump.capacity, c.storage.capacity);
    EXPECT_EQ(dump.version, c.storage.version);
    // Equal text is not enough here: this tells one string object used twice from two equal
    // strings.
    EXPECT_EQ(dump.sharedWith, c.sharedWith);
  }
}

void OurBytesAreItsBytes(const Interop& interop, const InteropCase& c) {
  auto theirs = ReadFileBytes(interop.File(c, ".mono.bin"));
  auto ours = ReadFileBytes(interop.File(c, ".ours.bin"));
  ASSERT_TRUE(theirs.ok() && ours.ok());
  // Equal sizes let the loop index both files by one offset, and it stops at the first difference
  // rather than reporting each later one.
  ASSERT_EQ(ours->size(), theirs->size());
  for (size_t i = 0; i < ours->size(); ++i) ASSERT_EQ((*ours)[i], (*theirs)[i]) << "first difference at offset " << i;
}

// One test, so one Mono process serves every case (each test of a CTest run is its own process).
TEST(SaveInterop, StandardSerialiserAndOurCodecAgreeOnEveryCase) {
  Interop interop;
  if (!interop.available()) {
    GTEST_SKIP() << "mcs or mono was not found when the project was configured: interop with the standard "
                    "serialiser is not tested (scripts/setup installs mono-mcs and mono-runtime)";
  }
  // Without a clean exit the output files may be absent or partial, so nothing is read before this
  // holds.
  ASSERT_EQ(interop.run().exitCode, 0) << interop.run().out << interop.run().err;
  for (const InteropCase& c : Cases()) {
    {
      SCOPED_TRACE(c.name + ": its file in our reader");
      ItsFileReadsInOurReaderWithEveryValue(interop, c);
    }
    {
      SCOPED_TRACE(c.name + ": our file in the standard serialiser");
      OurFileDeserialisesInItWithEveryValue(interop, c);
    }
    {
      SCOPED_TRACE(c.name + ": our bytes against its bytes");
      OurBytesAreItsBytes(interop, c);
    }
  }
}

}  // namespace
}  // namespace glyph
