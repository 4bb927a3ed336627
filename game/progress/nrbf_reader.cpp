// nrbf_reader.cpp: the [MS-NRBF] record parser. Iterative (an explicit stack of objects awaiting values),
// so nesting depth costs heap, not call stack; every step consumes input or finishes an object, so it
// always ends. Parse errors are raised as an internal exception and returned as an Error at the API edge.
#include "game/progress/nrbf_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "engine/portable.h"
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

float Primitive::AsSingle() const { return glyph::bit_cast<float>(static_cast<uint32_t>(bits)); }

// ---------------------------------------------------------------------------------------------------------
// Graph lookups

namespace {
uint32_t HashId(int32_t id) { return static_cast<uint32_t>(id) * 2654435761u; }
constexpr uint32_t kUnresolved = 0xFFFFFFFFu;
}  // namespace

void IdIndex::Reset(size_t count) {
  const size_t window = std::min<size_t>(count, size_t{1} << 24);
  window_ = static_cast<int64_t>(window);
  near_.assign(2 * window + 1, 0);  // within the capacity it has, no allocation
  if (farUsed_ != 0) std::fill(far_.begin(), far_.end(), std::pair<int32_t, uint32_t>{0, 0});
  farUsed_ = 0;
}

void IdIndex::GrowFar() {
  std::vector<std::pair<int32_t, uint32_t>> old = std::move(far_);
  far_.assign(old.empty() ? 16 : old.size() * 2, {0, 0});
  farUsed_ = 0;
  const size_t mask = far_.size() - 1;
  for (auto [id, position] : old) {
    if (id == 0) continue;
    size_t i = HashId(id) & mask;
    while (far_[i].first != 0) i = (i + 1) & mask;
    far_[i] = {id, position};
    ++farUsed_;
  }
}

bool IdIndex::InsertFar(int32_t id, uint32_t position) {
  if ((farUsed_ + 1) * 2 > far_.size()) GrowFar();
  const size_t mask = far_.size() - 1;
  for (size_t i = HashId(id) & mask;; i = (i + 1) & mask) {
    if (far_[i].first == id) return false;
    if (far_[i].first == 0) {
      far_[i] = {id, position};
      ++farUsed_;
      return true;
    }
  }
}

std::optional<uint32_t> IdIndex::FindFar(int32_t id) const {
  if (far_.empty()) return std::nullopt;
  const size_t mask = far_.size() - 1;
  for (size_t i = HashId(id) & mask;; i = (i + 1) & mask) {
    if (far_[i].first == id) return far_[i].second;
    if (far_[i].first == 0) return std::nullopt;
  }
}

const Object* Graph::Find(int32_t id) const {
  if (id == 0) return nullptr;  // no object has id 0
  auto position = index.Find(id);
  return position ? &objects[*position] : nullptr;
}

const Value& Graph::Search(const Object& object, int64_t slot) const {
  static const Value kNull{};
  auto first = values.begin() + object.firstValue;
  auto last = first + object.valueCount;
  auto it = std::lower_bound(first, last, slot, [](const Value& v, int64_t s) { return v.index < s; });
  return it != last && it->index == slot ? *it : kNull;
}

const Value* Graph::Member(const Object& classObject, std::string_view name) const {
  if (classObject.kind != Object::Kind::Class) return nullptr;
  std::span<const MemberInfo> list = MembersOf(MetaOf(classObject));
  for (size_t i = 0; i < list.size(); ++i) {
    if (Text(list[i].name) == name) return &At(classObject, static_cast<int64_t>(i));
  }
  return nullptr;
}

std::optional<std::string_view> Graph::Library(int32_t id) const {
  auto position = libraryIndex.Find(id);
  if (!position) return std::nullopt;
  return Text(libraries[*position].second);
}

std::string_view Graph::LibraryOf(const ClassMeta& meta) const {
  if (meta.system) return "";
  return Library(meta.libraryId).value_or("");
}

void Graph::Clear() {
  rootId = 0;
  objects.clear();
  values.clear();
  metas.clear();
  members.clear();
  arrays.clear();
  dimensions.clear();
  libraries.clear();
  decimals.clear();
  text.clear();
  index.Reset(0);
  libraryIndex.Reset(16);
  bytesAfterEnd = 0;
}

// ---------------------------------------------------------------------------------------------------------
// The parser

