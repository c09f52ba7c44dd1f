// Reading save streams: streams laid out by other writers, and damaged or hostile input.
#include <cstdint>           // byte and integer types
#include <initializer_list>  // raw byte lists
#include <string>            // names, messages
#include <string_view>       // text appended as bytes
#include <vector>            // byte streams

#include <gtest/gtest.h>  // test framework

#include "engine/core/errors.h"         // SerializationError
#include "engine/serialization/nrbf.h"  // Read, Write

namespace {

using engine::Value;
using engine::nrbf::ClassRecord;
using engine::nrbf::PrimitiveType;

// Byte builder for streams written the way another writer might lay them out.
struct Stream {
  std::vector<uint8_t> bytes;
  Stream& Raw(std::initializer_list<uint8_t> b) {
    bytes.insert(bytes.end(), b);
    return *this;
  }
  Stream& Int32(int32_t v) {
    // Lowest byte first. The cast to unsigned comes before the shift so that negative ids work on
    // plain bits: -5 becomes FB FF FF FF.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Stream& Chars(std::string_view s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // Holds only for texts under 128 bytes, because the top bit of a length byte means that another
  // one follows. The longest text passed here has 100 characters; longer lengths must be spelled
  // out with Raw and Chars.
  Stream& Text(std::string_view s) {  // LengthPrefixedString, short text: one length byte
    bytes.push_back(static_cast<uint8_t>(s.size()));
    return Chars(s);
  }
  // Record type 0, the root id, the header id -1, then major version 1 and minor version 0. That
  // makes 17 bytes, so the first record after it starts at offset 17, which the offsets expected
  // for hand-built streams count on.
  Stream& Header(int32_t root) { return Raw({0x00}).Int32(root).Int32(-1).Int32(1).Int32(0); }
};

ClassRecord Read(const std::vector<uint8_t>& bytes) { return engine::nrbf::Read(bytes.data(), bytes.size()); }

// Its 64 characters fill offsets 23 to 86. A text of another length would move the class record
// away from 87 and break the patch offsets and expected messages below.
const char* const kLibrary = "Beatskate, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null";

// The GameData stream of the game: library name length at 22, class record at 87 (ObjectId
// 88, name length 92, MemberCount 101, member name 105, binary type 111, primitive type 112,
// LibraryId 113), the value at 117, MessageEnd at 121; 122 bytes.
std::vector<uint8_t> GameData() {
  // The value 2 matters too: the "Boolean byte 2" case changes only the primitive type, and its
  // first value byte, 02 at offset 117, is then what the reader meets as a Boolean.
  return engine::nrbf::Write({kLibrary, "GameData", {{"Level", PrimitiveType::Int32, Value(2)}}});
}

// Swaps `replaced` bytes at `at` for the replacement, which may be shorter or longer; what follows
// then shifts. For example, (92, {0x00}, 9) drops the length byte and the eight characters of the
// class name and leaves a zero length. The range must lie inside the 122 bytes, since erase does
// not check it.
std::vector<uint8_t> Patched(size_t at, std::initializer_list<uint8_t> replacement, size_t replaced) {
  std::vector<uint8_t> b = GameData();
  b.erase(b.begin() + at, b.begin() + at + replaced);
  b.insert(b.begin() + at, replacement);
  return b;
}
// Overwrites byte for byte, so the offsets behind the patch stay as they were.
std::vector<uint8_t> Patched(size_t at, std::initializer_list<uint8_t> replacement) {
  return Patched(at, replacement, replacement.size());
}
// Overwrites four bytes in the stream's little-endian order, for the id, version and count fields.
std::vector<uint8_t> PatchedInt32(size_t at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return Patched(at, {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                      static_cast<uint8_t>(u >> 24)});
}

TEST(NrbfRead, AcceptsStreamsOfOtherConformingWriters) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ClassRecord expected;
  };
  // Expected by the first two cases alike: a class record of type 0x04 carries no library id, so a
  // library declared before it must not end up in the result.
  const ClassRecord point{"", "System.Drawing.Point", {{"x", PrimitiveType::Int32, Value(3)}}};
  // In a class record the names come first, then the binary types, then the primitive types, and
  // the values only after those. The third case bends what a reader might take for granted: a
  // negative root id, a class that uses the first of two libraries, and a length 8 written as 88
  // 00, where the first byte holds 8 plus the continuation bit and the second adds nothing.
  const Case cases[] = {
      {"system class, no library",
       Stream().Header(1).Raw({0x04}).Int32(1).Text("System.Drawing.Point").Int32(1).Text("x")
           .Raw({0x00, 0x08}).Int32(3).Raw({0x0B}).bytes,
       point},
      {"system class after an unused library",
       Stream().Header(1).Raw({0x0C}).Int32(2).Text("Other")
           .Raw({0x04}).Int32(1).Text("System.Drawing.Point").Int32(1).Text("x")
           .Raw({0x00, 0x08}).Int32(3).Raw({0x0B}).bytes,
       point},
      {"other ids, two libraries, a length prefix longer than needed",
       Stream().Header(-5).Raw({0x0C}).Int32(9).Text("Lib").Raw({0x0C}).Int32(4).Text("Unused")
           .Raw({0x05}).Int32(-5).Raw({0x88, 0x00}).Chars("GameData").Int32(2).Text("Time").Text("Dead")
           .Raw({0x00, 0x00, 0x06, 0x01}).Int32(9)
           .Raw({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F})  // 1.5
           .Raw({0x01, 0x0B}).bytes,                               // true, MessageEnd
       {"Lib",
        "GameData", {{"Time", PrimitiveType::Double, Value(1.5)}, {"Dead", PrimitiveType::Boolean, Value(true)}}}},
      {"no members", Stream().Header(1).Raw({0x04}).Int32(1).Text("E").Int32(0).Raw({0x0B}).bytes, {"", "E", {}}},
  };
  // Read reports bad input by throwing, so a refused case ends the whole test here and the cases
  // after it are not tried.
  for (const Case& c : cases) EXPECT_EQ(Read(c.bytes), c.expected) << c.what;
}

