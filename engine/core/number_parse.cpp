#include "engine/core/number_parse.h"

#include <charconv>      // from_chars / to_chars: correctly rounded conversion of clean digits
#include <cerrno>        // ERANGE from strtod (browser build)
#include <cmath>         // isinf (browser build)
#include <cstdlib>       // strtof, strtod (browser build)
#include <limits>        // infinity and NaN
#include <string>        // digit buffer and messages
#include <system_error>  // std::errc from from_chars
#include <type_traits>   // float or double

#include "engine/core/errors.h"  // ArgumentNullError, FormatError, OverflowError

namespace engine {
namespace {

// White space as the invariant culture counts it: space, tab, line feed, vertical tab,
// form feed, carriage return.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view lowerWord) {
  if (a.size() != lowerWord.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerWord[i]) return false;
  }
  return true;
}

[[noreturn]] void NotANumber(std::string_view text) {
  throw FormatError("'" + std::string(text) + "' is not a number");
}

[[noreturn]] void OutOfRange(std::string_view text, const char* typeName) {
  throw OverflowError("'" + std::string(text) + "' is out of range for " + typeName);
}

// The correctly rounded value of clean "<digits>e<exp>" text; result_out_of_range when it
// overflows or rounds to zero. The browser build's C++ library has no floating-point
// from_chars: there its C library's strtof/strtod convert (also correctly rounded; its
// locale is always "C").
template <class F>
std::errc ConvertClean(const std::string& clean, F& value) {
#ifdef __EMSCRIPTEN__
  errno = 0;
  char* end = nullptr;
  if constexpr (std::is_same_v<F, float>) value = std::strtof(clean.c_str(), &end);
  else value = std::strtod(clean.c_str(), &end);
  if (end != clean.c_str() + clean.size()) return std::errc::invalid_argument;
  if (std::isinf(value) || (errno == ERANGE && value == F(0))) return std::errc::result_out_of_range;
  return std::errc();
#else
  const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (result.ec == std::errc() && result.ptr != clean.data() + clean.size()) return std::errc::invalid_argument;
  return result.ec;
#endif
}

// Exponent digits beyond this are saturated; the value is long out of range by then.
constexpr int64_t kExponentCap = 1000000000;
// Decimal magnitudes beyond these are out of range (or zero) for double and float alike,
// so huge exponents never reach from_chars.
constexpr int64_t kMagnitudeLimit = 400;

template <class F>
F ParseFloating(std::string_view text, const char* typeName) {
  const std::string_view body = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
    negative = body[i] == '-';
    ++i;
  }

  const std::string_view word = body.substr(i);
  if (EqualsIgnoreCase(word, "infinity"))
    return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
  if (EqualsIgnoreCase(word, "nan")) return std::numeric_limits<F>::quiet_NaN();

  // The value is 0.<digits> * 10^point: digits holds the significant digits without leading
  // zeros, point counts integer digits after the leading zeros, minus fraction zeros before
  // the first significant digit.
  std::string digits;
  int64_t point = 0;
  bool anyDigit = false;

  for (; i < body.size(); ++i) {
    const char c = body[i];
    if (IsDigit(c)) {
      anyDigit = true;
      if (!digits.empty() || c != '0') {
        digits.push_back(c);
        ++point;
      }
    } else if (c == ',') {
      // A group separator only between two integer digits: ",5", "1,,0" and "1," fail.
      const bool digitBefore = i > 0 && IsDigit(body[i - 1]);
      const bool digitAfter = i + 1 < body.size() && IsDigit(body[i + 1]);
      if (!digitBefore || !digitAfter) NotANumber(text);
    } else {
      break;
    }
  }

  if (i < body.size() && body[i] == '.') {
    for (++i; i < body.size() && IsDigit(body[i]); ++i) {
      anyDigit = true;
      if (digits.empty() && body[i] == '0')
        --point;
      else
        digits.push_back(body[i]);
    }
  }
  if (!anyDigit) NotANumber(text);

  int64_t exponent = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
      negativeExponent = body[i] == '-';
      ++i;
    }
    if (i >= body.size() || !IsDigit(body[i])) NotANumber(text);
    for (; i < body.size() && IsDigit(body[i]); ++i) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (body[i] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != body.size()) NotANumber(text);

  const F zero = negative ? -F(0) : F(0);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) return zero;

  const int64_t magnitude = point + exponent;
  if (magnitude > kMagnitudeLimit) OutOfRange(text, typeName);
  if (magnitude < -kMagnitudeLimit) return zero;

  // Clean text "<digits>e<exp>" for the correctly rounding conversion.
  const int64_t digitsExponent = magnitude - static_cast<int64_t>(digits.size());
  char exponentText[24];
  const auto written = std::to_chars(exponentText, exponentText + sizeof exponentText, digitsExponent);
  digits.push_back('e');
  digits.append(exponentText, written.ptr);

  F value{};
  const std::errc converted = ConvertClean(digits, value);
  if (converted == std::errc::result_out_of_range) {
    // Magnitude above zero means at least 1: too large. Otherwise the value is below the
    // smallest subnormal and rounds to zero.
    if (magnitude > 0) OutOfRange(text, typeName);
    return zero;
  }
  if (converted != std::errc()) NotANumber(text);
  return negative ? -value : value;
}

}  // namespace

float ParseFloat(std::string_view text) { return ParseFloating<float>(text, "a float"); }

double ParseDouble(std::string_view text) { return ParseFloating<double>(text, "a double"); }

int32_t ParseInt32(std::string_view text) {
  std::string_view body = Trim(text);
  // One sign at most; from_chars takes a '-' but not a '+', so a '+' is dropped.
  size_t firstDigit = 0;
  if (!body.empty() && body.front() == '+')
    body.remove_prefix(1);
  else if (!body.empty() && body.front() == '-')
    firstDigit = 1;
  if (body.size() <= firstDigit) NotANumber(text);
  for (size_t i = firstDigit; i < body.size(); ++i) {
    if (!IsDigit(body[i])) NotANumber(text);
  }
  int32_t value = 0;
  const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
  if (result.ec == std::errc::result_out_of_range) OutOfRange(text, "a 32-bit integer");
  if (result.ec != std::errc() || result.ptr != body.data() + body.size()) NotANumber(text);
  return value;
}

float ParseFloat(const char* text) {
  if (text == nullptr) throw ArgumentNullError("text is null");
  return ParseFloat(std::string_view(text));
}

double ParseDouble(const char* text) {
  if (text == nullptr) throw ArgumentNullError("text is null");
  return ParseDouble(std::string_view(text));
}

int32_t ParseInt32(const char* text) {
  if (text == nullptr) throw ArgumentNullError("text is null");
  return ParseInt32(std::string_view(text));
}

}  // namespace engine
