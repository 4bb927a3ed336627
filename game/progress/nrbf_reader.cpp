// nrbf_reader.cpp: the [MS-NRBF] record parser. Iterative (an explicit stack of objects awaiting values),
// so nesting depth costs heap, not call stack; every step consumes input or finishes an object, so it
// always ends. Parse errors are raised as an internal exception and returned as an Error at the API edge.
#include "game/progress/nrbf_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "engine/quoted_bytes.h"

namespace glyph::nrbf {

// ---------------------------------------------------------------------------------------------------------
// Names and sizes

std::string RecordTypeName(uint8_t type) {
  switch (type) {
    case 0: return "SerializationHeaderRecord";
    case 1: return "ClassWithId";
    case 2: return "SystemClassWithMembers";
    case 3: return "ClassWithMembers";
    case 4: return "SystemClassWithMembersAndTypes";
    case 5: return "ClassWithMembersAndTypes";
    case 6: return "BinaryObjectString";
    case 7: return "BinaryArray";
    case 8: return "MemberPrimitiveTyped";
    case 9: return "MemberReference";
    case 10: return "ObjectNull";
    case 11: return "MessageEnd";
    case 12: return "BinaryLibrary";
    case 13: return "ObjectNullMultiple256";
    case 14: return "ObjectNullMultiple";
    case 15: return "ArraySinglePrimitive";
    case 16: return "ArraySingleObject";
    case 17: return "ArraySingleString";
    case 21: return "MethodCall";
    case 22: return "MethodReturn";
    default: return "unknown record type " + std::to_string(type);
  }
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  return "unknown";
}

bool IsValuePrimitiveType(uint8_t type) { return type >= 1 && type <= 16 && type != 4; }

int PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    default: return 0;
  }
}

float Primitive::AsSingle() const { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }

// ---------------------------------------------------------------------------------------------------------
// Graph lookups

namespace {
uint32_t HashId(int32_t id) { return static_cast<uint32_t>(id) * 2654435761u; }
}  // namespace

void IdIndex::Reserve(size_t count) {
  size_t cells = 16;
  while (cells < count * 2) cells *= 2;
  if (cells > table_.size()) {
    std::vector<std::pair<int32_t, uint32_t>> old = std::move(table_);
    table_.assign(cells, {0, 0});
    used_ = 0;
    for (auto [id, position] : old) {
      if (id != 0) Insert(id, position);
    }
  }
}

void IdIndex::Grow() { Reserve(table_.empty() ? 8 : table_.size()); }

bool IdIndex::Insert(int32_t id, uint32_t position) {
  if ((used_ + 1) * 2 > table_.size()) Grow();
  const size_t mask = table_.size() - 1;
  for (size_t i = HashId(id) & mask;; i = (i + 1) & mask) {
    if (table_[i].first == id) return false;
    if (table_[i].first == 0) {
      table_[i] = {id, position};
      ++used_;
      return true;
    }
  }
}

std::optional<uint32_t> IdIndex::Find(int32_t id) const {
  if (table_.empty() || id == 0) return std::nullopt;
  const size_t mask = table_.size() - 1;
  for (size_t i = HashId(id) & mask;; i = (i + 1) & mask) {
    if (table_[i].first == id) return table_[i].second;
    if (table_[i].first == 0) return std::nullopt;
  }
}

const Object* Graph::Find(int32_t id) const {
  auto position = index.Find(id);
  return position ? &objects[*position] : nullptr;
}

const Value& Graph::At(const Object& object, int64_t slot) const {
  static const Value kNull{};
  // Without nulls before it, a slot's value sits at its own index (the common case: members).
  if (slot >= 0 && slot < object.valueCount && values[object.firstValue + static_cast<size_t>(slot)].index == slot) {
    return values[object.firstValue + static_cast<size_t>(slot)].value;
  }
  auto first = values.begin() + object.firstValue;
  auto last = first + object.valueCount;
  auto it = std::lower_bound(first, last, slot, [](const Slot& p, int64_t s) { return p.index < s; });
  return it != last && it->index == slot ? it->value : kNull;
}

const Value* Graph::Member(const Object& classObject, std::string_view name) const {
  if (classObject.kind != Object::Kind::Class) return nullptr;
  const ClassMeta& meta = MetaOf(classObject);
  for (size_t i = 0; i < meta.members.size(); ++i) {
    if (meta.members[i].name == name) return &At(classObject, static_cast<int64_t>(i));
  }
  return nullptr;
}

