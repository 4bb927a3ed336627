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
  void ClassWithId(int32_t id, int32_t metadataId);
  void String(int32_t id, std::string_view value);                 // BinaryObjectString
  // BinaryArray of one dimension whose elements are of a class in a library.
  void BinaryArraySingleClass(int32_t id, int32_t length, std::string_view elementClass, int32_t libraryId);
  void ArraySingleObject(int32_t id, int32_t length);
  void Reference(int32_t id);                                     // MemberReference
  // `count` nulls as the standard serialiser writes them: ObjectNull for one, ObjectNullMultiple256 below
  // 256, ObjectNullMultiple from 256 on. Nothing for 0.
  void Nulls(int64_t count);
  void NullRun(RecordType type, int32_t count);                   // one null record of a chosen kind
  void PrimitiveTyped(PrimitiveType type, uint64_t bits);         // MemberPrimitiveTyped, fixed-size types
  void MessageEnd();

  // Raw values (members typed Primitive, and the building blocks of records).
  void Byte(uint8_t v) { out_.push_back(v); }
  void Boolean(bool v) { out_.push_back(v ? 1 : 0); }
  void Int32(int32_t v);
  void Single(float v);
  void Bits(uint64_t bits, int bytes);
  void Lps(std::string_view text);                                 // length-prefixed string
  void Record(RecordType type) { out_.push_back(static_cast<uint8_t>(type)); }

  const std::vector<uint8_t>& bytes() const { return out_; }
  std::vector<uint8_t> Take() { return std::move(out_); }
  void Reserve(size_t n) { out_.reserve(n); }

 private:
  void MemberTypes(std::span<const MemberSpec> members);
  std::vector<uint8_t> out_;
};

}  // namespace glyph::nrbf
