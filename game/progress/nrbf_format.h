// nrbf_format.h: the numbers of the published .NET Remoting Binary Format [MS-NRBF] that reader and
// writer share (record types, binary types, primitive types). Written from the published format.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace glyph::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class BinaryArrayType : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// Type names for messages ("Single", "ClassWithId", ...); "unknown (N)" for numbers outside the format.
std::string RecordTypeName(uint8_t type);
std::string_view PrimitiveTypeName(PrimitiveType type);
// True for the primitive types a value may have (1-16 without 4); 17 and 18 only name null and string.
bool IsValuePrimitiveType(uint8_t type);
// The fixed byte size of a primitive type's value, or 0 for the variable ones (Char, Decimal).
int PrimitiveSize(PrimitiveType type);

}  // namespace glyph::nrbf
