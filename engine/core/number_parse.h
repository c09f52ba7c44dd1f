// Number parsing: decimal text to float, double or 32-bit integer, the way the game's data
// files and user settings write numbers (invariant culture: '.' decimal point, ',' groups).
//
// Does: accept surrounding white space and a leading sign; for floating-point text also group
// separators between integer digits, a fraction, a signed exponent, and the words Infinity
// and NaN (any letter case); round correctly to the nearest representable value.
// Does not: fall back to a default. No text raises ArgumentNullError, text that is not a
// number raises FormatError, a finite number out of the type's range raises OverflowError.
// A number too small for the type becomes zero (with its sign), as a decimal rounds to it.
#pragma once

#include <cstdint>      // int32_t
#include <string_view>  // parsed text

namespace engine {

float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);
// Integer text: white space and a sign around plain digits only ("4.5" and "1,000" fail).
int32_t ParseInt32(std::string_view text);

// The same for text that may be absent: a null pointer raises ArgumentNullError.
float ParseFloat(const char* text);
double ParseDouble(const char* text);
int32_t ParseInt32(const char* text);

}  // namespace engine
