// Hand-built streams: the arrangements of the save's graph that the format allows and the standard
// serialiser does not happen to write (untyped records, references either way, inline objects, null
// runs, odd ids, libraries anywhere), and malformed or foreign graphs that must give a clear error.
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "tests/support/level_scores.h"
#include "game/progress/nrbf_writer.h"
#include "game/progress/save_codec.h"

namespace glyph {
namespace {

using namespace nrbf;

// The name is arbitrary, and the arrangement cases still expect it to read. Its length matters in
// one place: the offset 95 in the root class error below counts its 72 bytes.
const std::string kLib = "Some.Other.Module, Version=3.1.0.0, Culture=neutral, PublicKeyToken=null";
// Built from kLib, so it must stay below it: strings at namespace scope in one file are
// initialised in order of definition. The root's member type and the list's own class record both
// use this text, so the two agree.
const std::string kList = "System.Collections.Generic.List`1[[LevelScores, " + kLib + "]]";

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// The typed class records of the save's classes, with ids and libraries of the caller's choice.
void RootClass(RecordWriter& w, int32_t id, int32_t lib) {
  // The Int32 in the last row only fills the slot before the type name; in the format a
  // SystemClass member carries a class name and no primitive type.
  const MemberSpec m[] = {{"currency", BinaryType::Primitive, PrimitiveType::Single},
                          {"vibrationsOff", BinaryType::Primitive, PrimitiveType::Boolean},
                          {"audio_volume", BinaryType::Primitive, PrimitiveType::Single},
                          {"LevelScores", BinaryType::SystemClass, PrimitiveType::Int32, kList}};
  // This writes the metadata alone. The caller must follow it with four values in the order of the
  // rows, since typed primitives carry no tag that could tell a reader which member they belong
  // to.
  w.ClassWithMembersAndTypes(id, "SaveData", m, lib);
}
void ListClass(RecordWriter& w, int32_t id, int32_t lib) {
  // A Class member names both a type and a library id, so lib is needed here although the list
  // itself is a system class and its own record takes no library.
  const MemberSpec m[] = {{"_items", BinaryType::Class, PrimitiveType::Int32, "LevelScores[]", lib},
                          {"_size", BinaryType::Primitive, PrimitiveType::Int32},
                          {"_version", BinaryType::Primitive, PrimitiveType::Int32}};
  w.SystemClassWithMembersAndTypes(id, kList, m);
}
void EntryClass(RecordWriter& w, int32_t id, int32_t lib, int32_t rankLib) {
  // The rank has its own library id so that a case can put the enum in another library than the
  // entry, or in one that no record defines.
  const MemberSpec m[] = {{"levelName", BinaryType::String},
                          {"best_Combo", BinaryType::Primitive, PrimitiveType::Int32},
                          {"best_score", BinaryType::Primitive, PrimitiveType::Int32},
                          {"higest_Rank", BinaryType::Class, PrimitiveType::Int32, "RANK", rankLib},
                          {"pattern_obstacle_unlocked", BinaryType::Primitive, PrimitiveType::Boolean}};
  w.ClassWithMembersAndTypes(id, "LevelScores", m, lib);
}
void RankClass(RecordWriter& w, int32_t id, int32_t lib) {
  // An enum value is written as an object of a class with one Int32 member, value__. The numbers
  // used below are -1 for NONE, 0 for BAD, 1 for GOOD and 2 for PERFECT.
  const MemberSpec m[] = {{"value__", BinaryType::Primitive, PrimitiveType::Int32}};
  w.ClassWithMembersAndTypes(id, "RANK", m, lib);
}
// A whole typed root with its three primitive values; the list member is left to the caller.
void Root(RecordWriter& w, int32_t id, int32_t lib, float currency, bool vibrationsOff, float volume) {
  // After these records the root is still one value short. The next thing written becomes
  // LevelScores, whether it is a reference, a null or a whole inline object; a BinaryLibrary
  // record may come first, as it is not a value.
  RootClass(w, id, lib);
  w.Single(currency);
  w.Boolean(vibrationsOff);
  w.Single(volume);
}

using test::Entry;

SaveData Save(float currency, bool vibrationsOff, float volume, std::vector<LevelScores> entries) {
  // LevelScoresStorage keeps its default here, so a comparison with this value covers the save's
  // data, and the tests check the storage separately.
  SaveData d;
  d.currency = currency;
  d.vibrationsOff = vibrationsOff;
  d.audio_volume = volume;
  d.LevelScores = std::move(entries);
  return d;
}

struct Arrangement {
  const char* name;
  std::function<void(RecordWriter&)> build;
  SaveData expected;
  // In each case the three numbers are the length of the item array, the list's _version and its
  // _size, so {3, 9, 2} is an array of 3 with version 9 and 2 entries in use.
  ListStorage storage;
};

std::vector<Arrangement> Arrangements() {
  std::vector<Arrangement> cases;

  // Untyped class records name their members but not their types, so each primitive value needs a
  // MemberPrimitiveTyped record with its own type tag.
  cases.push_back({"untyped ClassWithMembers records with MemberPrimitiveTyped values",
                   [](RecordWriter& w) {
                     w.Header(1);
                     w.Library(2, kLib);
                     const std::string_view root[] = {"currency", "vibrationsOff", "audio_volume", "LevelScores"};
                     w.ClassWithMembers(1, "SaveData", root, 2);
                     w.PrimitiveTyped(PrimitiveType::Single, Bits(12.5f));
                     w.PrimitiveTyped(PrimitiveType::Boolean, 1);
                     w.PrimitiveTyped(PrimitiveType::Single, Bits(0.5f));
                     w.Reference(3);
                     const std::string_view list[] = {"_items", "_size", "_version"};
                     w.SystemClassWithMembers(3, kList, list);
                     w.Reference(4);
                     w.PrimitiveTyped(PrimitiveType::Int32, 2);
                     w.PrimitiveTyped(PrimitiveType::Int32, 9);
                     // Three slots with two references and one null. The null is spare capacity,
                     // because the list's _size is 2, and it must not turn into a third entry.
                     w.BinaryArraySingleClass(4, 3, "LevelScores", 2);
                     w.Reference(5);
                     w.Reference(6);
                     w.Nulls(1);
                     const std::string_view entry[] = {"levelName", "best_Combo", "best_score", "higest_Rank",
                                                       "pattern_obstacle_unlocked"};
                     w.ClassWithMembers(5, "LevelScores", entry, 2);
                     w.String(7, "A");
                     w.PrimitiveTyped(PrimitiveType::Int32, 1);
                     w.PrimitiveTyped(PrimitiveType::Int32, 2);
                     const std::string_view rank[] = {"value__"};
                     // The rank stands inline as the value of higest_Rank, so its own value__
                     // comes next, and only then the entry's last member, the Boolean.
                     w.ClassWithMembers(-8, "RANK", rank, 2);
                     w.PrimitiveTyped(PrimitiveType::Int32, 2);
                     w.PrimitiveTyped(PrimitiveType::Boolean, 1);
                     // Object 6 borrows the member names of object 5. That metadata is untyped, so
                     // these values need their type tags as well.
                     w.ClassWithId(6, 5);
                     w.String(9, "B");
                     w.PrimitiveTyped(PrimitiveType::Int32, 3);
                     w.PrimitiveTyped(PrimitiveType::Int32, 4);
                     w.ClassWithId(-10, -8);
                     // The raw bits of -1, which is RANK::NONE, must come back as a signed Int32
                     // rather than as 4294967295.
                     w.PrimitiveTyped(PrimitiveType::Int32, static_cast<uint32_t>(-1));
                     w.PrimitiveTyped(PrimitiveType::Boolean, 0);
                     w.MessageEnd();
                   },
                   Save(12.5f, true, 0.5f, {Entry("A", 1, 2, RANK::PERFECT, true), Entry("B", 3, 4, RANK::NONE, false)}),
                   {3, 9, 2}});

  // Each reference here points backwards, and the header names object 100, the last one written. A
  // reader that took the first class record as the root would end up with an entry.
  cases.push_back({"every object before the one that refers to it, root last, a shared name",
                   [](RecordWriter& w) {
                     w.Header(100);
                     w.Library(2, kLib);
                     EntryClass(w, 10, 2, 2);
                     w.String(11, "Shared");
                     w.Int32(1);
                     w.Int32(2);
                     RankClass(w, -12, 2);
                     w.Int32(2);
                     w.Boolean(true);
                     w.ClassWithId(20, 10);
                     // The second entry points at the string object that was defined inside the
                     // first one, so both entries must come out with the name "Shared".
                     w.Reference(11);
                     w.Int32(3);
                     w.Int32(4);
                     w.ClassWithId(-21, -12);
                     w.Int32(0);
                     w.Boolean(false);
                     w.BinaryArraySingleClass(30, 2, "LevelScores", 2);
                     w.Reference(10);
                     w.Reference(20);
                     ListClass(w, 40, 2);
                     w.Reference(30);
                     w.Int32(2);
                     w.Int32(2);
                     Root(w, 100, 2, 1, false, 1);
                     w.Reference(40);
                     w.MessageEnd();
                   },
                   Save(1, false, 1, {Entry("Shared", 1, 2, RANK::PERFECT, true), Entry("Shared", 3, 4, RANK::BAD, false)}),
                   {2, 2, 2}});

  // The nesting goes root, list, array, entry, rank, with no reference at all. Each inner object
  // has to take exactly its own values, after which reading goes on with the next value of the
  // object around it.
  cases.push_back({"list, array and entries written inline where they are referred to",
                   [](RecordWriter& w) {
                     w.Header(1);
                     w.Library(2, kLib);
                     Root(w, 1, 2, 99, false, 0.25f);
                     ListClass(w, 3, 2);
                     // The array has one element, so it is complete as soon as the entry that
                     // follows is.
                     w.BinaryArraySingleClass(4, 1, "LevelScores", 2);
                     EntryClass(w, 5, 2, 2);
                     w.String(6, "Inline");
                     w.Int32(7);
                     w.Int32(8);
                     RankClass(w, -7, 2);
                     w.Int32(1);
                     w.Boolean(false);
                     w.Int32(1);  // the list's _size and _version follow its inline array
                     w.Int32(1);
                     w.MessageEnd();
                   },
                   Save(99, false, 0.25f, {Entry("Inline", 7, 8, RANK::GOOD, false)}),
                   {1, 1, 1}});

  // Ids are signed 32-bit numbers of which 0 alone is refused, so both ends of the range and a
  // negative library id have to work as keys.
  cases.push_back({"null runs over members and elements, extreme and negative ids",
                   [](RecordWriter& w) {
                     w.Header(INT32_MAX);
                     w.Library(-3, kLib);
                     Root(w, INT32_MAX, -3, 5, true, 1);
                     w.Reference(INT32_MIN);
                     ListClass(w, INT32_MIN, -3);
                     w.Reference(-5);
                     w.Int32(2);
                     w.Int32(77);
                     // The 600 slots are filled by 2 references and by runs of 255, 1 and 342
                     // nulls. One null more or less would make the array take in, or leave over, a
                     // record that follows it.
                     w.BinaryArraySingleClass(-5, 600, "LevelScores", -3);
                     w.Reference(77);
                     w.Reference(78);
                     // 255 is the longest run this record can hold, as its count is a single byte.
                     w.NullRun(RecordType::ObjectNullMultiple256, 255);
                     // ObjectNull has no count field and stands for exactly one null, whatever
                     // number is passed here.
                     w.NullRun(RecordType::ObjectNull, 0);
                     w.NullRun(RecordType::ObjectNullMultiple, 342);
                     // An entry class with one member the game does not know, next to the name, so one
                     // null run covers both.
                     const MemberSpec m[] = {{"levelName", BinaryType::String},
                                             {"comment", BinaryType::Object},
                                             {"best_Combo", BinaryType::Primitive, PrimitiveType::Int32},
                                             {"best_score", BinaryType::Primitive, PrimitiveType::Int32},
                                             {"higest_Rank", BinaryType::Class, PrimitiveType::Int32, "RANK", -3},
                                             {"pattern_obstacle_unlocked", BinaryType::Primitive, PrimitiveType::Boolean}};
                     w.ClassWithMembersAndTypes(77, "LevelScores", m, -3);
                     // The run covers levelName and the unknown member comment, so the first entry
                     // is expected with no name, which is not the same as an empty one.
                     w.NullRun(RecordType::ObjectNullMultiple256, 2);
                     w.Int32(-4);
                     w.Int32(-40);
                     RankClass(w, -1000, -3);
                     w.Int32(0);
                     w.Boolean(true);
                     w.ClassWithId(78, 77);
                     w.String(1, "second");
                     // The second entry has a name, so this run covers comment alone. A run of 1
                     // is valid even in the record with the four-byte count.
                     w.NullRun(RecordType::ObjectNullMultiple, 1);
                     w.Int32(0);
                     w.Int32(0);
                     w.ClassWithId(-999, -1000);
                     w.Int32(-1);
                     w.Boolean(false);
                     w.MessageEnd();
                   },
                   Save(5, true, 1, {Entry(std::nullopt, -4, -40, RANK::BAD, true), Entry("second", 0, 0, RANK::NONE, false)}),
                   {600, 77, 2}});

  // A BinaryLibrary record may stand wherever a value may, but it is not a value itself. Counting
  // it as one would shift the values after it by one place.
  cases.push_back({"BinaryLibrary records between values and after the records that name them",
                   [](RecordWriter& w) {
                     w.Header(1);
                     w.Library(50, "Unused, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
                     // The root names library 2 before the record that defines it, so an unknown
                     // library id cannot be reported at this point.
                     Root(w, 1, 2, 3, false, 1);
                     w.Library(2, kLib);  // between the root's values
                     w.Reference(3);
                     ListClass(w, 3, 2);
                     w.Reference(4);
                     w.Int32(1);
                     w.Int32(1);
                     w.BinaryArraySingleClass(4, 4, "LevelScores", 2);
                     w.Reference(5);
                     // This sits between element 0 and the null run. The array of 4 must still
                     // count one reference and three nulls.
                     w.Library(9, "Ranks, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");
                     w.Nulls(3);
                     EntryClass(w, 5, 2, 9);
                     w.String(6, "L");
                     w.Int32(1);
                     w.Int32(1);
                     RankClass(w, -7, 9);
                     w.Int32(1);
                     w.Boolean(false);
                     w.MessageEnd();
                   },
                   Save(3, false, 1, {Entry("L", 1, 1, RANK::GOOD, false)}),
                   {4, 1, 1}});

  // Members have to be matched by name: in this root the list comes first and currency last, and
  // in the list _version stands before _size.
  cases.push_back({"object array for the items, members in another order, multi-byte and long names",
                   [](RecordWriter& w) {
                     w.Header(1);
                     w.Library(2, kLib);
                     const MemberSpec root[] = {{"LevelScores", BinaryType::SystemClass, PrimitiveType::Int32, kList},
                                                {"audio_volume", BinaryType::Primitive, PrimitiveType::Single},
                                                {"vibrationsOff", BinaryType::Primitive, PrimitiveType::Boolean},
                                                {"currency", BinaryType::Primitive, PrimitiveType::Single}};
                     w.ClassWithMembersAndTypes(1, "SaveData", root, 2);
                     w.Reference(3);
                     w.Single(0.75f);
                     w.Boolean(false);
                     w.Single(1e30f);
                     const MemberSpec list[] = {{"_version", BinaryType::Primitive, PrimitiveType::Int32},
                                                {"_size", BinaryType::Primitive, PrimitiveType::Int32},
                                                {"_items", BinaryType::ObjectArray}};
                     w.SystemClassWithMembersAndTypes(3, kList, list);
                     // This is _version, and the 2 after it is _size. Read by the usual positions,
                     // the list would claim 12 entries in an array of 2.
                     w.Int32(12);
                     w.Int32(2);
                     w.ArraySingleObject(4, 2);
                     w.Reference(5);
                     w.Reference(6);
                     EntryClass(w, 5, 2, 2);
                     // Three characters of three bytes, a space and one of four bytes make 14
                     // bytes of UTF-8. The length prefix counts bytes, not characters.
                     w.String(7, "\xE6\x98\x9F\xE3\x81\xAE\xE6\xAD\x8C \xF0\x9F\x8E\xB5");
                     w.Int32(1);
                     w.Int32(1);
                     RankClass(w, -8, 2);
                     w.Int32(2);
                     w.Boolean(true);
                     w.ClassWithId(6, 5);
                     // The length prefix holds 7 bits per byte, so two bytes reach 16383 and 20000
                     // needs three: A0 9C 01.
                     w.String(9, std::string(20000, 'x'));
                     w.Int32(2);
                     w.Int32(2);
                     w.ClassWithId(-10, -8);
                     w.Int32(2);
                     w.Boolean(true);
                     w.MessageEnd();
                   },
                   Save(1e30f, false, 0.75f,
                        {Entry("\xE6\x98\x9F\xE3\x81\xAE\xE6\xAD\x8C \xF0\x9F\x8E\xB5", 1, 1, RANK::PERFECT, true),
                         Entry(std::string(20000, 'x'), 2, 2, RANK::PERFECT, true)}),
                   {2, 12, 2}});
  return cases;
}

// Each case is read, compared, written in the standard layout and read once more, so the writer is
// tested on values that came from unusual streams. The assertions on ok() return from the whole
// test, so the cases after a failed read do not run.
TEST(NrbfArrangements, EveryArrangementReadsToTheSameValues) {
  for (const Arrangement& c : Arrangements()) {
    SCOPED_TRACE(c.name);
    RecordWriter w;
    c.build(w);
    auto data = ReadSave(w.bytes());
    ASSERT_TRUE(data.ok()) << data.message();
    EXPECT_TRUE(data->SameValues(c.expected));
    // Compared apart from the values, because capacity and version do not show in the entries: an
    // array of 600 with 2 entries holds the same scores as an array of 2.
    EXPECT_EQ(data->LevelScoresStorage, c.storage);
    // Written again in the standard layout, it reads to the same values and storage.
    auto again = ReadSave(WriteSave(*data));
    ASSERT_TRUE(again.ok()) << again.message();
    EXPECT_TRUE(again->SameValues(c.expected));
    EXPECT_EQ(again->LevelScoresStorage, c.storage);
  }
}

TEST(NrbfArrangements, AHugeSpareCapacityCostsNoMemory) {
  RecordWriter w;
  w.Header(1);
  w.Library(2, kLib);
  Root(w, 1, 2, 0, false, 1);
  w.Reference(3);
  ListClass(w, 3, 2);
  w.Reference(4);
  w.Int32(0);
  w.Int32(0);
  // The array claims 2147483647 elements and a single run fills them all. A reader that made a
  // slot for each would need gigabytes for a list whose _size is 0.
  w.BinaryArraySingleClass(4, INT32_MAX, "LevelScores", 2);
  w.NullRun(RecordType::ObjectNullMultiple, INT32_MAX);
  w.MessageEnd();
  auto data = ReadSave(w.bytes());
  ASSERT_TRUE(data.ok()) << data.message();
  EXPECT_EQ(data->LevelScoresStorage.capacity, INT32_MAX);
  std::vector<uint8_t> again = WriteSave(*data);
  // Nulls written one by one take a byte each, so this bound also proves that the writer puts the
  // spare capacity in a run.
  EXPECT_LT(again.size(), 1000u);
  auto back = ReadSave(again);
  ASSERT_TRUE(back.ok()) << back.message();
  EXPECT_EQ(back->LevelScoresStorage.capacity, INT32_MAX);
}

TEST(NrbfArrangements, DeepNestingNeedsNoCallStack) {
  RecordWriter w;
  w.Header(1);
  w.Library(2, kLib);
  Root(w, 1, 2, 0, false, 1);
  constexpr int kDepth = 200000;
  // Each array has one element, which is the next array written inline, so none is complete until
  // the innermost one is. A parser that called itself for each level would need 200000 nested
  // calls. The ids run from 10 to 200009, clear of the root's 1.
  for (int i = 0; i < kDepth; ++i) w.ArraySingleObject(10 + i, 1);
  // This one null completes the innermost array and with it all the arrays around it and the root,
  // so MessageEnd comes at the top level.
  w.Nulls(1);
  w.MessageEnd();
  auto graph = ParseGraph(w.bytes());
  ASSERT_TRUE(graph.ok()) << graph.message();
  // The count is the arrays plus the root; neither the library nor the null is an object.
  EXPECT_EQ(graph->objects.size(), static_cast<size_t>(kDepth) + 1);
  // Parsing accepts any well-formed graph, and this second step checks that it has the shape of a
  // save. The outermost array, object 10, stands where the list should be, so the error comes from
  // here.
  auto data = SaveFromGraph(*graph);
  ASSERT_FALSE(data.ok());
  EXPECT_NE(data.message().find("SaveData.LevelScores is an array (object 10)"), std::string::npos) << data.message();
}

// The standard graph with one entry, built in steps so a case can change one step.
struct Steps {
  // The steps are tied together by fixed ids: root 1, list 3, array 4, entry 5, name 6 and rank
  // -7. A replaced step must still define the ids that other steps refer to, or the case fails
  // with a missing object instead of its own error.
  std::function<void(RecordWriter&)> root = [](RecordWriter& w) {
    Root(w, 1, 2, 1, false, 1);
    w.Reference(3);
  };
  std::function<void(RecordWriter&)> list = [](RecordWriter& w) {
    ListClass(w, 3, 2);
    w.Reference(4);
    w.Int32(1);
    w.Int32(1);
  };
  // One entry and three nulls fill the four slots. Cases that change the size or the null runs
  // count on this length of 4.
  std::function<void(RecordWriter&)> array = [](RecordWriter& w) {
    w.BinaryArraySingleClass(4, 4, "LevelScores", 2);
    w.Reference(5);
    w.Nulls(3);
  };
  std::function<void(RecordWriter&)> entry = [](RecordWriter& w) {
    EntryClass(w, 5, 2, 2);
    w.String(6, "Level01");
    w.Int32(0);
    w.Int32(0);
    RankClass(w, -7, 2);
    w.Int32(-1);
    w.Boolean(false);
  };
  std::function<void(RecordWriter&)> end = [](RecordWriter& w) { w.MessageEnd(); };

  // The header and the library come before every step, so a replaced step always starts with root
  // id 1 announced and library 2 defined.
  std::vector<uint8_t> Build() const {
    RecordWriter w;
    w.Header(1);
    w.Library(2, kLib);
    root(w);
    list(w);
    array(w);
    entry(w);
    end(w);
    return w.Take();
  }
};

struct Broken {
  const char* name;
  std::function<void(Steps&)> change;
  const char* error;  // a part of the message
};

TEST(NrbfArrangements, ForeignAndMalformedGraphsGiveClearErrors) {
  // The unchanged graph must read first. Otherwise a case could fail for a reason that has nothing
  // to do with its one change.
  ASSERT_TRUE(ReadSave(Steps{}.Build()).ok()) << ReadSave(Steps{}.Build()).message();
  const Broken cases[] = {
      {"a different root class",
       [](Steps& s) {
         // The offset 95 in the message is where this record begins: 17 bytes of header, then 78
         // of library, which are the record type, a four-byte id, a one-byte length and the 72
         // bytes of kLib.
         s.root = [](RecordWriter& w) {
           const MemberSpec m[] = {{"name", BinaryType::String}};
           w.ClassWithMembersAndTypes(1, "PlayerProfile", m, 2);
           w.Reference(3);
         };
       },
       "offset 95: the root object is class PlayerProfile (object 1), expected class SaveData"},
      {"a missing member",
       [](Steps& s) {
         // The record and its three values agree with each other, so the stream parses and only
         // the mapping onto the save can notice what is missing.
         s.root = [](RecordWriter& w) {
           const MemberSpec m[] = {{"currency", BinaryType::Primitive, PrimitiveType::Single},
                                   {"vibrationsOff", BinaryType::Primitive, PrimitiveType::Boolean},
                                   {"LevelScores", BinaryType::SystemClass, PrimitiveType::Int32, kList}};
           w.ClassWithMembersAndTypes(1, "SaveData", m, 2);
           w.Single(1);
           w.Boolean(false);
           w.Reference(3);
         };
       },
       "class SaveData (object 1) has no member audio_volume"},
      {"a member of another type",
       [](Steps& s) {
         // The value of best_Combo is written with 8 bytes to match its declared Int64, which
         // keeps the stream aligned. The rank is of another type too, but the message expected is
         // the one for best_Combo.
         s.entry = [](RecordWriter& w) {
           const MemberSpec m[] = {{"levelName", BinaryType::String},
                                   {"best_Combo", BinaryType::Primitive, PrimitiveType::Int64},
                                   {"best_score", BinaryType::Primitive, PrimitiveType::Int32},
                                   {"higest_Rank", BinaryType::Primitive, PrimitiveType::Int32},
                                   {"pattern_obstacle_unlocked", BinaryType::Primitive, PrimitiveType::Boolean}};
           w.ClassWithMembersAndTypes(5, "LevelScores", m, 2);
           w.Nulls(1);
           w.Bits(7, 8);
           w.Int32(0);
           w.Int32(0);
           w.Boolean(false);
         };
       },
       "LevelScores[0].best_Combo is a Int64, expected a Int32"},
      {"a name that refers to its own entry (a cycle)",
       [](Steps& s) {
         s.entry = [](RecordWriter& w) {
           EntryClass(w, 5, 2, 2);
           w.Reference(5);
           w.Int32(0);
           w.Int32(0);
           RankClass(w, -7, 2);
           w.Int32(-1);
           w.Boolean(false);
         };
       },
       "LevelScores[0].levelName is class LevelScores (object 5), expected a string"},
      {"a list whose items are the list (a cycle)",
       [](Steps& s) {
         // The _size is 0, so no element is ever needed, yet the type of _items has to be checked
         // all the same.
         s.list = [](RecordWriter& w) {
           ListClass(w, 3, 2);
           w.Reference(3);
           w.Int32(0);
           w.Int32(0);
         };
       },
       "the list's _items is class System.Collections.Generic.List`1"},
      {"a root whose list is the root (a cycle)",
       [](Steps& s) {
         s.root = [](RecordWriter& w) {
           Root(w, 1, 2, 1, false, 1);
           w.Reference(1);
         };
       },
       "SaveData.LevelScores is class SaveData (object 1), expected a System.Collections.Generic.List`1 of LevelScores"},
      {"an entry of another class",
       [](Steps& s) {
         // The string takes id 5, so the array's reference still resolves and the error is about
         // the kind of object, not about a missing one.
         s.entry = [](RecordWriter& w) { w.String(5, "not an entry"); };
       },
       "LevelScores[0] is a string (object 5), expected class LevelScores"},
      {"a null entry inside the size",
       [](Steps& s) {
         // With a _size of 2, slot 1 counts as an entry. The same null is fine in the standard
         // graph, where it lies past the size.
         s.list = [](RecordWriter& w) {
           ListClass(w, 3, 2);
           w.Reference(4);
           w.Int32(2);
           w.Int32(2);
         };
       },
       "LevelScores[1] is null, expected class LevelScores"},
      {"a size past the capacity",
       [](Steps& s) {
         s.list = [](RecordWriter& w) {
           ListClass(w, 3, 2);
           w.Reference(4);
           w.Int32(5);
           w.Int32(5);
         };
       },
       "the list's _size 5 is outside its array of 4 items"},
      {"a rank of another class",
       [](Steps& s) {
         // The entry's metadata declares the member as RANK, but the object in its place is a
         // SHAPE. The check has to go by the object itself, not by the declared type.
         s.entry = [](RecordWriter& w) {
           EntryClass(w, 5, 2, 2);
           w.Nulls(1);
           w.Int32(0);
           w.Int32(0);
           const MemberSpec m[] = {{"value__", BinaryType::Primitive, PrimitiveType::Int32}};
           w.ClassWithMembersAndTypes(-7, "SHAPE", m, 2);
           w.Int32(3);
           w.Boolean(false);
         };
       },
       "LevelScores[0].higest_Rank is class SHAPE (object -7), expected class RANK"},
      {"a reference to an object that is not there",
       [](Steps& s) {
         s.array = [](RecordWriter& w) {
           w.BinaryArraySingleClass(4, 4, "LevelScores", 2);
           w.Reference(99);
           w.Nulls(3);
         };
       },
       "MemberReference to object id 99, which is not in the stream"},
      {"an object id used twice",
       [](Steps& s) { s.end = [](RecordWriter& w) { w.String(3, "again"); w.MessageEnd(); }; },
       "object id 3 is used twice"},
      {"object id 0",
       [](Steps& s) { s.end = [](RecordWriter& w) { w.String(0, "zero"); w.MessageEnd(); }; },
       "BinaryObjectString with object id 0"},
      {"ClassWithId before its metadata",
       [](Steps& s) {
         // References may point forward, but metadata may not: without the member list a reader
         // cannot tell how many values follow or how wide they are. Object 5 does get its class
         // record, only after this one.
         s.array = [](RecordWriter& w) {
           w.BinaryArraySingleClass(4, 4, "LevelScores", 2);
           w.Reference(5);
           w.Nulls(3);
           w.ClassWithId(8, 5);
         };
       },
       "ClassWithId refers to metadata id 5, which no earlier class record defines"},
      {"a null run longer than the elements left",
       [](Steps& s) {
         s.array = [](RecordWriter& w) {
           w.BinaryArraySingleClass(4, 4, "LevelScores", 2);
           w.Reference(5);
           w.NullRun(RecordType::ObjectNullMultiple256, 4);
         };
       },
       "a null run of 4 where 3 values are left (element 1 of array 4)"},
      {"an empty null run",
       [](Steps& s) {
         s.array = [](RecordWriter& w) {
           w.BinaryArraySingleClass(4, 4, "LevelScores", 2);
           w.Reference(5);
           w.NullRun(RecordType::ObjectNullMultiple, 0);
         };
       },
       "a null run of 0"},
      {"no MessageEnd", [](Steps& s) { s.end = [](RecordWriter&) {}; }, "the stream ends inside a record type"},
      {"an unknown record type",
       [](Steps& s) { s.end = [](RecordWriter& w) { w.Byte(20); }; },
       "unknown record type 20 record where a top-level record was expected"},
      {"a method call",
       [](Steps& s) { s.end = [](RecordWriter& w) { w.Record(RecordType::MethodCall); }; },
       "MethodCall record where a top-level record was expected"},
      {"MessageEnd where a value is expected",
       [](Steps& s) {
         s.array = [](RecordWriter& w) {
           w.BinaryArraySingleClass(4, 4, "LevelScores", 2);
           w.MessageEnd();
         };
       },
       "MessageEnd record where a value was expected (element 0 of array 4)"},
      {"a library that is never defined",
       [](Steps& s) {
         // Since a library may be defined after the records that name it, its absence is certain
         // only once the whole stream has been read.
         s.entry = [](RecordWriter& w) {
           EntryClass(w, 5, 2, 31);
           w.String(6, "Level01");
           w.Int32(0);
           w.Int32(0);
           RankClass(w, -7, 31);
           w.Int32(-1);
           w.Boolean(false);
         };
       },
       "names library id 31, which no BinaryLibrary record defines"},
      {"a library defined twice",
       [](Steps& s) { s.end = [](RecordWriter& w) { w.Library(2, kLib); w.MessageEnd(); }; },
       "library id 2 is defined twice"},
      {"a length prefix longer than 5 bytes",
       [](Steps& s) {
         // Each 0x80 adds seven zero bits and says that another byte follows. The fifth byte still
         // says so, and five is the limit, so the length is refused even though its bits come to a
         // small number.
         s.end = [](RecordWriter& w) {
           w.Record(RecordType::BinaryObjectString);
           w.Int32(40);
           for (int i = 0; i < 5; ++i) w.Byte(0x80);
           w.Byte(0x01);
         };
       },
       "the length of a string value is longer than 5 bytes"},
      {"a length past 2^31-1",
       [](Steps& s) {
         // Four bytes of 0xFF give 28 one bits and 0x0F adds four more, which makes 4294967295. In
         // a signed 32-bit integer that would turn into -1.
         s.end = [](RecordWriter& w) {
           w.Record(RecordType::BinaryObjectString);
           w.Int32(40);
           for (int i = 0; i < 4; ++i) w.Byte(0xFF);
           w.Byte(0x0F);
         };
       },
       "past 2^31-1"},
      {"a string longer than the stream",
       [](Steps& s) {
         s.end = [](RecordWriter& w) {
           w.Record(RecordType::BinaryObjectString);
           w.Int32(40);
           w.Byte(100);
           w.Byte('a');
         };
       },
       "the stream ends inside a string value (100 bytes needed, 1 left)"},
      {"a member count past the bytes left",
       [](Steps& s) {
         // Nothing follows the count, so it has to be checked against the bytes left before any
         // room is made for that many members.
         s.end = [](RecordWriter& w) {
           w.Record(RecordType::ClassWithMembers);
           w.Int32(40);
           w.Lps("Big");
           w.Int32(INT32_MAX);
         };
       },
       "member count 2147483647 of class Big does not fit"},
      {"a primitive array past the bytes left",
       [](Steps& s) {
         // A billion Int32 values would be 4 GB, and the stream ends right after the type byte.
         // The claimed length must be refused before it is used as a size.
         s.end = [](RecordWriter& w) {
           w.Record(RecordType::ArraySinglePrimitive);
           w.Int32(40);
           w.Int32(1000000000);
           w.Byte(static_cast<uint8_t>(PrimitiveType::Int32));
         };
       },
       "an array of 1000000000 Int32 values does not fit"},
      {"an array of more than 2^31-1 elements",
       [](Steps& s) {
         // Each dimension is in range on its own, but 65536 times 65536 is 2^32, which wraps to 0
         // in 32 bits. The product has to be taken in a wider type to be caught.
         s.end = [](RecordWriter& w) {
           w.Record(RecordType::BinaryArray);
           w.Int32(40);
           w.Byte(static_cast<uint8_t>(BinaryArrayType::Rectangular));
           w.Int32(2);
           w.Int32(65536);
           w.Int32(65536);
           w.Byte(static_cast<uint8_t>(BinaryType::Object));
         };
       },
       "array of more than 2^31-1 elements"},
      {"a primitive type that is not a value",
       [](Steps& s) {
         // String has a number among the primitive types, but in the format a string value is
         // written as a record of its own, so the tag is not allowed here.
         s.end = [](RecordWriter& w) {
           const std::string_view m[] = {"x"};
           w.ClassWithMembers(40, "Holder", m, 2);
           w.Record(RecordType::MemberPrimitiveTyped);
           w.Byte(static_cast<uint8_t>(PrimitiveType::String));
         };
       },
       "primitive type 18 in a MemberPrimitiveTyped record is not a value type"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh set for each case, so that no change carries over to the next one.
    Steps steps;
    c.change(steps);
    auto data = ReadSave(steps.Build());
    ASSERT_FALSE(data.ok());
    // rfind with position 0 can match only at the start, so this requires each message to begin
    // with its offset.
    EXPECT_EQ(data.message().rfind("offset ", 0), 0u) << data.message();
    EXPECT_NE(data.message().find(c.error), std::string::npos) << data.message();
  }
}

// The standard reader stops at MessageEnd; so does ours, and it says how much it left unread.
TEST(NrbfArrangements, BytesAfterMessageEndAreIgnoredAndCounted) {
  Steps steps;
  steps.end = [](RecordWriter& w) {
    w.MessageEnd();
    // Neither byte may be parsed. The second, 0x0B, is the record type of MessageEnd itself and
    // still has to count as a leftover byte.
    w.Byte(0);
    w.Byte(0x0B);
  };
  SaveReadNotes notes;
  auto data = ReadSave(steps.Build(), nullptr, &notes);
  ASSERT_TRUE(data.ok()) << data.message();
  EXPECT_EQ(notes.bytesAfterEnd, 2u);
  EXPECT_TRUE(data->SameValues(Save(1, false, 1, {Entry("Level01")}))) << data->currency;
}

// A save from a newer build with members of its own: the values read, and the members this build
// does not know are named so the game can keep the file before rewriting it.
TEST(NrbfArrangements, MembersOfANewerBuildReadAndAreNamed) {
  Steps steps;
  steps.root = [](RecordWriter& w) {
    // The unknown member stands between two known ones, so its four bytes must be read by their
    // declared type and then dropped. Otherwise vibrationsOff and all that follows would be read
    // from the wrong place.
    const MemberSpec m[] = {{"currency", BinaryType::Primitive, PrimitiveType::Single},
                            {"stars", BinaryType::Primitive, PrimitiveType::Int32},
                            {"vibrationsOff", BinaryType::Primitive, PrimitiveType::Boolean},
                            {"audio_volume", BinaryType::Primitive, PrimitiveType::Single},
                            {"LevelScores", BinaryType::SystemClass, PrimitiveType::Int32, kList}};
    w.ClassWithMembersAndTypes(1, "SaveData", m, 2);
    w.Single(4);
    w.Int32(12);
    w.Boolean(true);
    w.Single(0.5f);
    w.Reference(3);
  };
  SaveReadNotes notes;
  auto data = ReadSave(steps.Build(), nullptr, &notes);
  ASSERT_TRUE(data.ok()) << data.message();
  EXPECT_TRUE(data->SameValues(Save(4, true, 0.5f, {Entry("Level01")})));
  EXPECT_EQ(notes.unknownMembers, std::vector<std::string>{"SaveData.stars"});
  // The counterpart: a save with only known members must report none, or the game would keep a
  // copy of files that lose nothing when rewritten.
  SaveReadNotes standard;
  ASSERT_TRUE(ReadSave(Steps{}.Build(), nullptr, &standard).ok());
  EXPECT_TRUE(standard.unknownMembers.empty());
}

// Names quoted from a broken file are escaped and bounded: one printable line, whatever the bytes.
TEST(NrbfArrangements, NamesQuotedInErrorsAreEscapedAndBounded) {
  // The explicit length of 14 is needed because the name contains a zero byte; without it the
  // string would end after "Save". The long name is expected as its first 64 characters followed
  // by its full length in bytes.
  const std::pair<std::string, std::string> cases[] = {
      {std::string("Save\0\x1b[2J\nData", 14), "class Save\\x00\\x1b[2J\\x0aData (object 1)"},
      {std::string(5000, 'Q'), "class " + std::string(64, 'Q') + "... (5000 bytes) (object 1)"},
  };
  for (const auto& [name, expected] : cases) {
    Steps steps;
    steps.root = [name = name](RecordWriter& w) {
      const MemberSpec m[] = {{"LevelScores", BinaryType::SystemClass, PrimitiveType::Int32, kList}};
      w.ClassWithMembersAndTypes(1, name, m, 2);
      w.Reference(3);
    };
    auto data = ReadSave(steps.Build());
    ASSERT_FALSE(data.ok());
    EXPECT_NE(data.message().find(expected), std::string::npos) << data.message();
    // The range from space to tilde leaves out line breaks, escape codes and every byte from 0x80
    // up, whether char is signed or not.
    for (char c : data.message()) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(c);
    EXPECT_LT(data.message().size(), 300u);
  }
}

TEST(NrbfArrangements, HeaderMustBeFirstAndValid) {
  struct Case {
    std::function<void(RecordWriter&)> build;
    const char* error;
  };
  const Case cases[] = {
      {[](RecordWriter& w) { w.Library(2, kLib); }, "offset 0: the stream starts with BinaryLibrary"},
      {[](RecordWriter& w) {
         // Written field by field because the version is the point of the case. The major version
         // follows the type byte and two four-byte ids, hence offset 9 in the message.
         w.Record(RecordType::SerializedStreamHeader);
         w.Int32(1);
         w.Int32(-1);
         w.Int32(2);
         w.Int32(0);
       },
       "offset 9: format version 2.0, expected 1.0"},
      {[](RecordWriter& w) {
         // The stream is well formed, but no object has id 5. The root may come last, as an
         // arrangement above shows, so this can be known only at the end.
         w.Header(5);
         w.Library(2, kLib);
         Root(w, 1, 2, 0, false, 1);
         w.Nulls(1);
         w.MessageEnd();
       },
       "root object id 5 is not in the stream"},
      {[](RecordWriter& w) {
         // The header is valid only as the first record, and a second one with the same content is
         // refused like any other record out of place.
         w.Header(1);
         w.Header(1);
       },
       "SerializationHeaderRecord record where a top-level record was expected"},
  };
  for (const Case& c : cases) {
    RecordWriter w;
    c.build(w);
    auto data = ReadSave(w.bytes());
    ASSERT_FALSE(data.ok());
    EXPECT_NE(data.message().find(c.error), std::string::npos) << data.message();
  }
}

}  // namespace
}  // namespace glyph
