// What songs an import takes: how long they may be, at which rates they are kept, and the
// length as the sentences of the import say it.
#pragma once

#include <cstdio>  // formatting lengths
#include <string>  // lengths

namespace songimport {

constexpr double kShortestSong = 20.0;        // seconds
constexpr double kLongestSong = 20.0 * 60.0;  // seconds
// Songs at higher rates are brought down by a whole factor as they are decoded (low-passed
// first), so the samples an import holds are bounded by the song's length alone: 20 minutes
// at this rate take 230 MB.
constexpr int kHighestKeptRate = 48000;

// "12.5 s" under two minutes, else "3.2 minutes"; "20 s", not "20.0 s".
inline std::string SongLength(double seconds) {
  char buf[48];
  const bool minutes = seconds >= 120;
  std::snprintf(buf, sizeof buf, "%.1f", minutes ? seconds / 60.0 : seconds);
  std::string out = buf;
  if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
  return out + (minutes ? " minutes" : " s");
}

}  // namespace songimport
