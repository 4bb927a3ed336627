// save_codec.cpp: maps the [MS-NRBF] object graph to SaveData by names and types, and writes SaveData in
// the order, ids and layout of the standard serialiser.
#include "game/progress/save_codec.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/files.h"
#include "engine/quoted_bytes.h"
#include "game/progress/nrbf_writer.h"

namespace glyph {

namespace {

using nrbf::BinaryType;
using nrbf::Graph;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Value;

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kEntryClass = "LevelScores";

std::string ListClassName(std::string_view libraryName) {
  std::string name(kListPrefix);
  name += kEntryClass;
  name += ", ";
  name += libraryName;
  name += "]]";
  return name;
}

Error At(size_t offset, std::string message) {
  return MakeError("offset " + std::to_string(offset) + ": " + message);
}

// The member names the mapping looks up.
enum class Name { currency, vibrationsOff, audio_volume, LevelScores, _items, _size, _version, levelName, best_Combo, best_score, higest_Rank, pattern_obstacle_unlocked, value__ };
constexpr std::string_view kNames[] = {"currency", "vibrationsOff", "audio_volume", "LevelScores", "_items", "_size", "_version", "levelName", "best_Combo", "best_score", "higest_Rank", "pattern_obstacle_unlocked", "value__"};
constexpr size_t kNameCount = std::size(kNames);

// The mapped name a member name is, if any: one length switch and at most two comparisons.
std::optional<Name> NameOf(std::string_view n) {
  auto is = [n](Name name) { return n == kNames[static_cast<size_t>(name)]; };
  auto either = [&](Name a, Name b) -> std::optional<Name> {
    if (is(a)) return a;
    if (is(b)) return b;
    return std::nullopt;
  };
  auto only = [&](Name a) -> std::optional<Name> { return is(a) ? std::optional<Name>(a) : std::nullopt; };
  switch (n.size()) {
    case 5: return only(Name::_size);
    case 6: return only(Name::_items);
    case 7: return only(Name::value__);
    case 8: return either(Name::currency, Name::_version);
    case 9: return only(Name::levelName);
    case 10: return either(Name::best_Combo, Name::best_score);
    case 11: return either(Name::LevelScores, Name::higest_Rank);
    case 12: return only(Name::audio_volume);
    case 13: return only(Name::vibrationsOff);
    case 25: return only(Name::pattern_obstacle_unlocked);
    default: return std::nullopt;
  }
}

// The classes the walk expects, by their names in the stream (the list by its prefix, below).
enum class ClassKind : uint8_t { Other, SaveData, LevelScores, RANK };

// Per class metadata, what the walk asks of it, worked out once per metadata: which expected class it
// is and the member index of each name (-1 none; the first member of a name when there are several).
struct Layout {
  ClassKind kind = ClassKind::Other;
  bool complete = false;  // a LevelScores or RANK with every member the game writes
  std::array<int32_t, kNameCount> member;
  int32_t operator[](Name n) const { return member[static_cast<size_t>(n)]; }
};

Layout LayOut(const Graph& g, const nrbf::ClassMeta& meta) {
  Layout l;
  {
    l.member.fill(-1);
    const std::string_view name = g.Text(meta.name);
    l.kind = name == "SaveData" ? ClassKind::SaveData : name == kEntryClass ? ClassKind::LevelScores
             : name == "RANK" ? ClassKind::RANK : ClassKind::Other;
    std::span<const nrbf::MemberInfo> members = g.MembersOf(meta);
    for (size_t m = 0; m < members.size(); ++m) {
      if (auto n = NameOf(g.Text(members[m].name))) {
        int32_t& index = l.member[static_cast<size_t>(*n)];
        if (index < 0) index = static_cast<int32_t>(m);
      }
    }
    l.complete = l.kind == ClassKind::RANK ? l[Name::value__] >= 0
                 : l.kind == ClassKind::LevelScores
                     ? l[Name::levelName] >= 0 && l[Name::best_Combo] >= 0 && l[Name::best_score] >= 0 &&
                           l[Name::higest_Rank] >= 0 && l[Name::pattern_obstacle_unlocked] >= 0
                     : false;
  }
  return l;
}

// The layouts of a graph's class metadata, with those of class records the same reader has numbered
// (ClassMeta::shape) kept from one read to the next: a save brings the same class records every time.
struct Layouts {
  std::vector<Layout> ofMeta;                            // per metadata of the graph being read
  std::vector<std::pair<uint32_t, Layout>> ofShape;      // kept, a few
  size_t replaceNext = 0;

