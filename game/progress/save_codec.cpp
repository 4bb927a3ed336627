// save_codec.cpp: maps the [MS-NRBF] object graph to SaveData by names and types, and writes SaveData in
// the order, ids and layout of the standard serialiser.
#include "game/progress/save_codec.h"

#include <algorithm>
#include <array>
#include <iterator>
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
  explicit Mapper(const Graph& g, std::vector<std::string>* unknown = nullptr) : g_(g), unknown_(unknown) {
    cache_.reserve(8);
  }

  Result<SaveData> Run() {
    const Object* root = g_.Find(g_.rootId);
    if (!root) return At(1, "root object " + std::to_string(g_.rootId) + " is not in the stream");
    if (auto e = ExpectClass(*root, "SaveData", Where{"the root object"})) return *e;
    NoteUnknown(*root, {Name::currency, Name::vibrationsOff, Name::audio_volume, Name::LevelScores});
    SaveData data;
    const Value* v = nullptr;
    if (auto e = Member(*root, Name::currency, v)) return *e;
    if (auto e = PrimitiveOf(*v, PrimitiveType::Single, Where{"SaveData", -1, "currency"})) return *e;
    data.currency = v->primitive.AsSingle();
    if (auto e = Member(*root, Name::vibrationsOff, v)) return *e;
    if (auto e = PrimitiveOf(*v, PrimitiveType::Boolean, Where{"SaveData", -1, "vibrationsOff"})) return *e;
    data.vibrationsOff = v->primitive.AsBoolean();
    if (auto e = Member(*root, Name::audio_volume, v)) return *e;
    if (auto e = PrimitiveOf(*v, PrimitiveType::Single, Where{"SaveData", -1, "audio_volume"})) return *e;
    data.audio_volume = v->primitive.AsSingle();
    if (auto e = Member(*root, Name::LevelScores, v)) return *e;
    if (v->kind == Value::Kind::Null) {
      data.LevelScores.reset();
      return data;
    }
    if (auto e = ReadList(*v, data)) return *e;
    return data;
  }

 private:
  std::string Describe(const Value& v) const {
    switch (v.kind) {
      case Value::Kind::Null: return "null";
      case Value::Kind::Primitive: return "a " + std::string(nrbf::PrimitiveTypeName(v.primitive.type));
      case Value::Kind::Reference: {
        const Object* o = g_.Find(v.id);
        return o ? Describe(*o) : "object " + std::to_string(v.id);
      }
    }
    return "?";
  }
  std::string Describe(const Object& o) const {
    switch (o.kind) {
      case Object::Kind::Class: return "class " + QuoteBytes(g_.MetaOf(o).name) + " (object " + std::to_string(o.id) + ")";
      case Object::Kind::String: return "a string (object " + std::to_string(o.id) + ")";
      case Object::Kind::Array: return "an array (object " + std::to_string(o.id) + ")";
    }
    return "?";
  }

  std::optional<Error> ExpectClass(const Object& o, std::string_view name, const Where& what) const {
    if (o.kind != Object::Kind::Class || g_.MetaOf(o).name != name) {
      return At(o.offset, what.Text() + " is " + Describe(o) + ", expected class " + std::string(name));
    }
    return std::nullopt;
  }

  // A member by name. Every entry of a save shares one class metadata, so each name's member index is
  // looked up once per metadata.
  std::optional<Error> Member(const Object& o, Name name, const Value*& out) const {
    out = nullptr;
    if (o.kind == Object::Kind::Class) {
      if (cache_.size() <= static_cast<size_t>(o.meta)) cache_.resize(static_cast<size_t>(o.meta) + 1, kUnknownLayout);
      int& index = cache_[static_cast<size_t>(o.meta)][static_cast<size_t>(name)];
      if (index == -2) {
        const auto& members = g_.MetaOf(o).members;
        index = -1;
        for (size_t i = 0; i < members.size() && index < 0; ++i) {
          if (members[i].name == kNames[static_cast<size_t>(name)]) index = static_cast<int>(i);
        }
      }
      if (index >= 0) out = &g_.At(o, index);
    }
    if (!out) {
      return At(o.offset, "class " + QuoteBytes(g_.MetaOf(o).name) + " (object " + std::to_string(o.id) + ") has no member " +
                              std::string(kNames[static_cast<size_t>(name)]));
    }
    return std::nullopt;
  }

  std::optional<Error> PrimitiveOf(const Value& v, PrimitiveType type, const Where& what) const {
    if (v.kind != Value::Kind::Primitive || v.primitive.type != type) {
      return At(v.offset, what.Text() + " is " + Describe(v) + ", expected a " +
                              std::string(nrbf::PrimitiveTypeName(type)));
    }
    return std::nullopt;
  }

  // The object a value refers to, which must exist (the parser checked every reference).
  const Object* Target(const Value& v) const { return v.kind == Value::Kind::Reference ? g_.Find(v.id) : nullptr; }

  std::optional<Error> ReadList(const Value& listValue, SaveData& data) const {
    const Object* list = Target(listValue);
    bool isList = false;
    if (list && list->kind == Object::Kind::Class) {
      const std::string& name = g_.MetaOf(*list).name;
      std::string prefix = std::string(kListPrefix) + std::string(kEntryClass);
      isList = name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
               (name[prefix.size()] == ',' || name[prefix.size()] == ']');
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
    const Object* array = Target(*items);
    if (!array || array->kind != Object::Kind::Array || array->lengths.size() != 1 ||
        array->elementType == BinaryType::Primitive || array->elementType == BinaryType::String ||
        array->elementType == BinaryType::PrimitiveArray || array->elementType == BinaryType::StringArray ||
        (array->elementType == BinaryType::Class && array->elementClass != kEntryClass)) {
      return At(array ? array->offset : items->offset,
                "the list's _items is " + Describe(*items) + ", expected a one-dimensional array of LevelScores");
    }
    int32_t count = size->primitive.AsInt32();
    if (count < 0 || count > array->length) {
      return At(size->offset, "the list's _size " + std::to_string(count) + " is outside its array of " +
                                  std::to_string(array->length) + " items");
    }
    data.LevelScoresStorage = ListStorage{static_cast<int32_t>(array->length), version->primitive.AsInt32(), count};
    std::vector<LevelScores> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      const Value& element = g_.At(*array, i);
      const Where what{"LevelScores", i};
      const Object* entry = Target(element);
      if (!entry) {
        return At(element.offset ? element.offset : array->offset, what.Text() + " is " + Describe(element) + ", expected class LevelScores");
      }
      if (auto e = ExpectClass(*entry, kEntryClass, what)) return e;
      LevelScores s;
      if (auto e = ReadEntry(*entry, what, s)) return e;
      entries.push_back(std::move(s));
    }
    data.LevelScores = std::move(entries);
    return std::nullopt;
  }

  std::optional<Error> ReadEntry(const Object& entry, const Where& what, LevelScores& s) const {
    NoteUnknown(entry, {Name::levelName, Name::best_Combo, Name::best_score, Name::higest_Rank,
                        Name::pattern_obstacle_unlocked});
    const Value* v = nullptr;
    if (auto e = Member(entry, Name::levelName, v)) return e;
    if (v->kind != Value::Kind::Null) {
      const Object* text = Target(*v);
      if (!text || text->kind != Object::Kind::String) {
        return At(v->offset, what.In("levelName").Text() + " is " + Describe(*v) + ", expected a string");
      }
      s.levelName = text->text;
    }
    if (auto e = Member(entry, Name::best_Combo, v)) return e;
    if (auto e = PrimitiveOf(*v, PrimitiveType::Int32, what.In("best_Combo"))) return e;
    s.best_Combo = v->primitive.AsInt32();
    if (auto e = Member(entry, Name::best_score, v)) return e;
    if (auto e = PrimitiveOf(*v, PrimitiveType::Int32, what.In("best_score"))) return e;
    s.best_score = v->primitive.AsInt32();
    if (auto e = Member(entry, Name::higest_Rank, v)) return e;
    if (auto e = ReadRank(*v, what.In("higest_Rank"), s.higest_Rank)) return e;
    if (auto e = Member(entry, Name::pattern_obstacle_unlocked, v)) return e;
    if (auto e = PrimitiveOf(*v, PrimitiveType::Boolean, what.In("pattern_obstacle_unlocked"))) return e;
    s.pattern_obstacle_unlocked = v->primitive.AsBoolean();
    return std::nullopt;
  }

  // An enumeration value: a nested record of class RANK whose member value__ is its Int32. A bare Int32
  // (a writer that stores the underlying value) reads too.
  std::optional<Error> ReadRank(const Value& v, const Where& what, RANK& rank) const {
    if (v.kind == Value::Kind::Primitive && v.primitive.type == PrimitiveType::Int32) {
      rank = static_cast<RANK>(v.primitive.AsInt32());
      return std::nullopt;
    }
    const Object* o = Target(v);
    if (!o || o->kind != Object::Kind::Class || g_.MetaOf(*o).name != "RANK") {
      return At(o ? o->offset : v.offset, what.Text() + " is " + Describe(v) + ", expected class RANK");
    }
    const Value* value = nullptr;
    if (auto e = Member(*o, Name::value__, value)) return e;
    if (auto e = PrimitiveOf(*value, PrimitiveType::Int32, what.In("value__"))) return e;
    rank = static_cast<RANK>(value->primitive.AsInt32());
    return std::nullopt;
  }

  // Members of the save's own records that this build does not know (a newer build's), once per
  // class metadata: they are read past, and the caller keeps the file before a rewrite drops them.
  void NoteUnknown(const Object& o, std::initializer_list<Name> known) const {
    if (!unknown_ || o.kind != Object::Kind::Class) return;
    if (std::find(noted_.begin(), noted_.end(), o.meta) != noted_.end()) return;
    noted_.push_back(o.meta);
    const nrbf::ClassMeta& meta = g_.MetaOf(o);
    for (const nrbf::MemberInfo& m : meta.members) {
      bool isKnown = false;
      for (Name n : known) isKnown = isKnown || m.name == kNames[static_cast<size_t>(n)];
      if (!isKnown) unknown_->push_back(QuoteBytes(meta.name) + "." + QuoteBytes(m.name));
    }
  }

  // Per class metadata, the member index of each name: -2 not looked up yet, -1 none.
  using Layout = std::array<int, kNameCount>;
  static constexpr Layout kUnknownLayout = [] {
    Layout l{};
    l.fill(-2);
    return l;
  }();
  const Graph& g_;
  std::vector<std::string>* unknown_ = nullptr;
  mutable std::vector<int> noted_;
  mutable std::vector<Layout> cache_;
};

}  // namespace

