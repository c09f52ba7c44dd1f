/*
 * Parses a MIDI file held whole in memory and turns its tick positions into seconds. One pass over
 * the tracks gathers tempo changes, note starts and the highest tick reached. Conversion waits
 * until that pass is done, because a tempo found in one track applies to the notes of all of them.
 */
#include "bench/chart_times.h"

#include <algorithm>  // sort, unique
#include <cstdint>    // MIDI fields
#include <fstream>    // the file
#include <iterator>   // its bytes
#include <map>        // the tempo map
#include <string>     // bytes

namespace {

uint32_t Be(const std::string& b, std::size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | uint8_t(b[at + std::size_t(i)]);
  return v;
}

}  // namespace

ChartTimes ReadChart(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ChartTimes m;
  if (b.size() < 14 || b.compare(0, 4, "MThd") != 0) return m;
  const int tracks = int(Be(b, 10, 2));
  const int division = int(Be(b, 12, 2));
  // Seeded at tick 0 so that the conversion has a tempo from the start; a tempo event at tick 0
  // replaces it.
  std::map<uint64_t, double> tempo{{0, 500000.0}};  // tick -> microseconds per quarter
  std::vector<uint64_t> noteTicks;
  uint64_t lastTick = 0;
  std::size_t at = 8 + Be(b, 4, 4);
  for (int t = 0; t < tracks && at + 8 <= b.size(); ++t) {
    const std::size_t len = Be(b, at + 4, 4);
    std::size_t p = at + 8;
    const std::size_t end = std::min(b.size(), p + len);
    at = p + len;
    uint64_t tick = 0;
    uint8_t status = 0;
    while (p < end) {
      uint32_t delta = 0;
      uint8_t c;
      do {
        c = uint8_t(b[p++]);
        // Seven bits per byte, high bit meaning more follow: 0x81 0x48 gives (1 << 7) | 72 = 200.
        delta = (delta << 7) | (c & 0x7f);
      } while ((c & 0x80) && p < end);
      tick += delta;
      lastTick = std::max(lastTick, tick);
      if (p >= end) break;
      uint8_t s = uint8_t(b[p]);
      // Running status: a byte without the high bit is already data, so it stays unread and the
      // track's last channel status applies.
      if (s & 0x80) ++p; else s = status;
      if (s == 0xff) {
        const uint8_t type = uint8_t(b[p++]);
        uint32_t l = 0;
        do {
          c = uint8_t(b[p++]);
          l = (l << 7) | (c & 0x7f);
        } while (c & 0x80);
        if (type == 0x51 && l == 3) tempo[tick] = double(Be(b, p, 3));
        p += l;
      } else if (s == 0xf0 || s == 0xf7) {
        uint32_t l = 0;
        do {
          c = uint8_t(b[p++]);
          l = (l << 7) | (c & 0x7f);
        } while (c & 0x80);
        p += l;
      } else {
        status = s;
        const int kind = s >> 4;
        const int bytes = (kind == 0xc || kind == 0xd) ? 1 : 2;
        if (kind == 0x9 && p + 1 < end) {
          const int note = uint8_t(b[p]), velocity = uint8_t(b[p + 1]);
          // A note-on with velocity 0 is a note-off, so it starts nothing.
          if (velocity > 0 && note >= 96 && note <= 100) noteTicks.push_back(tick);
        }
        p += std::size_t(bytes);
      }
    }
  }
  // Sums the tempo segments up to the tick. With division 480, 500000 from tick 0 and 250000 from
  // 480, tick 960 gives 0.5 + 0.25 = 0.75 s.
  const auto seconds = [&](uint64_t tick) {
    double s = 0;
    for (auto it = tempo.begin(); it != tempo.end(); ++it) {
      const auto next = std::next(it);
      const uint64_t until = next == tempo.end() || next->first > tick ? tick : next->first;
      if (until > it->first) s += double(until - it->first) * it->second / 1e6 / division;
      if (next == tempo.end() || next->first > tick) break;
    }
    return s;
  };
  for (uint64_t k = 0; k <= lastTick; k += uint64_t(division)) m.beats.push_back(seconds(k));
  std::sort(noteTicks.begin(), noteTicks.end());
  // unique drops only adjacent equals, hence the sort first.
  noteTicks.erase(std::unique(noteTicks.begin(), noteTicks.end()), noteTicks.end());
  for (uint64_t k : noteTicks) m.onsets.push_back(seconds(k));
  return m;
}

