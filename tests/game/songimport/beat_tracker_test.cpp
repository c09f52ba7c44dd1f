#include <gtest/gtest.h>

#include <vector>  // envelopes, beats

#include "game/songimport/beat_tracker.h"

namespace beat_tracker_test {

// A high band's envelope of 64 beats, 40 frames each, with hits where `strength` says: at each
// beat (its index in the bar of four) and half-way to the next.
struct Bar {
  float beats[4];
  float between[4];
};
std::vector<float> Envelope(const Bar& bar) {
  std::vector<float> e(64 * 40 + 40, 0.0f);
  for (int k = 0; k < 64; ++k) {
    e[std::size_t(k * 40)] = bar.beats[k % 4];
    e[std::size_t(k * 40 + 20)] = bar.between[k % 4];
  }
  return e;
}
std::vector<double> Beats(double shift) {
  std::vector<double> b;
  for (int k = 0; k < 64; ++k) b.push_back(k * 40 + shift);
  return b;
}

// The backbeat (the snare on every other beat) reads as lying on the beats it alternates on and
// between the beats half a beat away; hi-hats and chords that keep an even pulse, on the beats
// or between them, tell nothing, nor does a snare on every "and".
TEST(BackbeatBetweenBeats, TellsWhetherTheSnareOnTwoAndFourLiesOnTheBeatsOrBetween) {
  struct Case {
    const char* what;
    Bar bar;
    double shift;  // the beats, in frames from the bar's
    double least, most;
  };
  const Case cases[] = {
      {"snare on 2 and 4, hi-hats on the eighths", {{0.3f, 1, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 0.3f}}, 0, -1, -0.3},
      {"the same, the beats half a beat off", {{0.3f, 1, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 0.3f}}, 20, 0.3, 1},
      {"snare on 2 and 4 under open hi-hats on every and", {{0, 1, 0, 1}, {0.6f, 0.6f, 0.6f, 0.6f}}, 0, -1, -0.3},
      {"the same, the beats on the hi-hats", {{0, 1, 0, 1}, {0.6f, 0.6f, 0.6f, 0.6f}}, 20, 0.3, 1},
      {"hi-hats alone", {{0.5f, 0.5f, 0.5f, 0.5f}, {0.4f, 0.4f, 0.4f, 0.4f}}, 0, -0.05, 0.05},
      {"a snare on every and", {{0.2f, 0.2f, 0.2f, 0.2f}, {1, 1, 1, 1}}, 0, -0.05, 0.05},
      {"the same, the beats on the snare", {{0.2f, 0.2f, 0.2f, 0.2f}, {1, 1, 1, 1}}, 20, -0.05, 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double reading = BackbeatBetweenBeats(Envelope(c.bar), Beats(c.shift));
    EXPECT_GE(reading, c.least);
    EXPECT_LE(reading, c.most);
  }
  // A beat the tracker dropped turns the backbeat around only in its own stretch.
  std::vector<double> dropped = Beats(0);
  dropped.erase(dropped.begin() + 21);
  EXPECT_LE(BackbeatBetweenBeats(Envelope({{0.3f, 1, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 0.3f}}), dropped), -0.3);
  EXPECT_EQ(BackbeatBetweenBeats(std::vector<float>(100, 1.0f), Beats(0)), 0.0);
}

}  // namespace beat_tracker_test
