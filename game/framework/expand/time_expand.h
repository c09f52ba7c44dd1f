// Clock text for a duration in seconds, as the play screens show it: "MM:SS:HH".
//
// Does: split the seconds into minutes, seconds and hundredths in 32-bit float arithmetic,
// truncating toward zero, and write each part with at least two digits ("-01" when negative,
// "100" past 99 minutes).
// Does not: round, or carry a negative duration as one leading sign: -75.5 reads -01:-15:-50.
#pragma once

#include <string>  // clock text

namespace Expand {

class TimeExpand {
public:
  static std::string FloatToTime(float time);
};

}  // namespace Expand