TEST(NrbfRead, RefusesDamagedInput) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // A part of the expected error text, usually with the offset, so that a case cannot pass
    // because of some other error.
    std::string message;
  };
  const std::vector<uint8_t> valid = GameData();
  std::vector<uint8_t> secondObject = valid;
  // Repeats the 34 bytes of the class record, 87 to 120, in front of MessageEnd. They are taken
  // from `valid` because a vector must not be given a range of its own elements to insert.
  secondObject.insert(secondObject.begin() + 121, valid.begin() + 87, valid.begin() + 121);
  std::vector<uint8_t> trailing = valid;
  trailing.push_back(0x00);

  // For strings the offset is that of the length prefix, even when the fault is in the text: the
  // broken byte at 93 is reported at 92. Lengths are tried on both sides of the limit: FF FF FF FF
  // 07 is 2147483647 and fails only for lack of input, while 88 80 80 80 08 is 2147483656 and is
  // too large in itself. Some hand-built streams stop right after the bad part, so the reader has
  // to refuse it before asking for more bytes; otherwise the message would be about short input.
  const Case cases[] = {
      {"empty", {}, "input too short for record type at offset 0"},
      {"not a header", Patched(0, {0x05}),
       "stream starts with record type 5 (ClassWithMembersAndTypes), not a header at offset 0"},
      {"major version 2", PatchedInt32(9, 2), "major version 2 is not 1 at offset 9"},
      {"minor version 1", PatchedInt32(13, 1), "minor version 1 is not 0 at offset 13"},
      {"library id 0", PatchedInt32(18, 0), "library id 0 is not positive at offset 18"},
      {"string record instead of the class", Patched(87, {0x06}),
       "expected a class record, found record type 6 (BinaryObjectString) at offset 87"},
      {"unknown record type", Patched(87, {0x63}), "found record type 99 (unknown) at offset 87"},
      {"second header", Patched(87, {0x00}), "found record type 0 (SerializedStreamHeader) at offset 87"},
      {"object id not the root", PatchedInt32(88, 2), "object id 2 is not the root id 1 at offset 88"},
      {"huge library name length", Patched(22, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}, 1),
       "length 2147483647 of library name exceeds input at offset 22"},
      {"string length past the end", Patched(92, {0x70}), "length 112 of class name exceeds input at offset 92"},
      {"6-byte length", Patched(92, {0x88, 0x80, 0x80, 0x80, 0x80, 0x00}, 1),
       "length of class name runs past 5 bytes at offset 92"},
      {"length beyond 2^31-1", Patched(92, {0x88, 0x80, 0x80, 0x80, 0x08}, 1),
       "length of class name exceeds 2147483647 at offset 92"},
      {"broken UTF-8 in the class name", Patched(93, {0xC3}), "class name is not valid UTF-8 at offset 92"},
      {"empty class name", Patched(92, {0x00}, 9), "class name is empty at offset 92"},
      {"huge member count", PatchedInt32(101, 1000000), "member count 1000000 exceeds input at offset 101"},
      {"largest member count", PatchedInt32(101, 0x7FFFFFFF), "member count 2147483647 exceeds input at offset 101"},
      {"negative member count", PatchedInt32(101, -1), "negative member count -1 at offset 101"},
      {"String member", Patched(111, {0x01}),
       "member 'Level' has binary type String; only Primitive members are supported at offset 111"},
      {"unknown binary type", Patched(111, {0x09}), "member 'Level' has unknown binary type 9 at offset 111"},
      {"Int64 member", Patched(112, {0x09}), "member 'Level' has unsupported primitive type Int64 at offset 112"},
      {"Decimal member", Patched(112, {0x05}), "member 'Level' has unsupported primitive type Decimal at offset 112"},
      {"unused primitive type 4", Patched(112, {0x04}), "member 'Level' has unknown primitive type 4 at offset 112"},
      {"undeclared library", PatchedInt32(113, 3),
       "library id 3 was not declared before the class record at offset 113"},
      {"Boolean byte 2", Patched(112, {0x01}), "Boolean member 'Level' holds 2, not 0 or 1 at offset 117"},
      {"missing MessageEnd", std::vector<uint8_t>(valid.begin(), valid.end() - 1),
       "input too short for MessageEnd at offset 121"},
      {"second object", secondObject,
       "expected MessageEnd after the object, found record type 5 (ClassWithMembersAndTypes) at offset 121"},
      {"trailing bytes", trailing, "1 byte after MessageEnd at offset 122"},
      {"duplicate member name",
       Stream().Header(1).Raw({0x04}).Int32(1).Text("C").Int32(2).Text("a").Text("a").bytes,
       "member name 'a' appears twice at offset 30"},
      {"control character in a quoted name",
       Stream().Header(1).Raw({0x04}).Int32(1).Text("C").Int32(1).Text("a\nb").Raw({0x08}).bytes,
       "member 'a\\x0Ab' has unknown binary type 8"},
      {"long quoted name",
       Stream().Header(1).Raw({0x04}).Int32(1).Text("C").Int32(1).Text(std::string(100, 'n')).Raw({0x08}).bytes,
       "member '" + std::string(64, 'n') + "...' has unknown binary type 8"},
      {"library declared twice",
       Stream().Header(1).Raw({0x0C}).Int32(2).Text("A").Raw({0x0C}).Int32(2).Text("B").bytes,
       "library id 2 is declared twice at offset 25"},
  };
  for (const Case& c : cases) {
    try {
      Read(c.bytes);
      // Reached only when Read returned normally. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << c.what << ": read";
    } catch (const engine::SerializationError& e) {
      // A substring search, so cases may leave out the offset or the start of the message; the
      // full text is printed when it does not match.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(NrbfRead, RefusesEveryTruncation) {
  // One member of each of four primitive types, so that cuts also fall inside values of 4 and 8
  // bytes and between neighbouring values.
  const std::vector<uint8_t> full = engine::nrbf::Write(
      {"Lib", "C",
       {{"b", PrimitiveType::Boolean, Value(true)},
        {"i", PrimitiveType::Int32, Value(7)},
        {"s", PrimitiveType::Single, Value(2.5f)},
        {"d", PrimitiveType::Double, Value(0.5)}}});
  // Runs from the empty input to the stream that lacks just its last byte, MessageEnd; the full
  // length is left out because it must be read.
  for (size_t n = 0; n < full.size(); ++n) {
    const std::vector<uint8_t> cut(full.begin(), full.begin() + n);  // own buffer: nothing valid beyond it
    EXPECT_THROW(Read(cut), engine::SerializationError) << "cut at " << n;
  }
  // Shows that the uncut stream is accepted, so the refusals above come from the cuts and not from
  // a stream that was bad to begin with.
  EXPECT_NO_THROW(Read(full));
}

}  // namespace
