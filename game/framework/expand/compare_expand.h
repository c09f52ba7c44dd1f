// Range checks for integers and floats with each choice of open and closed ends.
//
// A: num1 <  num <  num2     B: num1 <  num <= num2
// C: num1 <= num <  num2     D: num1 <= num <= num2
// The ends are taken as given: num1 > num2 is an empty range, not a swapped one. A NaN
// anywhere makes a float check false.
#pragma once

#include <cstdint>  // int32_t

namespace Expand {

class CompareExpand {
public:
  static bool IntCheckRange_A(int32_t num, int32_t num1, int32_t num2) { return num1 < num && num < num2; }
  static bool IntCheckRange_B(int32_t num, int32_t num1, int32_t num2) { return num1 < num && num <= num2; }
  static bool IntCheckRange_C(int32_t num, int32_t num1, int32_t num2) { return num1 <= num && num < num2; }
  static bool IntCheckRange_D(int32_t num, int32_t num1, int32_t num2) { return num1 <= num && num <= num2; }

  // Every comparison with a NaN is false, so NaN needs no case of its own.
  static bool FloatCheckRange_A(float num, float num1, float num2) { return num1 < num && num < num2; }
  static bool FloatCheckRange_B(float num, float num1, float num2) { return num1 < num && num <= num2; }
  static bool FloatCheckRange_C(float num, float num1, float num2) { return num1 <= num && num < num2; }
  static bool FloatCheckRange_D(float num, float num1, float num2) { return num1 <= num && num <= num2; }
};

}  // namespace Expand
