/*
 * Converts a ClassRecord to bytes and back under one set of rules for names, types and values.
 * Write checks the whole record first and only then emits it through ByteWriter. Read moves a
 * single Cursor forward through header, libraries, class info, member types, library id and
 * values, and each helper must start exactly where the previous one stopped. The member list is
 * built up in stages: names first, then types, then values. Faults on either side throw
 * SerializationError, so no partial stream or record reaches the caller.
 */
#include "engine/serialization/nrbf.h"

#include <cmath>        // isfinite, fabs for the Single range check
#include <cstring>      // memcpy between IEEE 754 values and their bits
#include <limits>       // float range, int32 range
#include <map>          // libraries declared so far, by id
#include <set>          // member names seen so far
#include <string_view>  // names and field descriptions
#include <utility>      // move

#include "engine/core/errors.h"  // SerializationError

namespace engine::nrbf {
namespace {

// Longest name quoted in an error message; hostile names can be as long as the input.
constexpr size_t kQuotedNameBytes = 64;

// The bits of `from` read as a To, for IEEE 754 values and their bits (std::bit_cast, which
// the browser build's C++ library does not have yet).
template <class To, class From>
To BitCast(const From& from) {
  // Equal sizes keep the memcpy inside both objects; copying the bytes also avoids the undefined
  // behaviour of reading one type through a pointer to another.
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Decodes each sequence to its code point and then judges the number. For example C3 A9 gives 3,
// then (3 << 6) | 0x29 = 0xE9, which is at least 0x80 and passes; C0 80 gives 0 and fails as
// overlong. Empty text is valid.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // Continuation bytes, the lead's payload bits, and the smallest code point that needs
    // this many bytes (anything below is an overlong form).
    size_t follow = 0;
    uint32_t code = 0;
    uint32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
      follow = 1;
      code = lead & 0x1F;
      least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      follow = 2;
      code = lead & 0x0F;
      least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      follow = 3;
      code = lead & 0x07;
      least = 0x10000;
    } else {
      // Reached by a stray continuation byte (80 to BF) or a lead of F8 and above.
      return false;
    }
    // i is below s.size() here, so the subtraction cannot wrap; the check keeps s[i + k] inside
    // the text.
    if (s.size() - i - 1 < follow) return false;
    for (size_t k = 1; k <= follow; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Surrogates D800 to DFFF and numbers above 10FFFF are not characters, even when their bytes
    // are well formed.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += follow + 1;
  }
  return true;
}

// 'name' for an error message: control characters as \xNN so a message stays one line, cut
// short (on a character boundary) when it is long.
std::string Quote(std::string_view name) {
  // A cut is needed only when the name is longer than the limit, so name[cut] below is a real
  // byte. If a three-byte character fills bytes 63 to 65, byte 64 is a continuation, the cut steps
  // back to 63 and the character is dropped whole.
  size_t cut = name.size();
  if (cut > kQuotedNameBytes) {
    cut = kQuotedNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "'";
  for (size_t i = 0; i < cut; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + (cut < name.size() ? "...'" : "'");
}

// Gives for example "record type 6 (BinaryObjectString)", or "record type 99 (unknown)" for a
// number without a name.
std::string DescribeRecord(uint8_t type) {
  const char* name = RecordTypeName(type);
  return "record type " + std::to_string(type) + " (" + (name ? name : "unknown") + ")";
}

// Used only for the message after KindFits fails. Unsupported types have been rejected by then, so
// the default case stands for Single and Double.
const char* ValueKindFor(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return Value::KindName(ValueKind::Bool);
    case PrimitiveType::Int32: return Value::KindName(ValueKind::Int);
    default: return Value::KindName(ValueKind::Float);
  }
}

// Must agree with the accessors Write calls later: AsBool, AsInt and AsFloat are each chosen by
// the member's type alone, not by the value's kind.
bool KindFits(PrimitiveType type, ValueKind kind) {
  switch (type) {
    case PrimitiveType::Boolean: return kind == ValueKind::Bool;
    case PrimitiveType::Int32: return kind == ValueKind::Int;
    case PrimitiveType::Single:
    case PrimitiveType::Double: return kind == ValueKind::Float;
    default: return false;
  }
}

// ---- writing ----

[[noreturn]] void WriteFault(const std::string& what) {
  throw SerializationError("nrbf: cannot write " + what);
}

// Applies the same name rules as the reader, which also refuses empty and non-UTF-8 names. The
// length limit lets ByteWriter::String narrow the size to 32 bits without loss.
void CheckWritableName(std::string_view name, const std::string& what) {
  if (name.empty()) WriteFault(what + ": the name is empty");
  if (name.size() > kMaxStringLength) WriteFault(what + ": the name is too long");
  if (!IsUtf8(name)) WriteFault(what + ": the name is not valid UTF-8");
}

// The order matters: the type must have a name before typeName can go into a message, and the kind
// must fit before AsFloat is called for the range check.
void CheckWritableMember(const Member& m) {
  const std::string what = "member " + Quote(m.name);
  const auto type = static_cast<uint8_t>(m.type);
  const char* typeName = PrimitiveTypeName(type);
  if (!typeName) WriteFault(what + ": unknown primitive type " + std::to_string(type));
  if (SupportedValueSize(m.type) == 0) WriteFault(what + ": type " + typeName + " is not supported");
  if (!KindFits(m.type, m.value.Kind())) {
    WriteFault(what + ": " + typeName + " needs a value of kind " + ValueKindFor(m.type) + ", not " +
               Value::KindName(m.value.Kind()));
  }
  if (m.type == PrimitiveType::Single) {
    const double d = m.value.AsFloat();
    // Converting a finite double beyond float's range is undefined behaviour, so it is refused
    // here. Infinities and NaN have a float form and pass.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
      WriteFault(what + ": value " + m.value.ToString() + " is beyond the range of Single");
    }
  }
}

// Collects the output in a growing buffer. Integers are split by shifting, so the bytes are
// little-endian on any host: 8 becomes 08 00 00 00, and -1 becomes FF FF FF FF.
class ByteWriter {
public:
  void Byte(uint8_t b) { bytes_.push_back(b); }
  void UInt32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Int32(int32_t v) { UInt32(static_cast<uint32_t>(v)); }
  void UInt64(uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // LengthPrefixedString: shortest length prefix, then the UTF-8 bytes.
  void String(std::string_view s) {
    // A size of 300 (0x12C) goes out as AC 02: the low seven bits, 0x2C, with the high bit set,
    // then 300 >> 7 = 2. A size below 128 takes a single byte.
    auto n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      Byte(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    Byte(static_cast<uint8_t>(n));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
  }
  // Moves the buffer out, so this is the last call on a writer.
  std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
  std::vector<uint8_t> bytes_;
};

// Written in the header and again in the class info; the reader insists that the two are equal.
constexpr int32_t kRootObjectId = 1;
// Written in the BinaryLibrary record and repeated after the member types; the reader uses it to
// find the library name.
constexpr int32_t kLibraryId = 2;

// ---- reading ----

// The input and a read position. Every read checks what is left first.
class Cursor {
public:
  Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Offset() const { return pos_; }
  // pos_ never passes size_, so this cannot wrap.
  size_t Left() const { return size_ - pos_; }

  // Marked noreturn because callers rely on it to end the path: the code after a failed check uses
  // the value as if it were valid.
  [[noreturn]] static void Fail(const std::string& what, size_t at) {
    throw SerializationError("nrbf: " + what + " at offset " + std::to_string(at));
  }

  uint8_t Byte(std::string_view what) {
    Need(1, what);
    return data_[pos_++];
  }
  uint32_t UInt32(std::string_view what) {
    Need(4, what);
    uint32_t v = 0;
    // Widening before the shift keeps the top byte out of the sign bit of an int.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
  }
  int32_t Int32(std::string_view what) { return static_cast<int32_t>(UInt32(what)); }
  uint64_t UInt64(std::string_view what) {
    Need(8, what);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 8;
    return v;
  }

  // LengthPrefixedString. The length is checked against the input before any copy.
  std::string String(std::string_view what) {
    // The start of the prefix, reported for a bad length or bad UTF-8. If the input ends inside
    // the prefix, Need reports the position of the lacking byte instead.
    const size_t at = pos_;
    uint32_t length = 0;
    for (size_t i = 0;; ++i) {
      const uint8_t b = Byte(std::string("length of ") + std::string(what));
      // The fifth byte supplies bits 28 to 30, so 7 is its largest value: 7 << 28 plus 28 set bits
      // is 2147483647. A continuation bit here is refused, which also guarantees that the loop
      // ends.
      if (i == kMaxLengthBytes - 1) {
        if (b & 0x80) Fail("length of " + std::string(what) + " runs past 5 bytes", at);
        if (b > 0x07) Fail("length of " + std::string(what) + " exceeds 2147483647", at);
      }
      // Undoes the writer's split: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. Longer forms of
      // the same number, such as 80 00 for zero, are accepted too.
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > Left()) {
      Fail("length " + std::to_string(length) + " of " + std::string(what) + " exceeds input", at);
    }
    std::string s(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length;
    if (!IsUtf8(s)) Fail(std::string(what) + " is not valid UTF-8", at);
    return s;
  }

private:
  // Compares with what is left instead of adding n to pos_, so no sum can overflow. It runs before
  // pos_ moves, so the offset reported is the start of the field.
  void Need(size_t n, std::string_view what) const {
    if (Left() < n) Fail("input too short for " + std::string(what), pos_);
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Header fields; answers the root id.
int32_t ReadHeader(Cursor& in) {
  const size_t at = in.Offset();
  const uint8_t type = in.Byte("record type");
  if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
    Cursor::Fail("stream starts with " + DescribeRecord(type) + ", not a header", at);
  }
  // The root id is not judged here; ReadClassInfo compares it with the object id and refuses zero
  // there.
  const int32_t root = in.Int32("root id");
  in.Int32("header id");  // remoting headers do not occur in save streams; ignored
  const size_t majorAt = in.Offset();
  const int32_t major = in.Int32("major version");
  if (major != kMajorVersion) Cursor::Fail("major version " + std::to_string(major) + " is not 1", majorAt);
  const size_t minorAt = in.Offset();
  const int32_t minor = in.Int32("minor version");
  if (minor != kMinorVersion) Cursor::Fail("minor version " + std::to_string(minor) + " is not 0", minorAt);
  return root;
}

// ClassInfo: object id, class name, member names.
void ReadClassInfo(Cursor& in, int32_t root, ClassRecord& out) {
  const size_t idAt = in.Offset();
  const int32_t id = in.Int32("object id");
  if (id == 0) Cursor::Fail("object id 0 is not valid", idAt);
  if (id != root) {
    Cursor::Fail("object id " + std::to_string(id) + " is not the root id " + std::to_string(root), idAt);
  }
  const size_t nameAt = in.Offset();
  out.className = in.String("class name");
  if (out.className.empty()) Cursor::Fail("class name is empty", nameAt);

  // The sign is tested before the cast to size_t, which would turn -1 into a huge number.
  const size_t countAt = in.Offset();
  const int32_t count = in.Int32("member count");
  if (count < 0) Cursor::Fail("negative member count " + std::to_string(count), countAt);
  // Every member takes several bytes, so a count beyond the bytes left is a lie.
  if (static_cast<size_t>(count) > in.Left()) {
    Cursor::Fail("member count " + std::to_string(count) + " exceeds input", countAt);
  }
  // Holds copies, because each name is moved into the record right after the check.
  std::set<std::string> seen;
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = in.Offset();
    std::string name = in.String("member name");
    if (name.empty()) Cursor::Fail("member name is empty", at);
    if (!seen.insert(name).second) Cursor::Fail("member name " + Quote(name) + " appears twice", at);
    // Type and value are placeholders until ReadMemberTypes and ReadMemberValues overwrite them.
    out.members.push_back(Member{std::move(name), PrimitiveType::Int32, Value()});
  }
}

// MemberTypeInfo: every member must be a supported primitive.
void ReadMemberTypes(Cursor& in, ClassRecord& out) {
  // The stream stores all binary types first and then all primitive types, hence two passes. The
  // first must refuse anything but Primitive: only then is the second block exactly one byte per
  // member.
  for (const Member& m : out.members) {
    const size_t at = in.Offset();
    const uint8_t binary = in.Byte("binary type of member " + Quote(m.name));
    if (binary == static_cast<uint8_t>(BinaryType::Primitive)) continue;
    const char* name = BinaryTypeName(binary);
    if (!name) Cursor::Fail("member " + Quote(m.name) + " has unknown binary type " + std::to_string(binary), at);
    Cursor::Fail("member " + Quote(m.name) + " has binary type " + name + "; only Primitive members are supported",
                 at);
  }
  for (Member& m : out.members) {
    const size_t at = in.Offset();
    const uint8_t type = in.Byte("primitive type of member " + Quote(m.name));
    const char* name = PrimitiveTypeName(type);
    if (!name) Cursor::Fail("member " + Quote(m.name) + " has unknown primitive type " + std::to_string(type), at);
    // The cast follows the name check, so m.type holds one of the listed types; the size check
    // then narrows it to the four that can be read.
    m.type = static_cast<PrimitiveType>(type);
    if (SupportedValueSize(m.type) == 0) {
      Cursor::Fail("member " + Quote(m.name) + " has unsupported primitive type " + name, at);
    }
  }
}

// Values carry no tags or separators, so the width read depends entirely on the types set before.
// One wrong type would shift all the values after it.
void ReadMemberValues(Cursor& in, ClassRecord& out) {
  for (Member& m : out.members) {
    const size_t at = in.Offset();
    const std::string what = "value of member " + Quote(m.name);
    switch (m.type) {
      case PrimitiveType::Boolean: {
        const uint8_t b = in.Byte(what);
        // Only 0 and 1 are accepted, so a Boolean that was read is written back as the same byte.
        if (b > 1) Cursor::Fail("Boolean member " + Quote(m.name) + " holds " + std::to_string(b) + ", not 0 or 1", at);
        m.value = Value(b == 1);
        break;
      }
      case PrimitiveType::Int32: m.value = Value(in.Int32(what)); break;
      // The integer read has already settled the byte order, so only the bits are reinterpreted:
      // 00 00 C0 3F becomes 0x3FC00000, which is 1.5f.
      case PrimitiveType::Single: m.value = Value(BitCast<float>(in.UInt32(what))); break;
      case PrimitiveType::Double: m.value = Value(BitCast<double>(in.UInt64(what))); break;
      default: Cursor::Fail("member " + Quote(m.name) + " has an unsupported type", at);  // ruled out before
    }
  }
}

}  // namespace

std::vector<uint8_t> Write(const ClassRecord& record) {
  // An empty library name selects the system form, which leaves out both the BinaryLibrary record
  // and the library id after the types.
  const bool system = record.libraryName.empty();
  if (!system) CheckWritableName(record.libraryName, "library name");
  CheckWritableName(record.className, "class name");
  // The count is stored as an int32, so a larger list would not survive the cast below.
  if (record.members.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    WriteFault("class " + Quote(record.className) + ": too many members");
  }
  // Views are enough here, since the names belong to the record and outlive the set.
  std::set<std::string_view> seen;
  for (const Member& m : record.members) {
    CheckWritableName(m.name, "member name");
    if (!seen.insert(m.name).second) WriteFault("member " + Quote(m.name) + ": the name appears twice");
    CheckWritableMember(m);
  }

  // Emission starts once everything has been checked. A system class "A" with one Boolean "x"
  // takes 34 bytes: 17 for the header, 16 for the class record with its value, and 1 for
  // MessageEnd.
  ByteWriter out;
  out.Byte(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
  out.Int32(kRootObjectId);
  out.Int32(kNoHeaders);
  out.Int32(kMajorVersion);
  out.Int32(kMinorVersion);

  if (!system) {
    out.Byte(static_cast<uint8_t>(RecordType::BinaryLibrary));
    out.Int32(kLibraryId);
    out.String(record.libraryName);
  }

  out.Byte(static_cast<uint8_t>(system ? RecordType::SystemClassWithMembersAndTypes
                                       : RecordType::ClassWithMembersAndTypes));
  out.Int32(kRootObjectId);
  out.String(record.className);
  out.Int32(static_cast<int32_t>(record.members.size()));
  // Names, binary types, primitive types and values are four separate runs over the same list, so
  // all must keep the member order.
  for (const Member& m : record.members) out.String(m.name);
  for (size_t i = 0; i < record.members.size(); ++i) out.Byte(static_cast<uint8_t>(BinaryType::Primitive));
  for (const Member& m : record.members) out.Byte(static_cast<uint8_t>(m.type));
  if (!system) out.Int32(kLibraryId);

  for (const Member& m : record.members) {
    switch (m.type) {
      case PrimitiveType::Boolean: out.Byte(m.value.AsBool() ? 1 : 0); break;
      case PrimitiveType::Int32: out.Int32(m.value.AsInt()); break;
      case PrimitiveType::Single:
        // Narrowing rounds to the nearest Single, so a value such as 0.1 does not come back as the
        // same double.
        out.UInt32(BitCast<uint32_t>(static_cast<float>(m.value.AsFloat())));
        break;
      case PrimitiveType::Double: out.UInt64(BitCast<uint64_t>(m.value.AsFloat())); break;
      default: WriteFault("member " + Quote(m.name) + ": unsupported type");  // ruled out above
    }
  }

  out.Byte(static_cast<uint8_t>(RecordType::MessageEnd));
  return out.Take();
}

ClassRecord Read(const uint8_t* data, size_t size) {
  // A null pointer with size 0 gets through and fails in ReadHeader as input too short, before any
  // byte is touched.
  if (!data && size > 0) throw SerializationError("nrbf: no input bytes for a size of " + std::to_string(size));
  Cursor in(data, size);
  const int32_t root = ReadHeader(in);

  // Libraries, then the class record.
  std::map<int32_t, std::string> libraries;
  uint8_t classType = 0;
  // Accepts any number of library records, including none, up to the first class record. Each
  // round consumes input or throws, so the loop ends.
  for (;;) {
    const size_t at = in.Offset();
    const uint8_t type = in.Byte("record type");
    if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
      const size_t idAt = in.Offset();
      const int32_t id = in.Int32("library id");
      if (id <= 0) Cursor::Fail("library id " + std::to_string(id) + " is not positive", idAt);
      // Without this check emplace would silently keep the first name for a repeated id.
      if (libraries.count(id)) Cursor::Fail("library id " + std::to_string(id) + " is declared twice", idAt);
      const size_t nameAt = in.Offset();
      std::string name = in.String("library name");
      if (name.empty()) Cursor::Fail("library name is empty", nameAt);
      libraries.emplace(id, std::move(name));
      continue;
    }
    if (type == static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes) ||
        type == static_cast<uint8_t>(RecordType::SystemClassWithMembersAndTypes)) {
      classType = type;
      break;
    }
    Cursor::Fail("expected a class record, found " + DescribeRecord(type), at);
  }

  ClassRecord record;
  ReadClassInfo(in, root, record);
  ReadMemberTypes(in, record);
  // The library id sits between the member types and the values, so it must be read at this point.
  // A system class has none and keeps an empty libraryName, even if libraries were declared, which
  // makes Write choose the system form again.
  if (classType == static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes)) {
    const size_t at = in.Offset();
    const int32_t id = in.Int32("library id");
    const auto found = libraries.find(id);
    if (found == libraries.end()) {
      Cursor::Fail("library id " + std::to_string(id) + " was not declared before the class record", at);
    }
    record.libraryName = found->second;
  }
  ReadMemberValues(in, record);

  const size_t endAt = in.Offset();
  const uint8_t end = in.Byte("MessageEnd");
  if (end != static_cast<uint8_t>(RecordType::MessageEnd)) {
    Cursor::Fail("expected MessageEnd after the object, found " + DescribeRecord(end), endAt);
  }
  // The stream must fill the buffer exactly, so callers pass the true data size without padding.
  if (in.Left() > 0) {
    Cursor::Fail(std::to_string(in.Left()) + (in.Left() == 1 ? " byte" : " bytes") + " after MessageEnd",
                 in.Offset());
  }
  return record;
}

}  // namespace engine::nrbf
