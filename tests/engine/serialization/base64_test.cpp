// Base64 text of save streams: the standard test vectors and strict refusal of bad text.
#include <cstdint>  // uint8_t
#include <string>   // texts
#include <vector>   // bytes

#include <gtest/gtest.h>  // test framework

#include "engine/serialization/base64.h"  // Base64Encode, Base64Decode

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(Base64, StandardVectorsEncodeAndDecode) {
  const struct {
    const char* bytes;
    const char* text;
  } vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& v : vectors) {
    EXPECT_EQ(engine::Base64Encode(Bytes(v.bytes)), v.text) << v.bytes;
    EXPECT_EQ(engine::Base64Decode(v.text), Bytes(v.bytes)) << v.text;
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::vector<uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
  const std::string text = engine::Base64Encode(all);
  EXPECT_EQ(text.substr(0, 8), "//79/Pv6");  // the two characters beyond letters and digits
  EXPECT_EQ(engine::Base64Decode(text), all);
}

TEST(Base64, RefusesInvalidText) {
  const char* const invalid[] = {
      "Zg",        // no padding
      "Zg=",       // too short
      "Zm9vY",     // length not a multiple of four
      "Zg==Zg==",  // padding in the middle
      "Z===",      // three padding characters
      "====",      // padding only
      "Zm=v",      // padding before data
      "Zh==",      // trailing bits not zero
      "Zm9=",      // trailing bits not zero
      "Zm9v\n",    // line break
      "Zm 9v",     // space
      "Zm9-",      // URL-safe alphabet
      "Zm9_",      // URL-safe alphabet
      "Zm9\xC3",   // byte outside ASCII
  };
  for (const char* text : invalid) EXPECT_EQ(engine::Base64Decode(text), std::nullopt) << text;
  EXPECT_EQ(engine::Base64Decode(std::string("Zm9\0", 4)), std::nullopt);  // NUL byte
}

}  // namespace