namespace {

struct ParseError {
  size_t offset;
  std::string message;
};

void AppendPart(std::string& m, std::string_view text) { m += text; }
void AppendPart(std::string& m, std::integral auto number) { m += std::to_string(number); }

class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes)
      : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
  size_t pos() const { return static_cast<size_t>(p_ - begin_); }
  size_t remaining() const { return static_cast<size_t>(end_ - p_); }
  const uint8_t* here() const { return p_; }

  [[noreturn]] [[gnu::noinline]] [[gnu::cold]] void Fail(size_t at, std::string message) const {
    throw ParseError{at, std::move(message)};
  }
  // The same with the message in parts (texts and numbers) put together only when it fails, so the
  // checks on the hot paths cost a compare and a branch.
  template <class... Parts>
  [[noreturn]] [[gnu::noinline]] [[gnu::cold]] void Failing(size_t at, const Parts&... parts) const {
    std::string message;
    (AppendPart(message, parts), ...);
    throw ParseError{at, std::move(message)};
  }
  void Need(size_t n, std::string_view what) const {
    if (n > remaining()) [[unlikely]] Ends(n, what);
  }
  [[noreturn]] [[gnu::noinline]] [[gnu::cold]] void Ends(size_t n, std::string_view what) const {
    Fail(pos(), "the stream ends inside " + std::string(what) + " (" + std::to_string(n) + " bytes needed, " +
                    std::to_string(remaining()) + " left)");
  }
  uint8_t U8(std::string_view what) {
    Need(1, what);
    return *p_++;
  }
  uint64_t Bits(int n, std::string_view what) {
    Need(static_cast<size_t>(n), what);
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t{p_[i]} << (8 * i);
    p_ += n;
    return v;
  }
  uint32_t U32(std::string_view what) {
    Need(4, what);
    const uint8_t* p = p_;
    p_ += 4;
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  }
  int32_t I32(std::string_view what) { return static_cast<int32_t>(U32(what)); }
  void Skip(size_t n) { p_ += n; }

  // A length-prefixed string: a 7-bit varint of 1-5 bytes, then that many bytes. Returns the length
  // with the cursor at the first byte of the text, which the caller takes (Skip).
  [[gnu::always_inline]] size_t LpsLength(std::string_view what) {
    if (p_ != end_ && *p_ < 0x80 && size_t{*p_} < remaining()) [[likely]] {  // one length byte, text in the stream
      return *p_++;
    }
    return LongLpsLength(what);
  }
  [[gnu::noinline]] size_t LongLpsLength(std::string_view what) {
    size_t start = pos();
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
    return static_cast<size_t>(length);
  }

 private:
  const uint8_t* begin_;
  const uint8_t* p_;
  const uint8_t* end_;
};

// One object still awaiting values: members of a class or elements of an array.
//
// A class of up to kPlacedMembers members has its values placed: a range of the graph's values, one
// per member (nulls too), is taken when it opens, from `base` on, and each value is written in its place.
// That costs at most 8 values per record of 9 bytes or more, about what the values of any stream cost
// (a value per byte at most), so memory stays proportional to the stream.
//
// Other objects (arrays, larger classes) keep only the values that are not null: they gather at the end
// of the pending list from `base` on (an inner object's values come after and leave before the outer
// object gets more), and move to the graph's values when it is complete.
constexpr int64_t kPlacedMembers = 8;

struct Frame {
  uint32_t object = 0;       // position in Graph::objects
  uint32_t members = 0;      // class: its first MemberInfo in Graph::members
  int64_t next = 0;
  int64_t count = 0;
  size_t base = 0;
  // What the values are, in one field written at once (a field read right after narrower stores to it
  // stalls): kClass, kPlaced, and for arrays the primitive type of raw elements in the high byte (0 when
  // elements are records).
  uint16_t shape = 0;

  static constexpr uint16_t kClass = 1;
  static constexpr uint16_t kPlaced = 2;
  bool isClass() const { return (shape & kClass) != 0; }
  bool placed() const { return (shape & kPlaced) != 0; }
  uint8_t rawElement() const { return static_cast<uint8_t>(shape >> 8); }
};

}  // namespace

