// nrbf_reader.h: a record-level reader of [MS-NRBF] streams that resolves the object graph, written from
// the published format. It knows nothing of the game's records: save_codec maps the graph to SaveData.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/result.h"
#include "game/progress/nrbf_format.h"

namespace glyph::nrbf {

// A text of the stream (a name, a string value, a library name, a Decimal) as a range of Graph::text,
// the graph's own copy of the stream's bytes, so the graph does not depend on the input's lifetime.
struct TextRef {
  size_t at = 0;
  uint32_t size = 0;
};

// One primitive value in its little-endian bits. A Char keeps its UTF-8 bytes (low byte first); a
// Decimal keeps the index of its text in Graph::decimals.
struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  uint64_t bits = 0;

  bool AsBoolean() const { return bits != 0; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  float AsSingle() const;
};

// A member value or array element that is not null: a primitive, or a reference to an object of the
// graph (an object written inline at that place or a MemberReference; the graph does not tell them
// apart). Graph::At gives a null Value for the slots null records and null runs cover. All zero is a
// null value: the fields have no initialisers so the reader can make values in bulk without a loop.
struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  uint64_t bits;             // Primitive: the value's bits, as Primitive::bits
  size_t offset;             // where the value starts in the stream
  int32_t id;                // Reference: the object id
  uint32_t object;           // Reference: the object's position in Graph::objects (resolved after the stream)
  int32_t index;             // the member or element index it fills (array lengths stay within 2^31-1)
  Kind kind;
  PrimitiveType type;        // Primitive

  Primitive primitive() const { return Primitive{type, bits}; }
  bool Is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
  bool AsBoolean() const { return bits != 0; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  float AsSingle() const { return primitive().AsSingle(); }
};

// What the stream says of one member: its name and, in the *AndTypes records, its type.
struct MemberInfo {
  TextRef name;
  std::optional<BinaryType> type;   // empty for ClassWithMembers / SystemClassWithMembers
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive, PrimitiveArray
  TextRef className;                // SystemClass, Class
  int32_t libraryId = 0;            // Class
};

// Class metadata, shared by the class record that brings it and every ClassWithId that reuses it. Its
// members are a range of Graph::members.
struct ClassMeta {
  TextRef name;
  uint32_t firstMember = 0;
  uint32_t memberCount = 0;
  bool system = false;              // SystemClass* records: no library
  int32_t libraryId = 0;            // ClassWith* records
  size_t offset = 0;                // the record that brought it
  // The same number for class records of the same bytes that one reader has read (0: not numbered),
  // for callers that keep what they work out of a class from one stream to the next.
  uint32_t shape = 0;
};

// What an array record says of its shape and elements. Lengths (then lower bounds, for the *Offset
// kinds) are a range of Graph::dimensions.
struct ArrayInfo {
  BinaryArrayType arrayType = BinaryArrayType::Single;
  BinaryType elementType = BinaryType::Object;
  PrimitiveType elementPrimitive = PrimitiveType::Int32;
  bool hasLowerBounds = false;
  int32_t elementLibraryId = 0;
  int64_t length = 0;               // number of elements (product of lengths)
  uint32_t firstDimension = 0;
  uint32_t rank = 1;
  TextRef elementClass;             // SystemClass / Class element types
};

struct Object {
  enum class Kind : uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  RecordType record = RecordType::ClassWithMembersAndTypes;
  int32_t id = 0;
  size_t offset = 0;                // start of the object's record

  // Class and Array: the values, as a range of Graph::values ordered by index. Classes of a few members
  // have one value per member, nulls included; arrays and larger classes only those that are not null
  // (null runs are not expanded), so memory stays proportional to the stream.
  uint32_t firstValue = 0;
  uint32_t valueCount = 0;

  int32_t meta = -1;                // Class: index into Graph::metas
  int32_t array = -1;               // Array: index into Graph::arrays
  TextRef text;                     // String: the bytes as stored (UTF-8)
};

// Ids to positions: ids within a window around 0 (what writers hand out, counting up from 1 and down
// from -1) in a direct table, others by open addressing. Keys are any int32, 0 included.
class IdIndex {
 public:
  // Empties the index, with a direct window for about `count` ids each way, keeping the storage it has.
  void Reset(size_t count);
  bool Insert(int32_t id, uint32_t position) {  // false when the id is there already
    const uint64_t cell = static_cast<uint64_t>(int64_t{id} + window_);
    if (cell < near_.size()) [[likely]] {
      if (near_[cell] != 0) return false;
      near_[cell] = position + 1;
      return true;
    }
    return InsertFar(id, position);
  }
  std::optional<uint32_t> Find(int32_t id) const {
    const uint64_t cell = static_cast<uint64_t>(int64_t{id} + window_);
    if (cell < near_.size()) [[likely]] {
      if (near_[cell] == 0) return std::nullopt;
      return near_[cell] - 1;
    }
    return FindFar(id);
  }

