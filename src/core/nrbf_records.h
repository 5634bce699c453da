/*
 * Names the one-byte codes of a binary stream as three scoped enums, and code() turns a value of
 * one of them back into its raw byte for comparing or writing.
 */
#pragma once
// Record, member-type and primitive-type codes of the MS-NRBF binary stream format.
#include <cstdint>

namespace corv::nrbf {

enum class Record : std::uint8_t {
  SerializedStreamHeader = 0x00,
  ClassWithId = 0x01,
  SystemClassWithMembers = 0x02,
  ClassWithMembers = 0x03,
  SystemClassWithMembersAndTypes = 0x04,
  ClassWithMembersAndTypes = 0x05,
  BinaryObjectString = 0x06,
  BinaryArray = 0x07,
  MemberPrimitiveTyped = 0x08,
  MemberReference = 0x09,
  ObjectNull = 0x0A,
  MessageEnd = 0x0B,
  BinaryLibrary = 0x0C,
  ObjectNullMultiple256 = 0x0D,
  ObjectNullMultiple = 0x0E,
  ArraySinglePrimitive = 0x0F,
  ArraySingleObject = 0x10,
  ArraySingleString = 0x11,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// The numbering starts at 1 and skips 4, so a range check alone does not prove that a byte read
// from a stream is one of these.
enum class Primitive : std::uint8_t {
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

// The enum type picks the overload: code(Record::BinaryArray) and code(BinaryType::PrimitiveArray)
// both give 7.
constexpr std::uint8_t code(Record r) { return static_cast<std::uint8_t>(r); }
constexpr std::uint8_t code(BinaryType t) { return static_cast<std::uint8_t>(t); }
constexpr std::uint8_t code(Primitive p) { return static_cast<std::uint8_t>(p); }

}  // namespace corv::nrbf