// A class record met before, from its class name to its end: a stream that holds the same bytes there
// has the same metadata, so it is copied instead of read member by member. Saves bring the same four
// class records every time.
struct KnownClass {
  std::string bytes;
  bool typed = false;
  bool system = false;
  ClassMeta meta;                   // its texts at places from the start of `bytes`
  std::vector<MemberInfo> members;  // the same
};
constexpr size_t kKnownClasses = 16;
constexpr size_t kKnownClassBytes = 1024;  // longer records are read every time

struct GraphReader::Scratch {
  std::vector<Frame> stack;
  std::vector<Value> pending;
  std::vector<std::pair<int32_t, size_t>> classLibraryUses;
  std::vector<KnownClass> known;
  size_t replaceNext = 0;           // the known record a new one takes the place of, once there are enough
  uint32_t nextShape = 1;
};

namespace {

class Parser {
 public:
  Parser(std::span<const uint8_t> bytes, Graph& g, GraphReader::Scratch& s)
      : c_(bytes), g_(g), s_(s), stack_(s.stack), pending_(s.pending), classLibraryUses_(s.classLibraryUses) {
    // A guess from the record sizes of typical streams; everything grows as needed.
    g_.index.Reset(bytes.size() / 16 + 16);
    g_.objects.reserve(bytes.size() / 16 + 4);
    g_.values.reserve(bytes.size() / 8 + 4);
    g_.text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  void Run() {
    ReadHeader();
    for (;;) {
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
      if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
      if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
        ReadLibrary(at);
        continue;
      }

      Frame frame;
      if (!ReadObjectRecord(type, at, frame)) {
        c_.Fail(at, RecordTypeName(type) + " record where a top-level record was expected");
      }
      Open(frame);
    }
    // The standard reader stops at MessageEnd and never looks further; so does this one, and it
    // tells how much it left for the caller to warn about.
    g_.bytesAfterEnd = c_.remaining();
    Resolve();
  }

 private:
  // A text of the stream, as its place in the graph's copy of the stream.
  TextRef Lps(std::string_view what) {
    size_t length = c_.LpsLength(what);
    TextRef t{c_.pos(), static_cast<uint32_t>(length)};
    c_.Skip(length);
    return t;
  }
  std::string Quoted(TextRef t) const { return QuoteBytes(g_.Text(t)); }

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
    TextRef name = Lps("a library name");
    if (!g_.libraryIndex.Insert(id, static_cast<uint32_t>(g_.libraries.size()))) {
      c_.Fail(at, "library id " + std::to_string(id) + " is defined twice");
    }
    g_.libraries.emplace_back(id, name);
  }

  // A new object at the end of Graph::objects. The reference is good until the next NewObject.
  [[gnu::always_inline]] Object& NewObject(int32_t id, size_t at, RecordType record, Object::Kind kind) {
    if (id == 0) [[unlikely]] c_.Failing(at, RecordTypeName(static_cast<uint8_t>(record)), " with object id 0");
    const auto position = static_cast<uint32_t>(g_.objects.size());
    if (!g_.index.Insert(id, position)) [[unlikely]] c_.Failing(at, "object id ", id, " is used twice");
    Object& o = g_.objects.emplace_back();
    lastObject_ = position;
    o.id = id;
    o.offset = at;
    o.record = record;
    o.kind = kind;
    return o;
  }

  BinaryType ReadBinaryType(std::string_view what) {
    size_t at = c_.pos();
    uint8_t t = c_.U8(what);
    if (t > 7) [[unlikely]] c_.Failing(at, "binary type ", t, " in ", what, " is not one of 0-7");
    return static_cast<BinaryType>(t);
  }

  PrimitiveType ReadPrimitiveType(std::string_view what) {
    size_t at = c_.pos();
    uint8_t t = c_.U8(what);
    if (!IsValuePrimitiveType(t)) [[unlikely]] c_.Failing(at, "primitive type ", t, " in ", what, " is not a value type");
    return static_cast<PrimitiveType>(t);
  }

  // The AdditionalInfo of one member or element type.
  void ReadAdditional(BinaryType type, PrimitiveType& primitive, TextRef& className, int32_t& libraryId) {
    switch (type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: primitive = ReadPrimitiveType("a member type"); break;
      case BinaryType::SystemClass: className = Lps("a system class name"); break;
      case BinaryType::Class:
        className = Lps("a class name");
        libraryId = c_.I32("a class type's library id");
        break;
      default: break;
    }
  }