std::string Graph::LibraryOf(const ClassMeta& meta) const {
  if (meta.system) return "";
  auto it = libraries.find(meta.libraryId);
  return it == libraries.end() ? "" : it->second;
}

// ---------------------------------------------------------------------------------------------------------
// The parser

namespace {

struct ParseError {
  size_t offset;
  std::string message;
};

class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t pos() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }

  [[noreturn]] [[gnu::noinline]] void Fail(size_t at, std::string message) const {
    throw ParseError{at, std::move(message)};
  }
  void Need(size_t n, std::string_view what) const {
    if (n > remaining()) [[unlikely]] Ends(n, what);
  }
  [[noreturn]] [[gnu::noinline]] void Ends(size_t n, std::string_view what) const {
    Fail(pos_, "the stream ends inside " + std::string(what) + " (" + std::to_string(n) + " bytes needed, " +
                   std::to_string(remaining()) + " left)");
  }
  uint8_t U8(std::string_view what) {
    Need(1, what);
    return bytes_[pos_++];
  }
  uint64_t Bits(int n, std::string_view what) {
    Need(static_cast<size_t>(n), what);
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t{bytes_[pos_ + static_cast<size_t>(i)]} << (8 * i);
    pos_ += static_cast<size_t>(n);
    return v;
  }
  int32_t I32(std::string_view what) { return static_cast<int32_t>(static_cast<uint32_t>(Bits(4, what))); }

  // A length-prefixed string: a 7-bit varint of 1-5 bytes, then that many bytes.
  std::string Lps(std::string_view what) {
    size_t start = pos_;
    uint64_t length = 0;
    for (int i = 0;; ++i) {
      if (i == 5) Fail(start, "the length of " + std::string(what) + " is longer than 5 bytes");
      uint8_t b = U8(what);
      length |= uint64_t{b & 0x7Fu} << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    if (length > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      Fail(start, "the length of " + std::string(what) + " is " + std::to_string(length) + ", past 2^31-1");
    }
    Need(static_cast<size_t>(length), what);
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<size_t>(length));
    pos_ += static_cast<size_t>(length);
    return s;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

// One object still awaiting values: members of a class or elements of an array. Its values gather at
// the end of the pending list from `base` on (an inner object's values come after and leave before the
// outer object gets more), and move to the graph's values when it is complete.
struct Frame {
  uint32_t object = 0;  // position in Graph::objects
  int64_t next = 0;
  int64_t count = 0;
  size_t base = 0;
};

class Parser {
 public:
  explicit Parser(std::span<const uint8_t> bytes) : c_(bytes) {
    // A guess from the record sizes of typical streams; both grow as needed.
    g_.objects.reserve(bytes.size() / 24 + 4);
    g_.index.Reserve(bytes.size() / 24 + 4);
    g_.values.reserve(bytes.size() / 8 + 4);
  }

  Graph Run() {
    ReadHeader();
    bool ended = false;
    while (!ended) {
      if (!stack_.empty()) {
        Frame& f = stack_.back();
        if (f.next >= f.count) {
          Close(f);
          stack_.pop_back();
          continue;
        }
        ReadSlot(f);  // may push a frame
        continue;
      }
      size_t at = c_.pos();
      uint8_t type = c_.U8("a record type");
      switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary: ReadLibrary(at); break;
        case RecordType::MessageEnd: ended = true; break;
        default: {
          Frame frame;
          if (!ReadObjectRecord(type, at, frame)) {
            c_.Fail(at, RecordTypeName(type) + " record where a top-level record was expected");
          }
          Open(frame);
        }
      }
    }
    // The standard reader stops at MessageEnd and never looks further; so does this one, and it
    // tells how much it left for the caller to warn about.
    g_.bytesAfterEnd = c_.remaining();
    Resolve();
    return std::move(g_);
  }

 private:
  void ReadHeader() {
    uint8_t type = c_.U8("the header");
    if (type != 0) c_.Fail(0, "the stream starts with " + RecordTypeName(type) + ", not a SerializationHeaderRecord");
    size_t at = c_.pos();
    g_.rootId = c_.I32("the header");
    c_.I32("the header");  // HeaderId: not used by object graphs
    int32_t major = c_.I32("the header");
    int32_t minor = c_.I32("the header");
    if (major != 1 || minor != 0) {
      c_.Fail(at + 8, "format version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
    }
    if (g_.rootId == 0) c_.Fail(at, "root object id is 0");
  }

  void ReadLibrary(size_t at) {
    int32_t id = c_.I32("a BinaryLibrary record");
    std::string name = c_.Lps("a library name");
    if (!g_.libraries.emplace(id, std::move(name)).second) {
      c_.Fail(at, "library id " + std::to_string(id) + " is defined twice");
    }
  }

  // A new object at the end of Graph::objects. The reference is good until the next NewObject.
  Object& NewObject(int32_t id, size_t at, RecordType record, Object::Kind kind) {
    if (id == 0) c_.Fail(at, RecordTypeName(static_cast<uint8_t>(record)) + " with object id 0");
    if (!g_.index.Insert(id, static_cast<uint32_t>(g_.objects.size()))) {
      c_.Fail(at, "object id " + std::to_string(id) + " is used twice");
    }
    Object& o = g_.objects.emplace_back();
    lastObject_ = static_cast<uint32_t>(g_.objects.size() - 1);
    o.id = id;
    o.offset = at;
    o.record = record;
    o.kind = kind;
    return o;
  }

  BinaryType ReadBinaryType(std::string_view what) {
    size_t at = c_.pos();
    uint8_t t = c_.U8(what);
    if (t > 7) c_.Fail(at, "binary type " + std::to_string(t) + " in " + std::string(what) + " is not one of 0-7");
    return static_cast<BinaryType>(t);
  }

  PrimitiveType ReadPrimitiveType(std::string_view what) {
    size_t at = c_.pos();
    uint8_t t = c_.U8(what);
    if (!IsValuePrimitiveType(t)) {
      c_.Fail(at, "primitive type " + std::to_string(t) + " in " + std::string(what) + " is not a value type");
    }
    return static_cast<PrimitiveType>(t);
  }

  // The AdditionalInfo of one member or element type.
  void ReadAdditional(BinaryType type, PrimitiveType& primitive, std::string& className, int32_t& libraryId) {
    switch (type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: primitive = ReadPrimitiveType("a member type"); break;
      case BinaryType::SystemClass: className = c_.Lps("a system class name"); break;
      case BinaryType::Class:
        className = c_.Lps("a class name");
        libraryId = c_.I32("a class type's library id");
        break;
      default: break;
    }
  }

  // ClassInfo (and MemberTypeInfo when typed) into a new metadata entry.
  int ReadClassMeta(size_t at, int32_t& id, bool typed, bool system) {
    id = c_.I32("a class record");
    ClassMeta meta;
    meta.offset = at;
    meta.system = system;
    meta.name = c_.Lps("a class name");
    size_t countAt = c_.pos();
    int32_t count = c_.I32("a member count");
    // Each member needs at least its one-byte name length: a count past the bytes left is malformed.
    if (count < 0 || static_cast<size_t>(count) > c_.remaining()) {
      c_.Fail(countAt, "member count " + std::to_string(count) + " of class " + QuoteBytes(meta.name) + " does not fit the " +
                           std::to_string(c_.remaining()) + " bytes left");
    }
    meta.members.resize(static_cast<size_t>(count));
    for (auto& m : meta.members) m.name = c_.Lps("a member name");
    if (typed) {
      for (auto& m : meta.members) m.type = ReadBinaryType("a member type");
      for (auto& m : meta.members) ReadAdditional(*m.type, m.primitive, m.className, m.libraryId);
    }
    if (!system) meta.libraryId = c_.I32("a class record's library id");
    g_.metas.push_back(std::move(meta));
    return static_cast<int>(g_.metas.size() - 1);
  }

  // Reads a record that makes an object; fills `frame` when values follow. False for other record types.
  bool ReadObjectRecord(uint8_t type, size_t at, Frame& frame) {
    switch (static_cast<RecordType>(type)) {
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::SystemClassWithMembers: {
        auto record = static_cast<RecordType>(type);
        bool typed = record == RecordType::ClassWithMembersAndTypes || record == RecordType::SystemClassWithMembersAndTypes;
        bool system = record == RecordType::SystemClassWithMembers || record == RecordType::SystemClassWithMembersAndTypes;
        int32_t id = 0;
        int meta = ReadClassMeta(at, id, typed, system);
        Object& o = NewObject(id, at, record, Object::Kind::Class);
        o.meta = meta;
        frame = Frame{lastObject_, 0, static_cast<int64_t>(g_.metas[static_cast<size_t>(meta)].members.size())};
        return true;
      }
      case RecordType::ClassWithId: {
        int32_t id = c_.I32("a ClassWithId record");
        size_t metaAt = c_.pos();
        int32_t metadataId = c_.I32("a ClassWithId record");
        const Object* earlier = g_.Find(metadataId);
        if (!earlier || earlier->kind != Object::Kind::Class) {
          c_.Fail(metaAt, "ClassWithId refers to metadata id " + std::to_string(metadataId) +
                              ", which no earlier class record defines");
        }
        const int meta = earlier->meta;
        Object& o = NewObject(id, at, RecordType::ClassWithId, Object::Kind::Class);
        o.meta = meta;
        frame = Frame{lastObject_, 0, static_cast<int64_t>(g_.metas[static_cast<size_t>(meta)].members.size())};
        return true;
      }
      case RecordType::BinaryObjectString: {
        int32_t id = c_.I32("a BinaryObjectString record");
        std::string text = c_.Lps("a string value");
        Object& o = NewObject(id, at, RecordType::BinaryObjectString, Object::Kind::String);
        o.text = std::move(text);
        return true;
      }
      case RecordType::BinaryArray: ReadBinaryArray(at, frame); return true;
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        auto record = static_cast<RecordType>(type);
        int32_t id = c_.I32("an array record");
        size_t lengthAt = c_.pos();
        int32_t length = c_.I32("an array length");
        if (length < 0) c_.Fail(lengthAt, "negative array length " + std::to_string(length));
        Object& o = NewObject(id, at, record, Object::Kind::Array);
        o.elementType = record == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
        o.lengths = {length};
        o.length = length;
        frame = Frame{lastObject_, 0, length};
        return true;
      }
      case RecordType::ArraySinglePrimitive: {
        int32_t id = c_.I32("an array record");
        size_t lengthAt = c_.pos();
        int32_t length = c_.I32("an array length");
        PrimitiveType element = ReadPrimitiveType("an array's element type");
        if (length < 0) c_.Fail(lengthAt, "negative array length " + std::to_string(length));
        CheckPrimitiveRoom(lengthAt, length, element);
        Object& o = NewObject(id, at, RecordType::ArraySinglePrimitive, Object::Kind::Array);
        o.elementType = BinaryType::Primitive;
        o.elementPrimitive = element;
        o.lengths = {length};
        o.length = length;
        o.firstValue = static_cast<uint32_t>(g_.values.size());
        o.valueCount = static_cast<uint32_t>(length);
        for (int32_t i = 0; i < length; ++i) {
          Slot slot;
          slot.index = i;
          slot.value.kind = Value::Kind::Primitive;
          slot.value.offset = c_.pos();
          slot.value.primitive = ReadRawPrimitive(element);
          g_.values.push_back(slot);
        }
        return true;
      }
      default: return false;
    }
  }

  // Elements of primitive type are raw values: their total size must fit what is left.
  void CheckPrimitiveRoom(size_t at, int64_t count, PrimitiveType element) {
    int size = std::max(PrimitiveSize(element), 1);
    if (count > static_cast<int64_t>(c_.remaining() / static_cast<size_t>(size))) {
      c_.Fail(at, "an array of " + std::to_string(count) + " " + std::string(PrimitiveTypeName(element)) +
                      " values does not fit the " + std::to_string(c_.remaining()) + " bytes left");
    }
  }

  void ReadBinaryArray(size_t at, Frame& frame) {
    int32_t id = c_.I32("a BinaryArray record");
    size_t typeAt = c_.pos();
    uint8_t arrayType = c_.U8("a BinaryArray record");
    if (arrayType > 5) c_.Fail(typeAt, "binary array type " + std::to_string(arrayType) + " is not one of 0-5");
    auto kind = static_cast<BinaryArrayType>(arrayType);
    size_t rankAt = c_.pos();
    int32_t rank = c_.I32("a BinaryArray record");
    bool rectangular = kind == BinaryArrayType::Rectangular || kind == BinaryArrayType::RectangularOffset;
    bool offset = kind == BinaryArrayType::SingleOffset || kind == BinaryArrayType::JaggedOffset ||
                  kind == BinaryArrayType::RectangularOffset;
    if (rank < 1 || rank > 32 || (!rectangular && rank != 1)) {
      c_.Fail(rankAt, "array rank " + std::to_string(rank) + " is not allowed for binary array type " +
                          std::to_string(arrayType));
    }
    c_.Need(static_cast<size_t>(rank) * (offset ? 8 : 4), "array lengths");
    std::vector<int32_t> lengths(static_cast<size_t>(rank));
    int64_t total = 1;
    for (auto& length : lengths) {
      size_t lengthAt = c_.pos();
      length = c_.I32("an array length");
      if (length < 0) c_.Fail(lengthAt, "negative array length " + std::to_string(length));
      total *= length;
      if (total > std::numeric_limits<int32_t>::max()) {
        c_.Fail(lengthAt, "array of more than 2^31-1 elements");
      }
    }
    std::vector<int32_t> lowerBounds;
    if (offset) {
      lowerBounds.resize(static_cast<size_t>(rank));
      for (auto& b : lowerBounds) b = c_.I32("an array lower bound");
    }
    BinaryType element = ReadBinaryType("an array's element type");
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;
    int32_t libraryId = 0;
    ReadAdditional(element, primitive, className, libraryId);
    if (element == BinaryType::Primitive) CheckPrimitiveRoom(at, total, primitive);

    Object& o = NewObject(id, at, RecordType::BinaryArray, Object::Kind::Array);
    o.arrayType = kind;
    o.lengths = std::move(lengths);
    o.lowerBounds = std::move(lowerBounds);
    o.elementType = element;
    o.elementPrimitive = primitive;
    o.elementClass = std::move(className);
    o.elementLibraryId = libraryId;
    o.length = total;
    if (element == BinaryType::Class) classLibraryUses_.emplace_back(libraryId, at);
    frame = Frame{lastObject_, 0, total};
  }

  Primitive ReadRawPrimitive(PrimitiveType type) {
    Primitive p;
    p.type = type;
    switch (type) {
      case PrimitiveType::Char: {
        size_t at = c_.pos();
        uint8_t lead = c_.U8("a Char value");
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) c_.Fail(at, "a Char value does not start a UTF-8 sequence");
        p.bits = lead;
        for (int i = 0; i < extra; ++i) {
          uint8_t b = c_.U8("a Char value");
          if ((b & 0xC0) != 0x80) c_.Fail(at, "a Char value is not valid UTF-8");
          p.bits |= uint64_t{b} << (8 * (i + 1));
        }
        break;
      }
      case PrimitiveType::Decimal:
        p.bits = g_.decimals.size();
        g_.decimals.push_back(c_.Lps("a Decimal value"));
        break;
      default: p.bits = c_.Bits(PrimitiveSize(type), "a primitive value"); break;
    }
    return p;
  }

  // Which primitive type the next slot holds raw, if it is typed Primitive.
  std::optional<PrimitiveType> RawSlot(const Frame& f) const {
    const Object& o = g_.objects[f.object];
    if (o.kind == Object::Kind::Class) {
      const MemberInfo& m = g_.metas[static_cast<size_t>(o.meta)].members[static_cast<size_t>(f.next)];
      if (m.type == BinaryType::Primitive) return m.primitive;
      return std::nullopt;
    }
    if (o.elementType == BinaryType::Primitive) return o.elementPrimitive;
    return std::nullopt;
  }

  std::string SlotName(const Frame& f) const {
    const Object& o = g_.objects[f.object];
    if (o.kind == Object::Kind::Class) {
      const ClassMeta& meta = g_.metas[static_cast<size_t>(o.meta)];
      return "member " + QuoteBytes(meta.members[static_cast<size_t>(f.next)].name) + " of " + QuoteBytes(meta.name) + " (object " +
             std::to_string(o.id) + ")";
    }
    return "element " + std::to_string(f.next) + " of array " + std::to_string(o.id);
  }

  // Starts taking the values of an object.
  void Open(Frame& frame) {
    if (frame.count <= 0) return;
    frame.base = pending_.size();
    stack_.push_back(frame);
  }

  // An object has all its values: they move from the pending list to the graph, in one range.
  void Close(const Frame& f) {
    Object& o = g_.objects[f.object];
    o.firstValue = static_cast<uint32_t>(g_.values.size());
    o.valueCount = static_cast<uint32_t>(pending_.size() - f.base);
    g_.values.insert(g_.values.end(), pending_.begin() + static_cast<std::ptrdiff_t>(f.base), pending_.end());
    pending_.resize(f.base);
  }

  void Put(Frame& f, const Value& v) {
    if (v.kind != Value::Kind::Null) pending_.push_back(Slot{f.next, v});
    ++f.next;
  }

  void PutNulls(Frame& f, size_t at, int64_t count) {
    if (count < 1 || count > f.count - f.next) {
      c_.Fail(at, "a null run of " + std::to_string(count) + " where " + std::to_string(f.count - f.next) +
                      " values are left (" + SlotName(f) + ")");
    }
    f.next += count;
  }

  // One value of the innermost open object.
  void ReadSlot(Frame& f) {
    size_t at = c_.pos();
    if (auto raw = RawSlot(f)) {
      Value v;
      v.kind = Value::Kind::Primitive;
      v.offset = at;
      v.primitive = ReadRawPrimitive(*raw);
      Put(f, v);
      return;
    }
    uint8_t type = c_.U8("a record type");
    Value v;
    v.offset = at;
    switch (static_cast<RecordType>(type)) {
      case RecordType::BinaryLibrary: ReadLibrary(at); return;  // fills no slot
      case RecordType::ObjectNull: PutNulls(f, at, 1); return;
      case RecordType::ObjectNullMultiple256: PutNulls(f, at, c_.U8("a null run")); return;
      case RecordType::ObjectNullMultiple: PutNulls(f, at, c_.I32("a null run")); return;
      case RecordType::MemberReference: {
        v.kind = Value::Kind::Reference;
        v.id = c_.I32("a MemberReference");
        if (v.id == 0) c_.Fail(at, "MemberReference to object id 0");
        references_.emplace_back(v.id, at);
        Put(f, v);
        return;
      }
      case RecordType::MemberPrimitiveTyped: {
        v.kind = Value::Kind::Primitive;
        v.primitive = ReadRawPrimitive(ReadPrimitiveType("a MemberPrimitiveTyped record"));
        Put(f, v);
        return;
      }
      default: {
        Frame inner;
        if (!ReadObjectRecord(type, at, inner)) {
          c_.Fail(at, RecordTypeName(type) + " record where a value was expected (" + SlotName(f) + ")");
        }
        // The object just read is the value; `f` is still valid since nothing was pushed yet.
        v.kind = Value::Kind::Reference;
        v.id = g_.objects[lastObject_].id;  // the object ReadObjectRecord just made
        Put(f, v);
        Open(inner);
      }
    }
  }

  void Resolve() {
    if (!g_.Find(g_.rootId)) c_.Fail(1, "root object id " + std::to_string(g_.rootId) + " is not in the stream");
    for (auto [id, at] : references_) {
      if (!g_.Find(id)) c_.Fail(at, "MemberReference to object id " + std::to_string(id) + ", which is not in the stream");
    }
    for (const ClassMeta& meta : g_.metas) {
      if (!meta.system && !g_.libraries.count(meta.libraryId)) {
        c_.Fail(meta.offset, "class " + QuoteBytes(meta.name) + " names library id " + std::to_string(meta.libraryId) +
                                 ", which no BinaryLibrary record defines");
      }
      for (const MemberInfo& m : meta.members) {
        if (m.type == BinaryType::Class && !g_.libraries.count(m.libraryId)) {
          c_.Fail(meta.offset, "member " + QuoteBytes(m.name) + " of class " + QuoteBytes(meta.name) + " names library id " +
                                   std::to_string(m.libraryId) + ", which no BinaryLibrary record defines");
        }
      }
    }
    for (auto [id, at] : classLibraryUses_) {
      if (!g_.libraries.count(id)) {
        c_.Fail(at, "array element class names library id " + std::to_string(id) + ", which no BinaryLibrary record defines");
      }
    }
  }

  Cursor c_;
  Graph g_;
  std::vector<Frame> stack_;
  std::vector<std::pair<int32_t, size_t>> references_;
  std::vector<std::pair<int32_t, size_t>> classLibraryUses_;
  std::vector<Slot> pending_;
  uint32_t lastObject_ = 0;
};

}  // namespace

Result<Graph> ParseGraph(std::span<const uint8_t> bytes) {
  try {
    Parser parser(bytes);
    return parser.Run();
  } catch (const ParseError& e) {
    return MakeError("offset " + std::to_string(e.offset) + ": " + e.message);
  } catch (const std::bad_alloc&) {
    return MakeError("out of memory while reading the stream");
  }
}

}  // namespace glyph::nrbf
