// nrbf_writer.cpp: the [MS-NRBF] record writer.
#include "game/progress/nrbf_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/portable.h"

namespace glyph::nrbf {

// Grows by at least doubling, so a long run of small writes rarely reallocates. With 256 bytes
// held, 250 used and 10 wanted it resizes to 512. Room advances used_ afterwards; a resize
// invalidates every pointer Room returned earlier.
void RecordWriter::Extend(size_t n) {
  out_.resize(std::max(out_.size() * 2, std::max<size_t>(used_ + n, 256)));
}

// Low byte first whatever the host's byte order; `bytes` may be at most 8, or the shift would pass
// the width of `bits`.
void RecordWriter::Bits(uint64_t bits, int bytes) {
  uint8_t* p = Room(static_cast<size_t>(bytes));
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

void RecordWriter::Single(float v) { Put32(Room(4), glyph::bit_cast<uint32_t>(v)); }

// The prefix counts bytes, not characters, in groups of seven bits, lowest first, with the high
// bit set on all but the last: 300 becomes AC 02. The five-byte array limits a text to less than
// 2^35 bytes.
void RecordWriter::Lps(std::string_view text) {
  uint8_t length[5];
  size_t k = 0;
  uint64_t n = text.size();
  // Runs once even for an empty text, which still needs its single zero length byte.
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    length[k++] = n ? (b | 0x80) : b;
  } while (n);
  uint8_t* p = Room(k + text.size());
  std::memcpy(p, length, k);
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!text.empty()) std::memcpy(p + k, text.data(), text.size());
}

// `bytes` must not point into this writer's own buffer, since Room may reallocate it before the
// copy.
void RecordWriter::Raw(std::span<const uint8_t> bytes) {
  if (!bytes.empty()) std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
}

void RecordWriter::Header(int32_t rootId, int32_t headerId) {
  Record(RecordType::SerializedStreamHeader);
  Int32(rootId);
  Int32(headerId);
  Int32(1);
  Int32(0);
}

void RecordWriter::Library(int32_t id, std::string_view name) {
  Record(RecordType::BinaryLibrary);
  Int32(id);
  Lps(name);
}

// Two passes, because the format puts all type bytes together before the details, which follow in
// the same member order. Types that need no detail add nothing in the second pass.
void RecordWriter::MemberTypes(std::span<const MemberSpec> members) {
  for (const auto& m : members) Byte(static_cast<uint8_t>(m.type));
  for (const auto& m : members) {
    switch (m.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: Byte(static_cast<uint8_t>(m.primitive)); break;
      case BinaryType::SystemClass: Lps(m.className); break;
      case BinaryType::Class:
        Lps(m.className);
        Int32(m.libraryId);
        break;
      default: break;
    }
  }
}

// Ends after the library id; the caller then writes one value per member, in the order of
// `members`.
void RecordWriter::ClassWithMembersAndTypes(int32_t id, std::string_view name, std::span<const MemberSpec> members,
                                            int32_t libraryId) {
  Record(RecordType::ClassWithMembersAndTypes);
  Int32(id);
  Lps(name);
  Int32(static_cast<int32_t>(members.size()));
  for (const auto& m : members) Lps(m.name);
  MemberTypes(members);
  Int32(libraryId);
}

void RecordWriter::SystemClassWithMembersAndTypes(int32_t id, std::string_view name, std::span<const MemberSpec> members) {
  Record(RecordType::SystemClassWithMembersAndTypes);
  Int32(id);
  Lps(name);
  Int32(static_cast<int32_t>(members.size()));
  for (const auto& m : members) Lps(m.name);
  MemberTypes(members);
}

// Carries names but no types, so a primitive member's value has to name its own type, as
// PrimitiveTyped does.
void RecordWriter::ClassWithMembers(int32_t id, std::string_view name, std::span<const std::string_view> members,
                                    int32_t libraryId) {
  Record(RecordType::ClassWithMembers);
  Int32(id);
  Lps(name);
  Int32(static_cast<int32_t>(members.size()));
  for (auto m : members) Lps(m);
  Int32(libraryId);
}

void RecordWriter::SystemClassWithMembers(int32_t id, std::string_view name, std::span<const std::string_view> members) {
  Record(RecordType::SystemClassWithMembers);
  Int32(id);
  Lps(name);
  Int32(static_cast<int32_t>(members.size()));
  for (auto m : members) Lps(m);
}

void RecordWriter::BinaryArraySingleClass(int32_t id, int32_t length, std::string_view elementClass, int32_t libraryId) {
  Record(RecordType::BinaryArray);
  Int32(id);
  Byte(static_cast<uint8_t>(BinaryArrayType::Single));
  Int32(1);  // rank
  Int32(length);
  Byte(static_cast<uint8_t>(BinaryType::Class));
  Lps(elementClass);
  Int32(libraryId);
}

void RecordWriter::ArraySingleObject(int32_t id, int32_t length) {
  Record(RecordType::ArraySingleObject);
  Int32(id);
  Int32(length);
}

void RecordWriter::Nulls(int64_t count) {
  while (count > 0) {
    // A run's count is a signed 32-bit field, so 2^31 nulls become one run of 2147483647 and a
    // single ObjectNull.
    int32_t run = count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(count);
    if (run == 1) {
      Record(RecordType::ObjectNull);
    } else if (run < 256) {
      Record(RecordType::ObjectNullMultiple256);
      Byte(static_cast<uint8_t>(run));
    } else {
      Record(RecordType::ObjectNullMultiple);
      Int32(run);
    }
    count -= run;
  }
}

// Unlike Nulls, the caller's choice of record stands: ObjectNull drops `count`, and
// ObjectNullMultiple256 keeps only its low byte, so its count must be below 256.
void RecordWriter::NullRun(RecordType type, int32_t count) {
  Record(type);
  if (type == RecordType::ObjectNullMultiple256) Byte(static_cast<uint8_t>(count));
  if (type == RecordType::ObjectNullMultiple) Int32(count);
}

void RecordWriter::PrimitiveTyped(PrimitiveType type, uint64_t bits) {
  Record(RecordType::MemberPrimitiveTyped);
  Byte(static_cast<uint8_t>(type));
  Bits(bits, PrimitiveSize(type));
}

void RecordWriter::MessageEnd() { Record(RecordType::MessageEnd); }

}  // namespace glyph::nrbf