  // ClassInfo (and MemberTypeInfo when typed) into a new metadata entry.
  int ReadClassMeta(size_t at, int32_t& id, bool typed, bool system) {
    id = c_.I32("a class record");
    const size_t start = c_.pos();
    for (const KnownClass& k : s_.known) {
      if (k.typed != typed || k.system != system || k.bytes.size() > c_.remaining() ||
          std::memcmp(k.bytes.data(), c_.here(), k.bytes.size()) != 0) {
        continue;
      }
      // Copied into place, then moved to this stream's places (not changed on the way: a copy of a
      // record just changed is read in wider loads than it was stored with, which stalls).
      const auto firstMember = static_cast<uint32_t>(g_.members.size());
      ClassMeta& meta = g_.metas.emplace_back(k.meta);
      meta.offset = at;
      meta.name.at += start;
      meta.firstMember = firstMember;
      g_.members.insert(g_.members.end(), k.members.begin(), k.members.end());
      for (MemberInfo& m : std::span<MemberInfo>(g_.members).subspan(firstMember)) {
        m.name.at += start;
        m.className.at += start;  // unsigned: an unset text (at 0) comes back to 0
      }
      c_.Skip(k.bytes.size());
      return static_cast<int>(g_.metas.size() - 1);
    }
    const int meta = ReadNewClassMeta(at, typed, system);
    if (c_.pos() - start <= kKnownClassBytes) Remember(start, typed, system, g_.metas[static_cast<size_t>(meta)]);
    return meta;
  }

  // A class record read for the first time, kept for the next streams with the same record.
  void Remember(size_t start, bool typed, bool system, const ClassMeta& meta) {
    KnownClass* k = nullptr;
    if (s_.known.size() < kKnownClasses) {
      k = &s_.known.emplace_back();
    } else {
      k = &s_.known[s_.replaceNext];
      s_.replaceNext = (s_.replaceNext + 1) % kKnownClasses;
    }
    k->bytes.assign(reinterpret_cast<const char*>(c_.here()) - (c_.pos() - start), c_.pos() - start);
    k->typed = typed;
    k->system = system;
    k->meta = meta;
    k->meta.name.at -= start;
    k->meta.shape = s_.nextShape++;
    if (s_.nextShape == 0) s_.nextShape = 1;  // 0 means not numbered
    g_.metas.back().shape = k->meta.shape;
    k->members.assign(g_.members.begin() + meta.firstMember, g_.members.begin() + meta.firstMember + meta.memberCount);
    for (MemberInfo& m : k->members) {
      m.name.at -= start;
      m.className.at -= start;
    }
  }

  int ReadNewClassMeta(size_t at, bool typed, bool system) {
    ClassMeta meta;
    meta.shape = 0;
    meta.offset = at;
    meta.system = system;
    meta.name = Lps("a class name");
    size_t countAt = c_.pos();
    int32_t count = c_.I32("a member count");
    // Each member needs at least its one-byte name length: a count past the bytes left is malformed.
    if (count < 0 || static_cast<size_t>(count) > c_.remaining()) {
      c_.Fail(countAt, "member count " + std::to_string(count) + " of class " + Quoted(meta.name) + " does not fit the " +
                           std::to_string(c_.remaining()) + " bytes left");
    }
    meta.firstMember = static_cast<uint32_t>(g_.members.size());
    meta.memberCount = static_cast<uint32_t>(count);
    g_.members.resize(g_.members.size() + static_cast<size_t>(count));
    MemberInfo* m = g_.members.data() + meta.firstMember;
    for (int32_t i = 0; i < count; ++i) m[i].name = Lps("a member name");
    if (typed) {
      for (int32_t i = 0; i < count; ++i) m[i].type = ReadBinaryType("a member type");
      for (int32_t i = 0; i < count; ++i) ReadAdditional(*m[i].type, m[i].primitive, m[i].className, m[i].libraryId);
    }
    if (!system) meta.libraryId = c_.I32("a class record's library id");
    g_.metas.push_back(meta);
    return static_cast<int>(g_.metas.size() - 1);
  }

