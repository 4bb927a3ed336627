// nrbf_reader.h: a record-level reader of [MS-NRBF] streams that resolves the object graph, written from
// the published format. It knows nothing of the game's records: save_codec maps the graph to SaveData.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/result.h"
#include "game/progress/nrbf_format.h"

namespace glyph::nrbf {

// One primitive value in its little-endian bits. A Char keeps its UTF-8 bytes (low byte first); a
// Decimal keeps the index of its text in Graph::decimals.
struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  uint64_t bits = 0;

  bool AsBoolean() const { return bits != 0; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  float AsSingle() const;
};

// A member value or array element: null, a primitive, or a reference to an object of the graph (an
// object written inline at that place or a MemberReference; the graph does not tell them apart).
struct Value {
  enum class Kind : uint8_t { Null, Primitive, Reference };
  Kind kind = Kind::Null;
  int32_t id = 0;          // Reference: the object id
  size_t offset = 0;       // where the value starts in the stream
  Primitive primitive;     // Primitive
};

// A value that is not null, with the member index or element index it fills.
struct Slot {
  int64_t index = 0;
  Value value;
};

// What the stream says of one member: its name and, in the *AndTypes records, its type.
struct MemberInfo {
  std::string name;
  std::optional<BinaryType> type;   // empty for ClassWithMembers / SystemClassWithMembers
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive, PrimitiveArray
  std::string className;            // SystemClass, Class
  int32_t libraryId = 0;            // Class
};

// Class metadata, shared by the class record that brings it and every ClassWithId that reuses it.
struct ClassMeta {
  std::string name;
  std::vector<MemberInfo> members;
  bool system = false;              // SystemClass* records: no library
  int32_t libraryId = 0;            // ClassWith* records
  size_t offset = 0;                // the record that brought it
};

struct Object {
  enum class Kind : uint8_t { Class, String, Array };
  Kind kind = Kind::Class;
  RecordType record = RecordType::ClassWithMembersAndTypes;
  int32_t id = 0;
  size_t offset = 0;                // start of the object's record

  // Class and Array: the values that are not null, as a range of Graph::values ordered by slot. Null
  // runs are not expanded, so memory stays proportional to the stream.
  uint32_t firstValue = 0;
  uint32_t valueCount = 0;

  // Class
  int meta = -1;                    // index into Graph::metas

  // String
  std::string text;                 // the bytes as stored (UTF-8)

  // Array
  BinaryArrayType arrayType = BinaryArrayType::Single;
  BinaryType elementType = BinaryType::Object;
  PrimitiveType elementPrimitive = PrimitiveType::Int32;
  int32_t elementLibraryId = 0;
  int64_t length = 0;               // number of elements (product of lengths)
  std::vector<int32_t> lengths;
  std::vector<int32_t> lowerBounds;
  std::string elementClass;         // SystemClass / Class element types
};

// Object ids to positions in Graph::objects (open addressing; ids are any non-zero int32).
class IdIndex {
 public:
  void Reserve(size_t count);
  bool Insert(int32_t id, uint32_t position);  // false when the id is there already
  std::optional<uint32_t> Find(int32_t id) const;

 private:
  void Grow();
  std::vector<std::pair<int32_t, uint32_t>> table_;  // id 0 marks a free cell
  size_t used_ = 0;
};

struct Graph {
  int32_t rootId = 0;
  std::vector<Object> objects;      // in stream order
  std::vector<Slot> values;
  std::unordered_map<int32_t, std::string> libraries;
  std::vector<ClassMeta> metas;
  std::vector<std::string> decimals;
  IdIndex index;
  size_t bytesAfterEnd = 0;         // bytes after MessageEnd, which the reader ignores

  const Object* Find(int32_t id) const;
  const ClassMeta& MetaOf(const Object& classObject) const { return metas[static_cast<size_t>(classObject.meta)]; }
  // The value in a slot of a class or array; a null value for slots a null record or null run covered.
  const Value& At(const Object& object, int64_t slot) const;
  // The value of the named member of a class object (null value when it is null), or nullptr when the
  // class has no member of that name.
  const Value* Member(const Object& classObject, std::string_view name) const;
  // The library name of a class, "" for system classes.
  std::string LibraryOf(const ClassMeta& meta) const;
};

// Parses a whole stream: header first, records, MessageEnd last; what follows MessageEnd is ignored
// (and counted in Graph::bytesAfterEnd), as the standard reader ignores it. Every length and count
// is checked against the bytes that remain before anything is allocated; memory stays proportional to
// the input (null runs are not expanded). After the stream, every reference, metadata and library id must
// resolve. Errors read "offset N: what is wrong".
Result<Graph> ParseGraph(std::span<const uint8_t> bytes);

}  // namespace glyph::nrbf
