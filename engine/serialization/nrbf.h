// NRBF: writes and reads the save record of the game as a .NET Remoting Binary Format stream
// (record layouts in nrbf_records.h).
//
// Does: write one object of one class whose members are Int32, Boolean, Single or Double
// values, byte-exact to the format; read such a stream back, whether we or another conforming
// writer produced it (class record with or without a library), checking every field against
// the bytes that are left before using it.
// Does not: handle object graphs, strings, arrays or references as members, or streams with
// more than one object; those are rejected with SerializationError, never guessed at.
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint8_t
#include <string>   // names
#include <vector>   // members, bytes

#include "engine/core/value.h"                    // member values
#include "engine/serialization/nrbf_records.h"   // PrimitiveType numbering

namespace engine::nrbf {

// One member of the class. Value kinds: Int32 -> integer, Boolean -> boolean,
// Single and Double -> float.
struct Member {
  std::string name;
  PrimitiveType type = PrimitiveType::Int32;
  engine::Value value;
  bool operator==(const Member&) const = default;
};

// The single object of a save stream. An empty libraryName means a class of the system
// library: it is written as SystemClassWithMembersAndTypes without a BinaryLibrary.
struct ClassRecord {
  std::string libraryName;
  std::string className;
  std::vector<Member> members;
  bool operator==(const ClassRecord&) const = default;
};

// The stream: header (root id 1), library (id 2), class record (object id 1), the values,
// message end. Throws SerializationError for an unsupported member type, a value of the
// wrong kind, a Single value beyond its range, an empty, duplicate or non-UTF-8 name.
std::vector<uint8_t> Write(const ClassRecord& record);

// Reads a stream holding exactly one such object. Throws SerializationError naming the
// fault and its byte offset on any fault: truncation, a length or count larger than the
// input, an unsupported member type, another record where the format wants this one,
// a missing MessageEnd or bytes after it.
ClassRecord Read(const uint8_t* data, size_t size);

}  // namespace engine::nrbf