  // Frames are filled field by field and never copied whole: a copy reads them in wider loads than
  // their one-byte fields were stored with, which stalls the processor.
  void ClassFrame(int meta, Frame& f) const {
    const ClassMeta& m = g_.metas[static_cast<size_t>(meta)];
    f.object = lastObject_;
    f.members = m.firstMember;
    f.count = m.memberCount;
    f.shape = m.memberCount <= kPlacedMembers ? Frame::kClass | Frame::kPlaced : Frame::kClass;
  }
  void ArrayFrame(int64_t count, uint8_t rawElement, Frame& f) const {
    f.object = lastObject_;
    f.count = count;
    f.shape = static_cast<uint16_t>(rawElement << 8);
  }

  // The metadata of the class object `metadataId`; the last two asked for are kept (a save's entries
  // and their ranks take turns).
  int MetaOfId(int32_t metadataId, size_t at) {
    if (metadataId == recentMetaId_[0] && recentMeta_[0] >= 0) return recentMeta_[0];
    if (metadataId == recentMetaId_[1] && recentMeta_[1] >= 0) {
      std::swap(recentMetaId_[0], recentMetaId_[1]);
      std::swap(recentMeta_[0], recentMeta_[1]);
      return recentMeta_[0];
    }
    const Object* earlier = g_.Find(metadataId);
    if (!earlier || earlier->kind != Object::Kind::Class) [[unlikely]] {
      c_.Failing(at, "ClassWithId refers to metadata id ", metadataId, ", which no earlier class record defines");
    }
    recentMetaId_[1] = recentMetaId_[0];
    recentMeta_[1] = recentMeta_[0];
    recentMetaId_[0] = metadataId;
    recentMeta_[0] = earlier->meta;
    return earlier->meta;
  }

  [[gnu::always_inline]] void ReadClassWithId(size_t at, Frame& frame) {
    int32_t id = c_.I32("a ClassWithId record");
    size_t metaAt = c_.pos();
    int32_t metadataId = c_.I32("a ClassWithId record");
    const int meta = MetaOfId(metadataId, metaAt);
    Object& o = NewObject(id, at, RecordType::ClassWithId, Object::Kind::Class);
    o.meta = meta;
    ClassFrame(meta, frame);
  }

