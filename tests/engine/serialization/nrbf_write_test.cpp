// Writing save streams: byte-exact layout, round trips, refused records.
#include <cstddef>      // sizes
#include <cstdint>      // byte and integer types
#include <limits>       // integer extremes, infinity
#include <string>       // names
#include <string_view>  // text appended as bytes
#include <vector>       // byte streams

#include <gtest/gtest.h>  // test framework

#include "engine/core/errors.h"            // SerializationError
#include "engine/serialization/nrbf.h"     // Write, Read

// GCC 12 at -O2 warns falsely that growing these byte vectors writes out of bounds.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif

namespace {

using engine::Value;
using engine::nrbf::ClassRecord;
using engine::nrbf::Member;
using engine::nrbf::PrimitiveType;

// Spells out expected save streams by hand and compares them with what Write returns, so a changed
// field order, width or byte order fails at a known place. Whole streams are pinned with and
// without a library, and a long name pins the multi-byte length prefix. Records whose bytes are
// not spelled out go through Write and ReadBack and must come back equal. The last test passes
// records that must raise SerializationError and checks the message. Both Append overloads add
// bytes as they are, so every length prefix has to be written by the test itself.
void Append(std::vector<uint8_t>& bytes, std::string_view text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
void Append(std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

ClassRecord ReadBack(const std::vector<uint8_t>& bytes) { return engine::nrbf::Read(bytes.data(), bytes.size()); }

// The text is 64 characters long, which is the 0x40 length byte in the first test's expected
// stream. A change here must change that byte too, and from 128 characters on the prefix takes two
// bytes.
const char* const kWriteLibrary = "Beatskate, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null";

TEST(NrbfWrite, GameDataStreamIsByteExact) {
  const ClassRecord record{kWriteLibrary, "GameData", {{"Level", PrimitiveType::Int32, Value(2)}}};

  std::vector<uint8_t> expected = {
      // SerializationHeaderRecord: type 0, RootId 1, HeaderId -1, MajorVersion 1, MinorVersion 0
      0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      // BinaryLibrary: type 12, LibraryId 2, LibraryName of 64 bytes
      0x0C, 0x02, 0x00, 0x00, 0x00, 0x40};
  Append(expected, kWriteLibrary);
  // ClassWithMembersAndTypes: type 5, ObjectId 1, Name of 8 bytes
  Append(expected, {0x05, 0x01, 0x00, 0x00, 0x00, 0x08});
  Append(expected, "GameData");
  // MemberCount 1, first member name of 5 bytes
  Append(expected, {0x01, 0x00, 0x00, 0x00, 0x05});
  Append(expected, "Level");
  Append(expected, {
      0x00,                    // BinaryTypeEnum: Primitive
      0x08,                    // PrimitiveTypeEnum: Int32
      0x02, 0x00, 0x00, 0x00,  // LibraryId 2
      0x02, 0x00, 0x00, 0x00,  // Level = 2
      0x0B,                    // MessageEnd
  });

  const std::vector<uint8_t> written = engine::nrbf::Write(record);
  // This has to be an ASSERT: the loop below indexes written by expected's size, so a shorter
  // result would be read past its end.
  ASSERT_EQ(written.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(written[i], expected[i]) << "byte " << i;
  EXPECT_EQ(ReadBack(written), record);
}

TEST(NrbfWrite, SystemClassWithEveryTypeIsByteExact) {
  // With an empty library name the stream has no BinaryLibrary record and no library id after the
  // types. Members are laid out by column rather than one by one: all names, then all kinds, then
  // all primitive types, then all values, each in member order.
  const ClassRecord record{"", "V", {{"b", PrimitiveType::Boolean, Value(true)},
                                     {"i", PrimitiveType::Int32, Value(int32_t{-2})},
                                     {"s", PrimitiveType::Single, Value(1.5f)},
                                     {"d", PrimitiveType::Double, Value(-2.0)}}};
  // Values are little-endian: -2 is 0xFFFFFFFE, 1.5f is 0x3FC00000 and comes out as 00 00 C0 3F,
  // and -2.0 has only its top byte set, so its 0xC0 comes last.
  const std::vector<uint8_t> expected = {
      // SerializationHeaderRecord
      0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      // SystemClassWithMembersAndTypes (no library): type 4, ObjectId 1, Name "V", MemberCount 4
      0x04, 0x01, 0x00, 0x00, 0x00, 0x01, 'V', 0x04, 0x00, 0x00, 0x00,
      // MemberNames "b" "i" "s" "d"
      0x01, 'b', 0x01, 'i', 0x01, 's', 0x01, 'd',
      // BinaryTypeEnums: all Primitive; PrimitiveTypeEnums: Boolean, Int32, Single, Double
      0x00, 0x00, 0x00, 0x00, 0x01, 0x08, 0x0B, 0x06,
      // values: true, -2, 1.5f, -2.0
      0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,
      // MessageEnd
      0x0B,
  };
  EXPECT_EQ(engine::nrbf::Write(record), expected);
}

// A name's length goes before it as seven bits a byte, low bits first, the top bit set on every
// byte but the last; each width's edges, where a "more to come" bit is easily one off.
TEST(NrbfWrite, NameLengthPrefixesAreSevenBitsAByteAtEveryEdge) {
  struct Case {
    std::size_t length;
    std::vector<uint8_t> prefix;
  };
  const Case cases[] = {
      {1, {0x01}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {129, {0x81, 0x01}},
      {200, {0xC8, 0x01}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x80, 0x80, 0x01}},
      {2097151, {0xFF, 0xFF, 0x7F}},
      {2097152, {0x80, 0x80, 0x80, 0x01}},
  };
  // The class name of a system class starts after the header (17 bytes), the record type and
  // the object id (5).
  constexpr std::size_t kNameAt = 17 + 1 + 4;
  for (const Case& c : cases) {
    SCOPED_TRACE("a name of " + std::to_string(c.length) + " bytes");
    const ClassRecord record{"", std::string(c.length, 'c'), {}};
    const std::vector<uint8_t> written = engine::nrbf::Write(record);
    ASSERT_EQ(written.size(), kNameAt + c.prefix.size() + c.length + 4 + 1);
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + kNameAt, written.begin() + kNameAt + c.prefix.size()), c.prefix);
    EXPECT_EQ(written[kNameAt + c.prefix.size()], 'c');
    EXPECT_EQ(ReadBack(written), record);
  }
}

TEST(NrbfWrite, RecordsRoundTrip) {
  // Infinity must survive as a Single, while the finite 1e300 is refused in the test below, so a
  // range check has to tell them apart.
  const float inf = std::numeric_limits<float>::infinity();
  // The long names need prefixes of two and three bytes: 20000 is 32 + 28 * 128 + 1 * 16384,
  // written A0 9C 01. The non-ASCII names have more bytes than characters, so a prefix that
  // counted characters would break them.
  const ClassRecord records[] = {
      {kWriteLibrary, "GameData", {}},
      {"", "System.Drawing.Point", {{"x", PrimitiveType::Int32, Value(3)}, {"y", PrimitiveType::Int32, Value(-4)}}},
      {kWriteLibrary,
       "GameData",
       {{"Min", PrimitiveType::Int32, Value(std::numeric_limits<int32_t>::min())},
        {"Max", PrimitiveType::Int32, Value(std::numeric_limits<int32_t>::max())},
        {"Off", PrimitiveType::Boolean, Value(false)},
        {"On", PrimitiveType::Boolean, Value(true)},
        {"Speed", PrimitiveType::Single, Value(-0.25f)},
        {"Far", PrimitiveType::Single, Value(inf)},
        {"Time", PrimitiveType::Double, Value(0.1)},
        {"Tiny", PrimitiveType::Double, Value(std::numeric_limits<double>::denorm_min())}}},
      {"Lib", std::string(20000, 'n'), {{std::string(130, 'm'), PrimitiveType::Int32, Value(1)}}},
      {"Bibliothek",
       "Spielstand",
       {{"Größe", PrimitiveType::Int32, Value(7)}, {"名前", PrimitiveType::Int32, Value(8)}}},
  };
  for (const ClassRecord& record : records) {
    // Cutting the name to 20 characters keeps a failure of the 20000-character class readable.
    EXPECT_EQ(ReadBack(engine::nrbf::Write(record)), record) << record.className.substr(0, 20);
  }
}

TEST(NrbfWrite, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* what;
    ClassRecord record;
    const char* message;
  };
  // Values are not converted to fit: the text "2" is not parsed for Int32, and the integer 1 is
  // not taken for true or 1.0. In the last two rows C3 opens a two-byte sequence that never
  // continues, and ED A0 80 would decode to the surrogate U+D800, which UTF-8 forbids.
  const Case cases[] = {
      {"Int64 member", {"L", "C", {{"m", PrimitiveType::Int64, Value(1)}}}, "type Int64 is not supported"},
      {"String member", {"L", "C", {{"m", PrimitiveType::String, Value("x")}}}, "type String is not supported"},
      {"unused type number", {"L", "C", {{"m", static_cast<PrimitiveType>(4), Value(1)}}}, "unknown primitive type 4"},
      {"text in Int32", {"L", "C", {{"m", PrimitiveType::Int32, Value("2")}}},
       "Int32 needs a value of kind integer, not text"},
      {"integer in Boolean", {"L", "C", {{"m", PrimitiveType::Boolean, Value(1)}}},
       "Boolean needs a value of kind boolean, not integer"},
      {"integer in Double", {"L", "C", {{"m", PrimitiveType::Double, Value(1)}}},
       "Double needs a value of kind float, not integer"},
      {"none in Single", {"L", "C", {{"m", PrimitiveType::Single, Value()}}}, "not none"},
      {"Single overflow", {"L", "C", {{"m", PrimitiveType::Single, Value(1e300)}}}, "beyond the range of Single"},
      {"empty class name", {"L", "", {}}, "class name: the name is empty"},
      {"empty member name", {"L", "C", {{"", PrimitiveType::Int32, Value(1)}}}, "member name: the name is empty"},
      {"duplicate member",
       {"L", "C", {{"m", PrimitiveType::Int32, Value(1)}, {"m", PrimitiveType::Int32, Value(2)}}},
       "member 'm': the name appears twice"},
      {"broken UTF-8", {"L", "C\xC3", {}}, "class name: the name is not valid UTF-8"},
      {"surrogate in UTF-8", {"L\xED\xA0\x80", "C", {}}, "library name: the name is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    // A try block is used because the message is checked as well as the type. Both failures here
    // are non-fatal, so the remaining cases still run.
    try {
      engine::nrbf::Write(c.record);
      ADD_FAILURE() << c.what << ": written";
    } catch (const engine::SerializationError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