Result<SaveData> SaveFromGraph(const nrbf::Graph& graph) { return Mapper(graph).Run(); }

Result<SaveData> ReadSave(std::span<const uint8_t> bytes, std::string* libraryName, SaveReadNotes* notes) {
  auto graph = nrbf::ParseGraph(bytes);
  if (!graph) return graph.error();
  std::vector<std::string> unknown;
  auto data = Mapper(*graph, notes ? &unknown : nullptr).Run();
  if (data && libraryName) {
    const nrbf::Object* root = graph->Find(graph->rootId);
    *libraryName = graph->LibraryOf(graph->MetaOf(*root));
  }
  if (data && notes) {
    notes->unknownMembers = std::move(unknown);
    notes->bytesAfterEnd = graph->bytesAfterEnd;
  }
  return data;
}

std::vector<uint8_t> WriteSave(const SaveData& data, std::string_view libraryName) {
  SaveWriteOptions options;
  options.libraryName = std::string(libraryName);
  return WriteSave(data, options);
}

std::vector<uint8_t> WriteSave(const SaveData& data, const SaveWriteOptions& options) {
  using nrbf::MemberSpec;
  constexpr int32_t kRootId = 1;
  constexpr int32_t kLibraryId = 2;
  const std::string listClass = ListClassName(options.libraryName);

  nrbf::RecordWriter w;
  const size_t entries = data.LevelScores ? data.LevelScores->size() : 0;
  w.Reserve(512 + options.libraryName.size() * 3 + entries * 48);
  w.Header(kRootId);
  w.Library(kLibraryId, options.libraryName);

  // Ids are handed out in the order objects are met, one counter for objects and libraries; nested
  // value-type records (the RANK values) take the negative of the next number.
  int32_t nextId = kLibraryId + 1;
  const MemberSpec root[] = {
      {"currency", BinaryType::Primitive, PrimitiveType::Single},
      {"vibrationsOff", BinaryType::Primitive, PrimitiveType::Boolean},
      {"audio_volume", BinaryType::Primitive, PrimitiveType::Single},
      {"LevelScores", BinaryType::SystemClass, PrimitiveType::Int32, listClass},
  };
  w.ClassWithMembersAndTypes(kRootId, "SaveData", root, kLibraryId);
  w.Single(data.currency);
  w.Boolean(data.vibrationsOff);
  w.Single(data.audio_volume);
  if (!data.LevelScores) {
    w.Nulls(1);
    w.MessageEnd();
    return w.Take();
  }
  const int32_t listId = nextId++;
  w.Reference(listId);

  // The list, then its items array, both referenced objects written after their referrer.
  const ListStorage storage = StorageToWrite(data);
  const std::string arrayClass = std::string(kEntryClass) + "[]";
  const MemberSpec list[] = {
      {"_items", BinaryType::Class, PrimitiveType::Int32, arrayClass, kLibraryId},
      {"_size", BinaryType::Primitive, PrimitiveType::Int32},
      {"_version", BinaryType::Primitive, PrimitiveType::Int32},
  };
  w.SystemClassWithMembersAndTypes(listId, listClass, list);
  const int32_t arrayId = nextId++;
  w.Reference(arrayId);
  w.Int32(storage.size);
  w.Int32(storage.version);

  w.BinaryArraySingleClass(arrayId, storage.capacity, kEntryClass, kLibraryId);
  const int32_t firstEntryId = nextId;
  for (size_t i = 0; i < entries; ++i) w.Reference(nextId++);
  w.Nulls(int64_t{storage.capacity} - storage.size);

  const MemberSpec entry[] = {
      {"levelName", BinaryType::String},
      {"best_Combo", BinaryType::Primitive, PrimitiveType::Int32},
      {"best_score", BinaryType::Primitive, PrimitiveType::Int32},
      {"higest_Rank", BinaryType::Class, PrimitiveType::Int32, "RANK", kLibraryId},
      {"pattern_obstacle_unlocked", BinaryType::Primitive, PrimitiveType::Boolean},
  };
  const MemberSpec rank[] = {{"value__", BinaryType::Primitive, PrimitiveType::Int32}};
  int32_t rankMetaId = 0;
  std::unordered_map<std::string_view, int32_t> nameIds;
  int32_t lastNameId = 0;
  for (size_t i = 0; i < entries; ++i) {
    const LevelScores& s = (*data.LevelScores)[i];
    const int32_t id = firstEntryId + static_cast<int32_t>(i);
    if (i == 0) {
      w.ClassWithMembersAndTypes(id, kEntryClass, entry, kLibraryId);
    } else {
      w.ClassWithId(id, firstEntryId);
    }
    if (!s.levelName) {
      w.Nulls(1);
    } else if (auto it = options.shareEqualNames ? nameIds.find(*s.levelName) : nameIds.end(); it != nameIds.end()) {
      // The standard serialiser spends a number on every lookup of an object it has met before, unless
      // it is the very object it looked up last (here: the previous name).
      if (it->second != lastNameId) ++nextId;
      lastNameId = it->second;
      w.Reference(it->second);
    } else {
      const int32_t nameId = nextId++;
      if (options.shareEqualNames) nameIds.emplace(*s.levelName, nameId);
      lastNameId = nameId;
      w.String(nameId, *s.levelName);
    }
    w.Int32(s.best_Combo);
    w.Int32(s.best_score);
    const int32_t rankId = -(nextId++);
    if (rankMetaId == 0) {
      w.ClassWithMembersAndTypes(rankId, "RANK", rank, kLibraryId);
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