  [[gnu::always_inline]] void ReadString(size_t at) {
    int32_t id = c_.I32("a BinaryObjectString record");
    TextRef text = Lps("a string value");
    Object& o = NewObject(id, at, RecordType::BinaryObjectString, Object::Kind::String);
    o.text = text;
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
        ClassFrame(meta, frame);
        return true;
      }
      case RecordType::ClassWithId: ReadClassWithId(at, frame); return true;
      case RecordType::BinaryObjectString: ReadString(at); return true;
      case RecordType::BinaryArray: ReadBinaryArray(at, frame); return true;
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        auto record = static_cast<RecordType>(type);
        int32_t id = c_.I32("an array record");
        size_t lengthAt = c_.pos();
        int32_t length = c_.I32("an array length");
        if (length < 0) c_.Fail(lengthAt, "negative array length " + std::to_string(length));
        Object& o = NewObject(id, at, record, Object::Kind::Array);
        ArrayInfo& a = NewArray(o, {&length, 1}, {});
        a.elementType = record == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
        a.length = length;
        ArrayFrame(length, 0, frame);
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
        ArrayInfo& a = NewArray(o, {&length, 1}, {});
        a.elementType = BinaryType::Primitive;
        a.elementPrimitive = element;
        a.length = length;
        o.firstValue = static_cast<uint32_t>(g_.values.size());
        o.valueCount = static_cast<uint32_t>(length);
        for (int32_t i = 0; i < length; ++i) {
          Value& v = g_.values.emplace_back();  // all zero
          v.index = i;
          v.kind = Value::Kind::Primitive;
          v.offset = c_.pos();
          ReadRawPrimitive(element, v);
        }
        return true;
      }
      default: return false;
    }
  }

  ArrayInfo& NewArray(Object& o, std::span<const int32_t> lengths, std::span<const int32_t> lowerBounds) {
    o.array = static_cast<int32_t>(g_.arrays.size());
    ArrayInfo& a = g_.arrays.emplace_back();
    a.firstDimension = static_cast<uint32_t>(g_.dimensions.size());
    a.rank = static_cast<uint32_t>(lengths.size());
    a.hasLowerBounds = !lowerBounds.empty();
    g_.dimensions.insert(g_.dimensions.end(), lengths.begin(), lengths.end());
    g_.dimensions.insert(g_.dimensions.end(), lowerBounds.begin(), lowerBounds.end());
    return a;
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
    int32_t lengths[32];
    int32_t lowerBounds[32];
    int64_t total = 1;
    for (int32_t i = 0; i < rank; ++i) {
      size_t lengthAt = c_.pos();
      int32_t length = c_.I32("an array length");
      if (length < 0) c_.Fail(lengthAt, "negative array length " + std::to_string(length));
      lengths[i] = length;
      total *= length;
      if (total > std::numeric_limits<int32_t>::max()) {
        c_.Fail(lengthAt, "array of more than 2^31-1 elements");
      }
    }
    if (offset) {
      for (int32_t i = 0; i < rank; ++i) lowerBounds[i] = c_.I32("an array lower bound");
    }
    BinaryType element = ReadBinaryType("an array's element type");
    PrimitiveType primitive = PrimitiveType::Int32;
    TextRef className;
    int32_t libraryId = 0;
    ReadAdditional(element, primitive, className, libraryId);
    if (element == BinaryType::Primitive) CheckPrimitiveRoom(at, total, primitive);

    Object& o = NewObject(id, at, RecordType::BinaryArray, Object::Kind::Array);
    ArrayInfo& a = NewArray(o, {lengths, static_cast<size_t>(rank)},
                            offset ? std::span<const int32_t>(lowerBounds, static_cast<size_t>(rank))
                                   : std::span<const int32_t>());
    a.arrayType = kind;
    a.elementType = element;
    a.elementPrimitive = primitive;
    a.elementClass = className;
    a.elementLibraryId = libraryId;
    a.length = total;
    if (element == BinaryType::Class) classLibraryUses_.emplace_back(libraryId, at);
    ArrayFrame(total, element == BinaryType::Primitive ? static_cast<uint8_t>(primitive) : 0, frame);
  }

  // A raw value of a primitive type into `v` (its type and bits); the types of a save first.
  [[gnu::always_inline]] void ReadRawPrimitive(PrimitiveType type, Value& v) {
    v.type = type;
    if (type == PrimitiveType::Int32 || type == PrimitiveType::Single) {
      v.bits = c_.U32("a primitive value");
    } else if (type == PrimitiveType::Boolean) {
      v.bits = c_.U8("a primitive value");
    } else {
      ReadOtherPrimitive(type, v);
    }
  }
  [[gnu::noinline]] void ReadOtherPrimitive(PrimitiveType type, Value& v) {
    switch (type) {
      case PrimitiveType::UInt32: v.bits = c_.U32("a primitive value"); return;
      case PrimitiveType::Byte:
      case PrimitiveType::SByte: v.bits = c_.U8("a primitive value"); return;
      case PrimitiveType::Char: v.bits = ReadChar(); return;
      case PrimitiveType::Decimal:
        v.bits = g_.decimals.size();
        g_.decimals.push_back(Lps("a Decimal value"));
        return;
      default: v.bits = c_.Bits(PrimitiveSize(type), "a primitive value"); return;
    }
  }

  // A Char: one UTF-8 sequence, its bytes low byte first.
  uint64_t ReadChar() {
    size_t at = c_.pos();
    uint8_t lead = c_.U8("a Char value");
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) c_.Fail(at, "a Char value does not start a UTF-8 sequence");
    uint64_t bits = lead;
    for (int i = 0; i < extra; ++i) {
      uint8_t b = c_.U8("a Char value");
      if ((b & 0xC0) != 0x80) c_.Fail(at, "a Char value is not valid UTF-8");
      bits |= uint64_t{b} << (8 * (i + 1));
    }
    return bits;
  }

  std::string SlotName(const Frame& f) const {
    const Object& o = g_.objects[f.object];
    if (o.kind == Object::Kind::Class) {
      const ClassMeta& meta = g_.metas[static_cast<size_t>(o.meta)];
      return "member " + Quoted(g_.members[f.members + static_cast<size_t>(f.next)].name) + " of " + Quoted(meta.name) +
             " (object " + std::to_string(o.id) + ")";
    }
    return "element " + std::to_string(f.next) + " of array " + std::to_string(o.id);
  }

  // Starts taking the values of an object.
  [[gnu::always_inline]] void Open(const Frame& frame) {
    if (frame.count <= 0) return;
    // Field by field: a frame copied whole goes through the stack in wider loads than it was stored.
    Frame& top = stack_.emplace_back();
    top.object = frame.object;
    top.members = frame.members;
    top.count = frame.count;
    top.shape = frame.shape;
    if (frame.placed()) {
      const size_t base = g_.values.size();
      top.base = base;
      Object& o = g_.objects[frame.object];
      o.firstValue = static_cast<uint32_t>(base);
      o.valueCount = static_cast<uint32_t>(frame.count);
      g_.values.resize(base + static_cast<size_t>(frame.count));  // all zero: null values
      for (int32_t i = 0; i < static_cast<int32_t>(frame.count); ++i) g_.values[base + static_cast<size_t>(i)].index = i;
    } else {
      top.base = pending_.size();
    }
  }

  // An object has all its values: they move from the pending list to the graph, in one range.
  void Close(const Frame& f) {
    if (f.placed()) return;  // its values are in place already
    Object& o = g_.objects[f.object];
    o.firstValue = static_cast<uint32_t>(g_.values.size());
    o.valueCount = static_cast<uint32_t>(pending_.size() - f.base);
    g_.values.insert(g_.values.end(), pending_.begin() + static_cast<std::ptrdiff_t>(f.base), pending_.end());
    pending_.resize(f.base);
  }

  // The next value of `f`, made in place at the end of the pending list.
  [[gnu::always_inline]] Value& Put(Frame& f, Value::Kind kind, size_t at) {
    if (f.placed()) {
      Value& v = g_.values[f.base + static_cast<size_t>(f.next++)];
      v.kind = kind;
      v.offset = at;
      return v;
    }
    Value& v = pending_.emplace_back();  // all zero
    v.kind = kind;
    v.offset = at;
    v.index = static_cast<int32_t>(f.next++);
    return v;
  }

  void PutNulls(Frame& f, size_t at, int64_t count) {
    if (count < 1 || count > f.count - f.next) [[unlikely]] {
      c_.Failing(at, "a null run of ", count, " where ", f.count - f.next, " values are left (", SlotName(f), ")");
    }
    f.next += count;
  }

  // One value of the innermost open object.
  [[gnu::always_inline]] void ReadSlot(Frame& f) {
    // A slot typed Primitive holds the raw value, with no record around it; a run of them is read here.
    if (f.isClass()) {
      const MemberInfo* m = g_.members.data() + f.members;
      while (m[f.next].type == BinaryType::Primitive) {
        const PrimitiveType primitive = m[f.next].primitive;
        ReadRawPrimitive(primitive, Put(f, Value::Kind::Primitive, c_.pos()));
        if (f.next >= f.count) return;
      }
    } else if (f.rawElement() != 0) {
      ReadRawPrimitive(static_cast<PrimitiveType>(f.rawElement()), Put(f, Value::Kind::Primitive, c_.pos()));
      return;
    }
    const size_t at = c_.pos();
    uint8_t type = c_.U8("a record type");
    switch (static_cast<RecordType>(type)) {
      case RecordType::ClassWithId: {  // the records a save holds most, read here without a detour
        Frame inner;
        ReadClassWithId(at, inner);
        PutObject(f, at);
        Open(inner);
        return;
      }
      case RecordType::BinaryObjectString:
        ReadString(at);
        PutObject(f, at);
        return;
      case RecordType::BinaryLibrary: ReadLibrary(at); return;  // fills no slot
      case RecordType::ObjectNull: PutNulls(f, at, 1); return;
      case RecordType::ObjectNullMultiple256: PutNulls(f, at, c_.U8("a null run")); return;
      case RecordType::ObjectNullMultiple: PutNulls(f, at, c_.I32("a null run")); return;
      case RecordType::MemberReference: {
        int32_t id = c_.I32("a MemberReference");
        if (id == 0) [[unlikely]] c_.Failing(at, "MemberReference to object id 0");
        Value& v = Put(f, Value::Kind::Reference, at);
        v.id = id;
        v.object = kUnresolved;  // the object may come later in the stream
        return;
      }
      case RecordType::MemberPrimitiveTyped: {
        PrimitiveType primitive = ReadPrimitiveType("a MemberPrimitiveTyped record");
        ReadRawPrimitive(primitive, Put(f, Value::Kind::Primitive, at));
        return;
      }
      default: {
        Frame inner;
        if (!ReadObjectRecord(type, at, inner)) {
          c_.Fail(at, RecordTypeName(type) + " record where a value was expected (" + SlotName(f) + ")");
        }
        PutObject(f, at);
        Open(inner);
      }
    }
  }

  // The object just read is the value; `f` is still valid since nothing was pushed yet.
  [[gnu::always_inline]] void PutObject(Frame& f, size_t at) {
    Value& v = Put(f, Value::Kind::Reference, at);
    v.object = lastObject_;
    v.id = g_.objects[lastObject_].id;
  }

  // After the stream: the root, every MemberReference (the first that resolves to nothing in stream
  // order is the one named), and every library a class names.
  void Resolve() {
    if (!g_.Find(g_.rootId)) c_.Fail(1, "root object id " + std::to_string(g_.rootId) + " is not in the stream");
    const Value* firstBroken = nullptr;
    for (Value& v : g_.values) {
      if (v.kind != Value::Kind::Reference || v.object != kUnresolved) continue;
      if (auto position = g_.index.Find(v.id)) {
        v.object = *position;
      } else if (!firstBroken || v.offset < firstBroken->offset) {
        firstBroken = &v;
      }
    }
    if (firstBroken) {
      c_.Fail(firstBroken->offset, "MemberReference to object id " + std::to_string(firstBroken->id) +
                                       ", which is not in the stream");
    }
    for (const ClassMeta& meta : g_.metas) {
      if (!meta.system && !g_.Library(meta.libraryId)) {
        c_.Fail(meta.offset, "class " + Quoted(meta.name) + " names library id " + std::to_string(meta.libraryId) +
                                 ", which no BinaryLibrary record defines");
      }
      for (const MemberInfo& m : g_.MembersOf(meta)) {
        if (m.type == BinaryType::Class && !g_.Library(m.libraryId)) {
          c_.Fail(meta.offset, "member " + Quoted(m.name) + " of class " + Quoted(meta.name) + " names library id " +
                                   std::to_string(m.libraryId) + ", which no BinaryLibrary record defines");
        }
      }
    }
    for (auto [id, at] : classLibraryUses_) {
      if (!g_.Library(id)) {
        c_.Fail(at, "array element class names library id " + std::to_string(id) + ", which no BinaryLibrary record defines");
      }
    }
  }

  Cursor c_;
  Graph& g_;
  GraphReader::Scratch& s_;
  std::vector<Frame>& stack_;
  std::vector<Value>& pending_;
  std::vector<std::pair<int32_t, size_t>>& classLibraryUses_;
  uint32_t lastObject_ = 0;
  int32_t recentMetaId_[2] = {0, 0};
  int recentMeta_[2] = {-1, -1};
};

}  // namespace

