// nrbf_writer.h: writes [MS-NRBF] records one by one (written from the published format). It decides no
// layout: save_codec orders the records as the standard serialiser does; tests build odd arrangements.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/nrbf_format.h"

namespace glyph::nrbf {

// The declared type of one member in a *WithMembersAndTypes record.
struct MemberSpec {
  std::string_view name;
  BinaryType type = BinaryType::Primitive;
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive, PrimitiveArray
  std::string_view className;                      // SystemClass, Class
  int32_t libraryId = 0;                           // Class
};

class RecordWriter {
 public:
  void Header(int32_t rootId, int32_t headerId = -1);
  void Library(int32_t id, std::string_view name);
  void ClassWithMembersAndTypes(int32_t id, std::string_view name, std::span<const MemberSpec> members, int32_t libraryId);
  void SystemClassWithMembersAndTypes(int32_t id, std::string_view name, std::span<const MemberSpec> members);
  void ClassWithMembers(int32_t id, std::string_view name, std::span<const std::string_view> members, int32_t libraryId);
  void SystemClassWithMembers(int32_t id, std::string_view name, std::span<const std::string_view> members);
  void ClassWithId(int32_t id, int32_t metadataId) {
    uint8_t* p = Room(9);
    p[0] = static_cast<uint8_t>(RecordType::ClassWithId);
    Put32(p + 1, static_cast<uint32_t>(id));
    Put32(p + 5, static_cast<uint32_t>(metadataId));
  }
  void String(int32_t id, std::string_view value) {               // BinaryObjectString
    Record(RecordType::BinaryObjectString);
    Int32(id);
    Lps(value);
  }
  // BinaryArray of one dimension whose elements are of a class in a library.
  void BinaryArraySingleClass(int32_t id, int32_t length, std::string_view elementClass, int32_t libraryId);
  void ArraySingleObject(int32_t id, int32_t length);
  void Reference(int32_t id) {                                    // MemberReference
    uint8_t* p = Room(5);
    p[0] = static_cast<uint8_t>(RecordType::MemberReference);
    Put32(p + 1, static_cast<uint32_t>(id));
  }
  // `count` nulls as the standard serialiser writes them: ObjectNull for one, ObjectNullMultiple256 below
  // 256, ObjectNullMultiple from 256 on. Nothing for 0.
  void Nulls(int64_t count);
  void NullRun(RecordType type, int32_t count);                   // one null record of a chosen kind
  void PrimitiveTyped(PrimitiveType type, uint64_t bits);         // MemberPrimitiveTyped, fixed-size types
  void MessageEnd();

  // Raw values (members typed Primitive, and the building blocks of records).
  void Byte(uint8_t v) { *Room(1) = v; }
  void Boolean(bool v) { *Room(1) = v ? 1 : 0; }
  void Int32(int32_t v) { Put32(Room(4), static_cast<uint32_t>(v)); }
  void Single(float v);
  void Bits(uint64_t bits, int bytes);
  void Lps(std::string_view text);                                 // length-prefixed string
  void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }
  void Raw(std::span<const uint8_t> bytes);                        // bytes written elsewhere, as they are

  // The bytes written so far. The buffer runs ahead of them so a value is written without a size
  // check per byte; these two trim it to what was written.
  const std::vector<uint8_t>& bytes() {
    out_.resize(used_);
    return out_;
  }
  std::vector<uint8_t> Take() {
    out_.resize(used_);
    used_ = 0;
    return std::move(out_);
  }
  void Reserve(size_t n) {
    if (out_.size() < used_ + n) out_.resize(used_ + n);
  }

 private:
  // Room for `n` more bytes at the end, which the caller fills.
  uint8_t* Room(size_t n) {
    if (out_.size() - used_ < n) [[unlikely]] Extend(n);
    uint8_t* p = out_.data() + used_;
    used_ += n;
    return p;
  }
  void Extend(size_t n);
  static void Put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
  }
  void MemberTypes(std::span<const MemberSpec> members);
  std::vector<uint8_t> out_;  // out_.size() >= used_
  size_t used_ = 0;
};

}  // namespace glyph::nrbf
