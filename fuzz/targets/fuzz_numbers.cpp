// fuzz_numbers: any text given to the number parsers. Each answers a number or raises
// FormatError or OverflowError, nothing else. Plain decimal text (digits, one point, an
// exponent) must give the value the C library's correctly rounded strtod/strtof gives, and
// overflow exactly where they overflow; plain integer text must give strtoll's value, or
// overflow outside 32 bits; group separators must not change the value.
#include <cerrno>       // ERANGE from strtod
#include <cmath>        // isinf
#include <cstdint>      // input bytes
#include <cstdlib>      // strtod, strtof, abort
#include <cstring>      // memcmp of the bits
#include <limits>       // 32-bit range
#include <string>       // texts
#include <string_view>  // the text

#include "engine/core/errors.h"        // FormatError, OverflowError
#include "engine/core/number_parse.h"  // under test

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [sign] digits [. digits] [e [sign] digits], at least one digit before the exponent.
bool IsPlainDecimal(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digit = false;
  while (i < t.size() && IsDigit(t[i])) ++i, digit = true;
  if (i < t.size() && t[i] == '.')
    for (++i; i < t.size() && IsDigit(t[i]); ++i) digit = true;
  if (!digit) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i >= t.size() || !IsDigit(t[i])) return false;
    while (i < t.size() && IsDigit(t[i])) ++i;
  }
  return i == t.size();
}

// [sign] digits.
bool IsPlainInteger(std::string_view t) {
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  if (t.empty()) return false;
  for (char c : t)
    if (!IsDigit(c)) return false;
  return true;
}

enum class Outcome { Value, Format, Overflow };

template <class F, class Parse>
Outcome Try(Parse parse, std::string_view text, F& value) {
  try {
    value = parse(text);
    return Outcome::Value;
  } catch (const engine::FormatError&) {
    return Outcome::Format;
  } catch (const engine::OverflowError&) {
    return Outcome::Overflow;
  }
}

template <class F>
bool SameBits(F a, F b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The parser against the C library on plain decimal text.
template <class F, class Parse, class Reference>
void CheckAgainstReference(Parse parse, Reference reference, const std::string& text) {
  F got{};
  const Outcome outcome = Try<F>(parse, text, got);
  errno = 0;
  const F want = reference(text.c_str(), nullptr);
  const bool overflow = errno == ERANGE && std::isinf(want);
  if (overflow) {
    if (outcome != Outcome::Overflow) std::abort();  // a value where the type overflows
  } else if (outcome != Outcome::Value || !SameBits(got, want)) {
    std::abort();  // refused, or rounded differently
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  double d = 0;
  float f = 0;
  int32_t n = 0;
  const Outcome od = Try<double>([](std::string_view t) { return engine::ParseDouble(t); }, text, d);
  Try<float>([](std::string_view t) { return engine::ParseFloat(t); }, text, f);
  const Outcome on = Try<int32_t>([](std::string_view t) { return engine::ParseInt32(t); }, text, n);

  if (IsPlainInteger(text)) {
    const std::string s(text);
    errno = 0;
    const long long want = std::strtoll(s.c_str(), nullptr, 10);
    const bool inRange = errno != ERANGE && want >= std::numeric_limits<int32_t>::min() &&
                         want <= std::numeric_limits<int32_t>::max();
    if (inRange ? (on != Outcome::Value || n != want) : on != Outcome::Overflow) std::abort();
  }

  if (IsPlainDecimal(text)) {
    const std::string s(text);
    CheckAgainstReference<double>([](std::string_view t) { return engine::ParseDouble(t); }, std::strtod, s);
    CheckAgainstReference<float>([](std::string_view t) { return engine::ParseFloat(t); }, std::strtof, s);
  }

  // Group separators are between integer digits only and never change the value.
  if (od == Outcome::Value && text.find(',') != std::string_view::npos) {
    std::string plain;
    for (char c : text)
      if (c != ',') plain.push_back(c);
    double without = 0;
    if (Try<double>([](std::string_view t) { return engine::ParseDouble(t); }, plain, without) != Outcome::Value ||
        !SameBits(d, without))
      std::abort();
  }
  return 0;
}
