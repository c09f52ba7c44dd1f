// Base64: the save stream's text form in the preference store.
//
// Does: encode bytes with the standard alphabet (A-Z a-z 0-9 + /) and "=" padding, no line
// breaks; decode such text strictly. Hand-written because it is this small.
// Does not: accept the URL-safe alphabet, missing padding, whitespace or line breaks. Any
// text our encoder would not produce decodes to nullopt.
#pragma once

#include <cstdint>      // uint8_t
#include <optional>     // nullopt for invalid text
#include <string>       // encoded text
#include <string_view>  // text to decode
#include <vector>       // bytes

namespace engine {

std::string Base64Encode(const std::vector<uint8_t>& bytes);

// nullopt for a length that is not a multiple of four, a character outside the alphabet,
// "=" anywhere but the last one or two places, or non-zero bits left over by the padding.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