  void For(const Graph& g) {
    ofMeta.resize(g.metas.size());
    for (size_t i = 0; i < g.metas.size(); ++i) {
      const nrbf::ClassMeta& meta = g.metas[i];
      ofMeta[i] = Known(g, meta);
    }
  }

 private:
  static constexpr size_t kKept = 16;
  Layout Known(const Graph& g, const nrbf::ClassMeta& meta) {
    if (meta.shape == 0) return LayOut(g, meta);
    for (const auto& [shape, layout] : ofShape) {
      if (shape == meta.shape) return layout;
    }
    Layout l = LayOut(g, meta);
    if (ofShape.size() < kKept) {
      ofShape.emplace_back(meta.shape, l);
    } else {
      ofShape[replaceNext] = {meta.shape, l};
      replaceNext = (replaceNext + 1) % kKept;
    }
    return l;
  }
};

// Names a place in the save for a message ("LevelScores[3].higest_Rank.value__"); built only on error.
struct Where {
  std::string_view owner;
  int32_t index = -1;
  std::string_view member;
  std::string_view sub;
  Where In(std::string_view m) const { return member.empty() ? Where{owner, index, m, {}} : Where{owner, index, member, m}; }
  std::string Text() const {
    std::string t(owner);
    if (index >= 0) t.append("[").append(std::to_string(index)).append("]");
    if (!member.empty()) t.append(".").append(member);
    if (!sub.empty()) t.append(".").append(sub);
    return t;
  }
};

// The graph walk. Each step expects one type (SaveData -> list -> array -> LevelScores -> string, RANK),
// and no type can hold an object of its own type or of a type above it, so a reference cycle always
// meets an object of the wrong type and ends in an error; the walk is at most five objects deep.
class Mapper {
 public:
  // `layouts` is storage the caller may keep from one read to the next.
  Mapper(const Graph& g, Layouts& layouts, std::vector<std::string>* unknown = nullptr)
      : g_(g), layouts_(layouts), unknown_(unknown) {
    layouts_.For(g_);
  }

  Result<SaveData> Run() {
    const Object* root = g_.Find(g_.rootId);
    if (!root) return At(1, "root object " + std::to_string(g_.rootId) + " is not in the stream");
    if (auto e = ExpectClass(*root, ClassKind::SaveData, "SaveData", Where{"the root object"})) return *e;
    NoteUnknown(*root, {Name::currency, Name::vibrationsOff, Name::audio_volume, Name::LevelScores});
    Result<SaveData> result{SaveData{}};
    SaveData& data = *result;
    const Value* v = nullptr;
    if (auto e = Member(*root, Name::currency, v)) return *e;
    if (auto e = PrimitiveOf(*v, PrimitiveType::Single, Where{"SaveData", -1, "currency"})) return *e;
    data.currency = v->AsSingle();
    if (auto e = Member(*root, Name::vibrationsOff, v)) return *e;
    if (auto e = PrimitiveOf(*v, PrimitiveType::Boolean, Where{"SaveData", -1, "vibrationsOff"})) return *e;
    data.vibrationsOff = v->AsBoolean();
    if (auto e = Member(*root, Name::audio_volume, v)) return *e;
    if (auto e = PrimitiveOf(*v, PrimitiveType::Single, Where{"SaveData", -1, "audio_volume"})) return *e;
    data.audio_volume = v->AsSingle();
    if (auto e = Member(*root, Name::LevelScores, v)) return *e;
    if (v->kind == Value::Kind::Null) {
      data.LevelScores.reset();
      return result;
    }
    if (auto e = ReadList(*v, data)) return *e;
    return result;
  }