GraphReader::GraphReader() : scratch_(std::make_unique<Scratch>()) {}
GraphReader::~GraphReader() = default;

Status GraphReader::Read(std::span<const uint8_t> bytes) {
  graph_.Clear();
  scratch_->stack.clear();
  scratch_->pending.clear();
  scratch_->classLibraryUses.clear();
  try {
    Parser(bytes, graph_, *scratch_).Run();
    return {};
  } catch (const ParseError& e) {
    graph_.Clear();
    return MakeError("offset " + std::to_string(e.offset) + ": " + e.message);
  } catch (const std::bad_alloc&) {
    graph_.Clear();
    return MakeError("out of memory while reading the stream");
  }
}

size_t GraphReader::StorageBytes() const {
  const Graph& g = graph_;
  return g.objects.capacity() * sizeof(Object) + g.values.capacity() * sizeof(Value) +
         g.metas.capacity() * sizeof(ClassMeta) + g.members.capacity() * sizeof(MemberInfo) +
         g.arrays.capacity() * sizeof(ArrayInfo) + g.dimensions.capacity() * sizeof(int32_t) +
         g.libraries.capacity() * sizeof(g.libraries[0]) + g.decimals.capacity() * sizeof(TextRef) +
         g.text.capacity() + scratch_->stack.capacity() * sizeof(Frame) + scratch_->pending.capacity() * sizeof(Value) +
         scratch_->classLibraryUses.capacity() * sizeof(scratch_->classLibraryUses[0]);
}

Result<Graph> ParseGraph(std::span<const uint8_t> bytes) {
  GraphReader reader;
  if (Status read = reader.Read(bytes); !read) return read.error();
  return reader.TakeGraph();
}

}  // namespace glyph::nrbf
