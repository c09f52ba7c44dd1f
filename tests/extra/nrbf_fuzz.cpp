// nrbf_fuzz: damages a valid save stream at random, a fixed number of rounds from a fixed
// seed, and reads every result. Each round must either read a record or fail with
// SerializationError; the sanitizers this program is built with catch every out-of-bounds
// read, leak or undefined step on the way. A record that was read must write again and read
// back to the same bytes.
//
// Usage: nrbf_fuzz [rounds]   (default 20000)
#include <cstdint>    // byte and integer types
#include <cstdio>     // printf, fprintf
#include <cstdlib>    // strtoul
#include <exception>  // std::exception for unexpected failures
#include <string>     // names
#include <vector>     // streams, field positions

#include "engine/core/errors.h"         // SerializationError
#include "engine/serialization/nrbf.h"  // Read, Write

namespace {

using engine::Value;
using engine::nrbf::ClassRecord;
using engine::nrbf::PrimitiveType;

// xorshift64*: the same sequence on every platform and standard library.
class Random {
public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }

private:
  uint64_t state_;
};

// The stream to damage, and where its length prefixes and 32-bit counts and ids sit.
struct Seed {
  std::vector<uint8_t> bytes;
  std::vector<size_t> lengthAt;  // LengthPrefixedString length prefixes
  std::vector<size_t> int32At;   // ids, member count
};

Seed MakeSeed() {
  const ClassRecord record{"Beatskate, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null",
                           "GameData",
                           {{"Level", PrimitiveType::Int32, Value(2)},
                            {"Sound", PrimitiveType::Boolean, Value(true)},
                            {"Speed", PrimitiveType::Single, Value(1.25f)},
                            {"Best", PrimitiveType::Double, Value(98.5)}}};
  Seed seed;
  seed.bytes = engine::nrbf::Write(record);
  // Walk the layout the writer used (every name is shorter than 128 bytes: one length byte).
  size_t at = 1;
  seed.int32At = {at, at + 4};  // RootId, HeaderId
  at = 17;
  seed.int32At.push_back(at + 1);  // LibraryId
  seed.lengthAt.push_back(at + 5);
  at += 5 + 1 + record.libraryName.size();
  seed.int32At.push_back(at + 1);  // ObjectId
  seed.lengthAt.push_back(at + 5);
  at += 5 + 1 + record.className.size();
  seed.int32At.push_back(at);  // MemberCount
  at += 4;
  for (const auto& m : record.members) {
    seed.lengthAt.push_back(at);
    at += 1 + m.name.size();
  }
  at += 2 * record.members.size();
  seed.int32At.push_back(at);  // class LibraryId
  return seed;
}

const uint32_t kLargeInts[] = {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x40000000u, 0x00010000u, 0x000000FFu};
const std::vector<uint8_t> kLargeLengths[] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0x07},        // 2^31-1
    {0xFF, 0xFF, 0xFF, 0xFF, 0x0F},        // one bit too many
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // six bytes
    {0xFF, 0xFF, 0x03},                    // 65535
    {0x80},                                // unfinished
};

void Mutate(std::vector<uint8_t>& b, const Seed& seed, Random& random) {
  switch (random.Below(7)) {
    case 0:  // flip a bit
      if (!b.empty()) b[random.Below(b.size())] ^= static_cast<uint8_t>(1u << random.Below(8));
      break;
    case 1:  // set a byte
      if (!b.empty()) b[random.Below(b.size())] = static_cast<uint8_t>(random.Next());
      break;
    case 2:  // truncate
      b.resize(random.Below(b.size() + 1));
      break;
    case 3: {  // insert random bytes
      const size_t at = random.Below(b.size() + 1);
      const size_t n = 1 + random.Below(8);
      for (size_t i = 0; i < n; ++i) b.insert(b.begin() + at, static_cast<uint8_t>(random.Next()));
      break;
    }
    case 4: {  // a large integer over a count or id
      const size_t at = seed.int32At[random.Below(seed.int32At.size())];
      const uint32_t v = kLargeInts[random.Below(std::size(kLargeInts))];
      for (size_t i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
      break;
    }
    case 5: {  // a large length in place of a length prefix
      const size_t at = seed.lengthAt[random.Below(seed.lengthAt.size())];
      if (at >= b.size()) break;
      const auto& length = kLargeLengths[random.Below(std::size(kLargeLengths))];
      b.erase(b.begin() + at);
      b.insert(b.begin() + at, length.begin(), length.end());
      break;
    }
    default: {  // repeat a stretch (a second record, a second object)
      if (b.empty()) break;
      const size_t from = random.Below(b.size());
      const size_t n = 1 + random.Below(b.size() - from);
      const std::vector<uint8_t> copy(b.begin() + from, b.begin() + from + n);
      b.insert(b.begin() + random.Below(b.size() + 1), copy.begin(), copy.end());
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned long rounds = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20000;
  const Seed seed = MakeSeed();
  if (engine::nrbf::Read(seed.bytes.data(), seed.bytes.size()).members.size() != 4) {
    std::fprintf(stderr, "nrbf_fuzz: the seed stream does not read back\n");
    return 1;
  }

  Random random(0x5EED0F5A7E5ull);
  unsigned long read = 0;
  unsigned long refused = 0;
  for (unsigned long round = 0; round < rounds; ++round) {
    std::vector<uint8_t> b = seed.bytes;
    const size_t mutations = 1 + random.Below(3);
    for (size_t i = 0; i < mutations; ++i) Mutate(b, seed, random);
    // An exact-size copy, so any read past the end lands outside the allocation.
    const std::vector<uint8_t> input(b.begin(), b.end());
    try {
      const ClassRecord record = engine::nrbf::Read(input.data(), input.size());
      const std::vector<uint8_t> again = engine::nrbf::Write(record);
      const std::vector<uint8_t> twice = engine::nrbf::Write(engine::nrbf::Read(again.data(), again.size()));
      if (twice != again) {
        std::fprintf(stderr, "nrbf_fuzz: round %lu: a record read does not write back the same\n", round);
        return 1;
      }
      ++read;
    } catch (const engine::SerializationError&) {
      ++refused;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "nrbf_fuzz: round %lu: unexpected failure: %s\n", round, e.what());
      return 1;
    }
  }
  std::printf("nrbf_fuzz: %lu rounds, %lu read, %lu refused\n", rounds, read, refused);
  return 0;
}