 private:
  std::string Describe(const Value& v) const {
    switch (v.kind) {
      case Value::Kind::Null: return "null";
      case Value::Kind::Primitive: return "a " + std::string(nrbf::PrimitiveTypeName(v.type));
      case Value::Kind::Reference: return Describe(*g_.Target(v));
    }
    return "?";
  }
  std::string Describe(const Object& o) const {
    switch (o.kind) {
      case Object::Kind::Class: return "class " + QuoteBytes(g_.Text(g_.MetaOf(o).name)) + " (object " + std::to_string(o.id) + ")";
      case Object::Kind::String: return "a string (object " + std::to_string(o.id) + ")";
      case Object::Kind::Array: return "an array (object " + std::to_string(o.id) + ")";
    }
    return "?";
  }

  const Layout& LayoutOf(const Object& classObject) const { return layouts_.ofMeta[static_cast<size_t>(classObject.meta)]; }

  // The checks are inline and their messages put together apart, only when one fails.
  [[gnu::always_inline]] std::optional<Error> ExpectClass(const Object& o, ClassKind kind, std::string_view name,
                                                          const Where& what) const {
    if (o.kind != Object::Kind::Class || LayoutOf(o).kind != kind) [[unlikely]] return NotClass(o, name, what);
    return std::nullopt;
  }
  [[gnu::cold]] [[gnu::noinline]] Error NotClass(const Object& o, std::string_view name, const Where& what) const {
    return At(o.offset, what.Text() + " is " + Describe(o) + ", expected class " + std::string(name));
  }

  // A member by name, through the metadata's layout.
  [[gnu::always_inline]] std::optional<Error> Member(const Object& o, Name name, const Value*& out) const {
    out = nullptr;
    if (o.kind == Object::Kind::Class) {
      const int32_t index = LayoutOf(o).member[static_cast<size_t>(name)];
      if (index >= 0) out = &g_.At(o, index);
    }
    if (!out) [[unlikely]] return NoMember(o, name);
    return std::nullopt;
  }
  [[gnu::cold]] [[gnu::noinline]] Error NoMember(const Object& o, Name name) const {
    return At(o.offset, "class " + QuoteBytes(g_.Text(g_.MetaOf(o).name)) + " (object " + std::to_string(o.id) +
                            ") has no member " + std::string(kNames[static_cast<size_t>(name)]));
  }

  [[gnu::always_inline]] std::optional<Error> PrimitiveOf(const Value& v, PrimitiveType type, const Where& what) const {
    if (!v.Is(type)) [[unlikely]] return NotPrimitive(v, type, what);
    return std::nullopt;
  }
  [[gnu::cold]] [[gnu::noinline]] Error NotPrimitive(const Value& v, PrimitiveType type, const Where& what) const {
    return At(v.offset, what.Text() + " is " + Describe(v) + ", expected a " + std::string(nrbf::PrimitiveTypeName(type)));
  }