 private:
  bool InsertFar(int32_t id, uint32_t position);
  std::optional<uint32_t> FindFar(int32_t id) const;
  void GrowFar();
  std::vector<uint32_t> near_;  // position + 1 of id (id + window_), 0 when free
  int64_t window_ = 0;
  std::vector<std::pair<int32_t, uint32_t>> far_;  // id 0 marks a free cell (0 is always in the window)
  size_t farUsed_ = 0;
};

struct Graph {
  int32_t rootId = 0;
  std::vector<Object> objects;      // in stream order
  std::vector<Value> values;
  std::vector<ClassMeta> metas;
  std::vector<MemberInfo> members;
  std::vector<ArrayInfo> arrays;
  std::vector<int32_t> dimensions;
  std::vector<std::pair<int32_t, TextRef>> libraries;  // in stream order
  std::vector<TextRef> decimals;
  std::string text;                 // a copy of the stream, where the TextRefs point
  IdIndex index;                    // object ids
  IdIndex libraryIndex;             // library ids to positions in `libraries`
  size_t bytesAfterEnd = 0;         // bytes after MessageEnd, which the reader ignores

  std::string_view Text(TextRef t) const { return std::string_view(text.data() + t.at, t.size); }
  const Object* Find(int32_t id) const;
  const ClassMeta& MetaOf(const Object& classObject) const { return metas[static_cast<size_t>(classObject.meta)]; }
  const ArrayInfo& ArrayOf(const Object& arrayObject) const { return arrays[static_cast<size_t>(arrayObject.array)]; }
  std::span<const MemberInfo> MembersOf(const ClassMeta& meta) const {
    return std::span<const MemberInfo>(members).subspan(meta.firstMember, meta.memberCount);
  }
  std::span<const int32_t> Lengths(const ArrayInfo& a) const {
    return std::span<const int32_t>(dimensions).subspan(a.firstDimension, a.rank);
  }
  // The object a reference value points at; nullptr for null and primitive values.
  const Object* Target(const Value& v) const {
    return v.kind == Value::Kind::Reference ? &objects[v.object] : nullptr;
  }
  // The value in a slot of a class or array; a null value for slots a null record or null run covered.
  const Value& At(const Object& object, int64_t slot) const {
    // Without nulls before it, a slot's value sits at its own place (the common case: members).
    if (slot >= 0 && slot < object.valueCount) [[likely]] {
      const Value& v = values[object.firstValue + static_cast<size_t>(slot)];
      if (v.index == slot) return v;
    }
    return Search(object, slot);
  }
  // The value of the named member of a class object (null value when it is null), or nullptr when the
  // class has no member of that name.
  const Value* Member(const Object& classObject, std::string_view name) const;
  // The library name of a class, "" for system classes.
  std::string_view LibraryOf(const ClassMeta& meta) const;
  std::optional<std::string_view> Library(int32_t id) const;

  // Empties the graph, keeping its storage for the next stream.
  void Clear();

 private:
  const Value& Search(const Object& object, int64_t slot) const;
};

// Parses whole streams: header first, records, MessageEnd last; what follows MessageEnd is ignored (and
// counted in Graph::bytesAfterEnd), as the standard reader ignores it. Every length and count is checked
// against the bytes that remain before anything is allocated; memory stays proportional to the input
// (null runs are not expanded). After the stream, every reference, metadata and library id must resolve.
// Errors read "offset N: what is wrong".
//
// A reader keeps its graph's storage and its working lists from one stream to the next, so reading
// saves one after another allocates only when a stream is larger than those before it.
class GraphReader {
 public:
  GraphReader();
  ~GraphReader();
  GraphReader(const GraphReader&) = delete;
  GraphReader& operator=(const GraphReader&) = delete;

  // The graph of `bytes`, valid until the next Read; on error the graph is left empty.
  Status Read(std::span<const uint8_t> bytes);
  const Graph& graph() const { return graph_; }
  Graph TakeGraph() { return std::move(graph_); }
  // Bytes of storage the reader holds (to let go of it after an unusually large stream).
  size_t StorageBytes() const;

  struct Scratch;  // the parser's working lists (defined with the parser)

 private:
  Graph graph_;
  std::unique_ptr<Scratch> scratch_;
};

// One stream into a graph of its own.
Result<Graph> ParseGraph(std::span<const uint8_t> bytes);

}  // namespace glyph::nrbf
