/*
 * Turns bytes into Base64 text, three bytes to four characters with "=" filling a short last
 * group, and reads it back strictly. Decoding takes just the one text that encoding yields for
 * given bytes and answers nullopt for anything else, line breaks included.
 */
#include "engine/serialization/base64.h"

#include <array>  // decoding table

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> MakeDecodeTable() {
  std::array<int, 256> table{};
  for (int& v : table) v = kNotInAlphabet;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}
constexpr std::array<int, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
  std::string text;
  // The division rounds groups up: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Bytes 77, 97, 110 form 0x4D616E, whose six-bit parts 19, 22, 5, 46 give "TWFu".
    const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 1) {
    const uint32_t group = uint32_t{bytes[i]} << 16;
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += "==";
  } else if (rest == 2) {
    const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += '=';
  }
  return text;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // Padding: one or two "=" closing the last group, nowhere else.
  size_t padding = 0;
  // A non-empty text has at least 4 characters here, so size() - 2 is a valid index.
  if (!text.empty() && text.back() == '=') padding = (text[text.size() - 2] == '=') ? 2 : 1;
  const size_t data = text.size() - padding;

  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  uint32_t group = 0;
  int bits = 0;
  for (size_t i = 0; i < data; ++i) {
    const int v = kDecode[static_cast<unsigned char>(text[i])];
    if (v == kNotInAlphabet) return std::nullopt;  // also an "=" before the padding
    // In "TQ==" the values 19 and 16 make 1232 in 12 bits: the top 8 give byte 77 and the low 4
    // are zero. "TR==" leaves 1 and is refused at the end.
    group = (group << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>(group >> bits));
      group &= (1u << bits) - 1;
    }
  }
  // What the padding leaves over (2 or 4 bits) must be zero, or another text means the same.
  if (group != 0) return std::nullopt;
  return bytes;
}

}  // namespace engine
