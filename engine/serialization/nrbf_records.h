// NRBF records: the byte layouts of the .NET Remoting Binary Format records a save stream is
// made of, and the format's numbering of record, member and primitive types.
//
// Does: name every number the format gives to a record type, a member's binary type and a
// primitive type; describe, field by field, the records our writer emits and our reader
// accepts; give the wire size of the primitive types we support.
// Does not: read or write bytes (nrbf.h does), or describe the records of object graphs,
// arrays, strings or remoting calls beyond naming their numbers for error messages.
#pragma once

#include <cstddef>  // size_t for wire sizes
#include <cstdint>  // fixed-width field types

namespace engine::nrbf {

// A save stream holds exactly one object of one class whose members are primitive values:
//
//   SerializationHeaderRecord   17 bytes
//     uint8   RecordType      0
//     int32   RootId          object id of the root object (our writer: 1)
//     int32   HeaderId        -1 when there are no remoting headers; ignored on reading
//     int32   MajorVersion    1
//     int32   MinorVersion    0
//
//   BinaryLibrary               (absent before a SystemClassWithMembersAndTypes record)
//     uint8   RecordType      12
//     int32   LibraryId       positive, unique in the stream (our writer: 2)
//     string  LibraryName     assembly name, e.g. "Beatskate, Version=1.2.0.0, ..."
//
//   ClassWithMembersAndTypes    (or SystemClassWithMembersAndTypes: RecordType 4, no LibraryId)
//     uint8   RecordType      5
//     ClassInfo
//       int32   ObjectId      the root object's id (our writer: 1)
//       string  Name          class name, e.g. "GameData"
//       int32   MemberCount   0 or more
//       string  MemberNames[MemberCount]
//     MemberTypeInfo
//       uint8   BinaryTypes[MemberCount]     0 (Primitive) for every member we support
//       uint8   AdditionalInfos[...]         one PrimitiveType byte per Primitive member
//     int32   LibraryId       refers to a BinaryLibrary that came earlier
//     values                  one raw value per member, in member order, no record header:
//                             Boolean 1 byte (0 or 1), Int32 4, Single 4, Double 8 (IEEE 754)
//
//   MessageEnd
//     uint8   RecordType      11
//
// "string" is a LengthPrefixedString: the UTF-8 byte count as a variable-length integer
// (7 bits per byte, least significant group first, high bit set when another byte follows,
// at most 5 bytes, the fifth holding only 3 bits so the count fits 0..2^31-1), then the bytes.
// Every integer and floating-point field is little-endian.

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

// How a member's value is stored; only Primitive members carry their value inline.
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

// The format's primitive types. 4 is unused by the format.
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

inline constexpr int32_t kMajorVersion = 1;
inline constexpr int32_t kMinorVersion = 0;
inline constexpr int32_t kNoHeaders = -1;          // HeaderId of a stream without remoting headers
inline constexpr size_t kMaxLengthBytes = 5;       // longest LengthPrefixedString length prefix
inline constexpr uint32_t kMaxStringLength = 0x7FFFFFFF;

// The record type's name, or nullptr for a number the format does not use.
constexpr const char* RecordTypeName(uint8_t type) {
  switch (static_cast<RecordType>(type)) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  return nullptr;
}

// The binary type's name, or nullptr for a number the format does not use.
constexpr const char* BinaryTypeName(uint8_t type) {
  switch (static_cast<BinaryType>(type)) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
  }
  return nullptr;
}

// The primitive type's name, or nullptr for a number the format does not use.
constexpr const char* PrimitiveTypeName(uint8_t type) {
  switch (static_cast<PrimitiveType>(type)) {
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
  return nullptr;
}

// Wire size of a member value of a type we support; 0 for any other type.
constexpr size_t SupportedValueSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return 1;
    case PrimitiveType::Int32: return 4;
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Double: return 8;
    default: return 0;
  }
}

}  // namespace engine::nrbf