  std::optional<Error> ReadList(const Value& listValue, SaveData& data) const {
    const Object* list = g_.Target(listValue);
    bool isList = false;
    if (list && list->kind == Object::Kind::Class) {
      const std::string_view name = g_.Text(g_.MetaOf(*list).name);
      constexpr size_t kPrefix = kListPrefix.size() + kEntryClass.size();
      isList = name.size() > kPrefix && name.starts_with(kListPrefix) && name.substr(kListPrefix.size()).starts_with(kEntryClass) &&
               (name[kPrefix] == ',' || name[kPrefix] == ']');
    }
    if (!isList) {
      return At(list ? list->offset : listValue.offset,
                "SaveData.LevelScores is " + Describe(listValue) + ", expected a System.Collections.Generic.List`1 of LevelScores");
    }
    const Value* items = nullptr;
    const Value* size = nullptr;
    const Value* version = nullptr;
    if (auto e = Member(*list, Name::_items, items)) return e;
    if (auto e = Member(*list, Name::_size, size)) return e;
    if (auto e = Member(*list, Name::_version, version)) return e;
    if (auto e = PrimitiveOf(*size, PrimitiveType::Int32, Where{"the list's _size"})) return e;
    if (auto e = PrimitiveOf(*version, PrimitiveType::Int32, Where{"the list's _version"})) return e;
    const Object* array = g_.Target(*items);
    const nrbf::ArrayInfo* shape = array && array->kind == Object::Kind::Array ? &g_.ArrayOf(*array) : nullptr;
    if (!shape || shape->rank != 1 || shape->elementType == BinaryType::Primitive ||
        shape->elementType == BinaryType::String || shape->elementType == BinaryType::PrimitiveArray ||
        shape->elementType == BinaryType::StringArray ||
        (shape->elementType == BinaryType::Class && g_.Text(shape->elementClass) != kEntryClass)) {
      return At(array ? array->offset : items->offset,
                "the list's _items is " + Describe(*items) + ", expected a one-dimensional array of LevelScores");
    }
    int32_t count = size->AsInt32();
    if (count < 0 || count > shape->length) {
      return At(size->offset, "the list's _size " + std::to_string(count) + " is outside its array of " +
                                  std::to_string(shape->length) + " items");
    }
    data.LevelScoresStorage = ListStorage{static_cast<int32_t>(shape->length), version->AsInt32(), count};
    std::vector<LevelScores>& entries = data.LevelScores.emplace();
    entries.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      const Value& element = g_.At(*array, i);
      LevelScores& s = entries.emplace_back();
      const Object* entry = g_.Target(element);
      if (entry && ReadEntryAsWritten(*entry, s)) continue;
      const Where what{"LevelScores", i};
      if (!entry) {
        return At(element.offset ? element.offset : array->offset, what.Text() + " is " + Describe(element) + ", expected class LevelScores");
      }
      if (auto e = ExpectClass(*entry, ClassKind::LevelScores, kEntryClass, what)) return e;
      if (auto e = ReadEntry(*entry, what, s)) return e;
    }
    return std::nullopt;
  }

  // An entry as the game writes it (every member there with its type, the rank a RANK record), checked
  // and read in one pass. False sends the entry the careful way (ReadEntry), which takes every other
  // arrangement the format allows and words the error; `s` is only written when this succeeds.
  bool ReadEntryAsWritten(const Object& entry, LevelScores& s) const {
    if (entry.kind != Object::Kind::Class) return false;
    const Layout& l = LayoutOf(entry);
    if (l.kind != ClassKind::LevelScores || !l.complete) return false;
    const Value& name = g_.At(entry, l[Name::levelName]);
    const Value& combo = g_.At(entry, l[Name::best_Combo]);
    const Value& score = g_.At(entry, l[Name::best_score]);
    const Value& rankValue = g_.At(entry, l[Name::higest_Rank]);
    const Value& flag = g_.At(entry, l[Name::pattern_obstacle_unlocked]);
    const Object* text = g_.Target(name);
    if (name.kind != Value::Kind::Null && (!text || text->kind != Object::Kind::String)) return false;
    if (!combo.Is(PrimitiveType::Int32) || !score.Is(PrimitiveType::Int32) || !flag.Is(PrimitiveType::Boolean)) return false;
    const Object* rank = g_.Target(rankValue);
    if (!rank || rank->kind != Object::Kind::Class) return false;
    const Layout& r = LayoutOf(*rank);
    if (r.kind != ClassKind::RANK || !r.complete) return false;
    const Value& rankBits = g_.At(*rank, r[Name::value__]);
    if (!rankBits.Is(PrimitiveType::Int32)) return false;
    if (unknown_) {
      NoteUnknown(entry, {Name::levelName, Name::best_Combo, Name::best_score, Name::higest_Rank,
                          Name::pattern_obstacle_unlocked});
    }
    if (text) s.levelName.emplace(g_.Text(text->text));
    s.best_Combo = combo.AsInt32();
    s.best_score = score.AsInt32();
    s.higest_Rank = static_cast<RANK>(rankBits.AsInt32());
    s.pattern_obstacle_unlocked = flag.AsBoolean();
    return true;
  }

