// Numbers from text, for values read from tables and settings.
//
// Does: parse float text (ToFloat) and integer text returned as a float (ToInt) through the
// engine's invariant-culture parser.
// Does not: fall back to a default. Absent text raises ArgumentNullError; bad text raises
// FormatError; out-of-range text raises OverflowError.
#pragma once

#include <string>       // absent-text overloads take const std::string*
#include <string_view>  // parsed text

namespace Expand {

class StringExpand {
public:
  static float ToFloat(std::string_view str);
  static float ToFloat(const std::string* str);
  // Parsed as a 32-bit integer, then converted to the nearest float ("16777217" -> 16777216).
  static float ToInt(std::string_view str);
  static float ToInt(const std::string* str);
};

}  // namespace Expand