  std::optional<Error> ReadEntry(const Object& entry, const Where& what, LevelScores& s) const {
    NoteUnknown(entry, {Name::levelName, Name::best_Combo, Name::best_score, Name::higest_Rank,
                        Name::pattern_obstacle_unlocked});
    const Value* v = nullptr;
    if (auto e = Member(entry, Name::levelName, v)) return e;
    if (v->kind != Value::Kind::Null) {
      const Object* text = g_.Target(*v);
      if (!text || text->kind != Object::Kind::String) {
        return At(v->offset, what.In("levelName").Text() + " is " + Describe(*v) + ", expected a string");
      }
      s.levelName.emplace(g_.Text(text->text));
    }
    if (auto e = Member(entry, Name::best_Combo, v)) return e;
    if (auto e = PrimitiveOf(*v, PrimitiveType::Int32, what.In("best_Combo"))) return e;
    s.best_Combo = v->AsInt32();
    if (auto e = Member(entry, Name::best_score, v)) return e;
    if (auto e = PrimitiveOf(*v, PrimitiveType::Int32, what.In("best_score"))) return e;
    s.best_score = v->AsInt32();
    if (auto e = Member(entry, Name::higest_Rank, v)) return e;
    if (auto e = ReadRank(*v, what.In("higest_Rank"), s.higest_Rank)) return e;
    if (auto e = Member(entry, Name::pattern_obstacle_unlocked, v)) return e;
    if (auto e = PrimitiveOf(*v, PrimitiveType::Boolean, what.In("pattern_obstacle_unlocked"))) return e;
    s.pattern_obstacle_unlocked = v->AsBoolean();
    return std::nullopt;
  }

  // An enumeration value: a nested record of class RANK whose member value__ is its Int32. A bare Int32
  // (a writer that stores the underlying value) reads too.
  std::optional<Error> ReadRank(const Value& v, const Where& what, RANK& rank) const {
    if (v.Is(PrimitiveType::Int32)) {
      rank = static_cast<RANK>(v.AsInt32());
      return std::nullopt;
    }
    const Object* o = g_.Target(v);
    if (!o || o->kind != Object::Kind::Class || LayoutOf(*o).kind != ClassKind::RANK) {
      return At(o ? o->offset : v.offset, what.Text() + " is " + Describe(v) + ", expected class RANK");
    }
    const Value* value = nullptr;
    if (auto e = Member(*o, Name::value__, value)) return e;
    if (auto e = PrimitiveOf(*value, PrimitiveType::Int32, what.In("value__"))) return e;
    rank = static_cast<RANK>(value->AsInt32());
    return std::nullopt;
  }

  // Members of the save's own records that this build does not know (a newer build's), once per
  // class metadata: they are read past, and the caller keeps the file before a rewrite drops them.
  void NoteUnknown(const Object& o, std::initializer_list<Name> known) const {
    if (!unknown_ || o.kind != Object::Kind::Class) return;
    if (std::find(noted_.begin(), noted_.end(), o.meta) != noted_.end()) return;
    noted_.push_back(o.meta);
    const nrbf::ClassMeta& meta = g_.MetaOf(o);
    for (const nrbf::MemberInfo& m : g_.MembersOf(meta)) {
      const std::optional<Name> name = NameOf(g_.Text(m.name));
      const bool isKnown = name && std::find(known.begin(), known.end(), *name) != known.end();
      if (!isKnown) unknown_->push_back(QuoteBytes(g_.Text(meta.name)) + "." + QuoteBytes(g_.Text(m.name)));
    }
  }

  const Graph& g_;
  Layouts& layouts_;
  std::vector<std::string>* unknown_ = nullptr;
  mutable std::vector<int> noted_;
};

// What a thread keeps from one read to the next: the graph reader's storage and the layouts. A read
// of an unusually large stream lets go of it afterwards.
struct ReadScratch {
  std::unique_ptr<nrbf::GraphReader> reader = std::make_unique<nrbf::GraphReader>();
  Layouts layouts;
};
constexpr size_t kKeptReadStorage = size_t{4} << 20;

}  // namespace

Result<SaveData> SaveFromGraph(const nrbf::Graph& graph) {
  Layouts layouts;
  return Mapper(graph, layouts).Run();
}

Result<SaveData> ReadSave(std::span<const uint8_t> bytes, std::string* libraryName, SaveReadNotes* notes) {
  thread_local ReadScratch scratch;
  nrbf::GraphReader& reader = *scratch.reader;
  Result<SaveData> data = [&]() -> Result<SaveData> {
    if (Status read = reader.Read(bytes); !read) return read.error();
    const Graph& graph = reader.graph();
    std::vector<std::string> unknown;
    Result<SaveData> mapped = Mapper(graph, scratch.layouts, notes ? &unknown : nullptr).Run();
    if (mapped && libraryName) *libraryName = graph.LibraryOf(graph.MetaOf(*graph.Find(graph.rootId)));
    if (mapped && notes) {
      notes->unknownMembers = std::move(unknown);
      notes->bytesAfterEnd = graph.bytesAfterEnd;
    }
    return mapped;
  }();
  if (reader.StorageBytes() > kKeptReadStorage) {
    scratch.reader = std::make_unique<nrbf::GraphReader>();
    scratch.layouts = Layouts{};  // the new reader numbers its class records anew
  }
  return data;
}

namespace {

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kListId = 3;
constexpr int32_t kArrayId = 4;
constexpr int32_t kFirstEntryId = 5;

// The class records of the standard layout, which depend on nothing but the library name: written once
// for a name and kept (per thread), so a save copies them instead of writing every member name and type.
struct ClassRecords {
  std::string library;
  std::vector<uint8_t> start;       // the header, the library record and the root's class record
  std::vector<uint8_t> list;        // the list's class record
  std::vector<uint8_t> entry;       // the first entry's class record
  std::vector<uint8_t> rankAfterId; // the first RANK's class record after its type and id
};

const ClassRecords& ClassRecordsFor(std::string_view libraryName) {
  using nrbf::MemberSpec;
  thread_local ClassRecords r;
  if (!r.start.empty() && r.library == libraryName) return r;
  r.library = std::string(libraryName);
  const std::string listClass = ListClassName(libraryName);
  const std::string arrayClass = std::string(kEntryClass) + "[]";

  nrbf::RecordWriter w;
  w.Header(kRootId);
  w.Library(kLibraryId, libraryName);
  const MemberSpec root[] = {
      {"currency", BinaryType::Primitive, PrimitiveType::Single},
      {"vibrationsOff", BinaryType::Primitive, PrimitiveType::Boolean},
      {"audio_volume", BinaryType::Primitive, PrimitiveType::Single},
      {"LevelScores", BinaryType::SystemClass, PrimitiveType::Int32, listClass},
  };
  w.ClassWithMembersAndTypes(kRootId, "SaveData", root, kLibraryId);
  r.start = w.Take();

  const MemberSpec list[] = {
      {"_items", BinaryType::Class, PrimitiveType::Int32, arrayClass, kLibraryId},
      {"_size", BinaryType::Primitive, PrimitiveType::Int32},
      {"_version", BinaryType::Primitive, PrimitiveType::Int32},
  };
  w.SystemClassWithMembersAndTypes(kListId, listClass, list);
  r.list = w.Take();

  const MemberSpec entry[] = {
      {"levelName", BinaryType::String},
      {"best_Combo", BinaryType::Primitive, PrimitiveType::Int32},
      {"best_score", BinaryType::Primitive, PrimitiveType::Int32},
      {"higest_Rank", BinaryType::Class, PrimitiveType::Int32, "RANK", kLibraryId},
      {"pattern_obstacle_unlocked", BinaryType::Primitive, PrimitiveType::Boolean},
  };
  w.ClassWithMembersAndTypes(kFirstEntryId, kEntryClass, entry, kLibraryId);
  r.entry = w.Take();

  const MemberSpec rank[] = {{"value__", BinaryType::Primitive, PrimitiveType::Int32}};
  w.ClassWithMembersAndTypes(0, "RANK", rank, kLibraryId);
  r.rankAfterId = w.Take();
  r.rankAfterId.erase(r.rankAfterId.begin(), r.rankAfterId.begin() + 5);
  return r;
}

std::vector<uint8_t> WriteStandardLayout(const SaveData& data, std::string_view libraryName, bool shareEqualNames) {
  const ClassRecords& records = ClassRecordsFor(libraryName);
  nrbf::RecordWriter w;
  const size_t entries = data.LevelScores ? data.LevelScores->size() : 0;
  size_t textBytes = 0;
  for (size_t i = 0; i < entries; ++i) {
    const auto& name = (*data.LevelScores)[i].levelName;
    textBytes += name ? name->size() : 0;
  }
  // What follows the class records: per entry at most 47 bytes beside its name; the array's nulls.
  w.Reserve(records.start.size() + records.list.size() + records.entry.size() + records.rankAfterId.size() + 64 +
            entries * 47 + textBytes);
  w.Raw(records.start);
  w.Single(data.currency);
  w.Boolean(data.vibrationsOff);
  w.Single(data.audio_volume);
  if (!data.LevelScores) {
    w.Nulls(1);
    w.MessageEnd();
    return w.Take();
  }
  w.Reference(kListId);

  // The list, then its items array, both referenced objects written after their referrer.
  const ListStorage storage = StorageToWrite(data);
  w.Raw(records.list);
  w.Reference(kArrayId);
  w.Int32(storage.size);
  w.Int32(storage.version);

  w.BinaryArraySingleClass(kArrayId, storage.capacity, kEntryClass, kLibraryId);
  // Ids are handed out in the order objects are met, one counter for objects and libraries (root 1,
  // library 2, list 3, array 4, the entries from 5); nested value-type records (the RANK values) take
  // the negative of the next number.
  int32_t nextId = kFirstEntryId;
  for (size_t i = 0; i < entries; ++i) w.Reference(nextId++);
  w.Nulls(int64_t{storage.capacity} - storage.size);

  int32_t rankMetaId = 0;
  std::unordered_map<std::string_view, int32_t> nameIds;
  int32_t lastNameId = 0;
  for (size_t i = 0; i < entries; ++i) {
    const LevelScores& s = (*data.LevelScores)[i];
    const int32_t id = kFirstEntryId + static_cast<int32_t>(i);
    if (i == 0) {
      w.Raw(records.entry);
    } else {
      w.ClassWithId(id, kFirstEntryId);
    }
    if (!s.levelName) {
      w.Nulls(1);
    } else if (auto it = shareEqualNames ? nameIds.find(*s.levelName) : nameIds.end(); it != nameIds.end()) {
      // The standard serialiser spends a number on every lookup of an object it has met before, unless
      // it is the very object it looked up last (here: the previous name).
      if (it->second != lastNameId) ++nextId;
      lastNameId = it->second;
      w.Reference(it->second);
    } else {
      const int32_t nameId = nextId++;
      if (shareEqualNames) nameIds.emplace(*s.levelName, nameId);
      lastNameId = nameId;
      w.String(nameId, *s.levelName);
    }
    w.Int32(s.best_Combo);
    w.Int32(s.best_score);
    const int32_t rankId = -(nextId++);
    if (rankMetaId == 0) {
      w.Record(nrbf::RecordType::ClassWithMembersAndTypes);
      w.Int32(rankId);
      w.Raw(records.rankAfterId);
      rankMetaId = rankId;
    } else {
      w.ClassWithId(rankId, rankMetaId);
    }
    w.Int32(static_cast<int32_t>(s.higest_Rank));
    w.Boolean(s.pattern_obstacle_unlocked);
  }
  w.MessageEnd();
  return w.Take();
}

}  // namespace

std::vector<uint8_t> WriteSave(const SaveData& data, std::string_view libraryName) {
  return WriteStandardLayout(data, libraryName, false);
}

std::vector<uint8_t> WriteSave(const SaveData& data, const SaveWriteOptions& options) {
  return WriteStandardLayout(data, options.libraryName, options.shareEqualNames);
}

Result<SaveData> LoadSaveFile(const std::filesystem::path& path, std::string* libraryName, SaveReadNotes* notes) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return bytes.error();
  auto data = ReadSave(*bytes, libraryName, notes);
  if (!data) return MakeError(path.string() + ": " + data.message());
  return data;
}

Status WriteSaveFile(const std::filesystem::path& path, const SaveData& data, std::string_view libraryName) {
  std::vector<uint8_t> bytes = WriteSave(data, libraryName);
  return WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace glyph
