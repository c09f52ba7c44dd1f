// The analysis a step at a time (SongAnalyser, the browser page's) against the one-shot
// analysis: every field identical, bit for bit, however the spectral pass is cut.
#include <gtest/gtest.h>

#include <cstddef>  // slice sizes
#include <cstring>  // bitwise comparison
#include <string>   // stages
#include <vector>   // samples

#include "game/songimport/song_analysis.h"
#include "game/songimport/test_signals.h"

namespace song_analyser_test {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Where `b` first differs from `a`; empty when they are identical.
std::string FirstDifference(const SongAnalysis& a, const SongAnalysis& b) {
  if (!SameBits(a.duration, b.duration)) return "duration";
  if (!SameBits(a.tempoBpm, b.tempoBpm)) return "tempo";
  if (a.refusal != b.refusal) return "refusal";
  if (a.beats.size() != b.beats.size()) return "beat count";
  for (std::size_t i = 0; i < a.beats.size(); ++i)
    if (!SameBits(a.beats[i], b.beats[i])) return "beat " + std::to_string(i);
  if (a.onsets.size() != b.onsets.size()) return "onset count";
  for (std::size_t i = 0; i < a.onsets.size(); ++i)
    if (!SameBits(a.onsets[i].time, b.onsets[i].time) || !SameBits(a.onsets[i].strength, b.onsets[i].strength) ||
        !SameBits(a.onsets[i].pitch, b.onsets[i].pitch))
      return "onset " + std::to_string(i);
  if (a.sections.size() != b.sections.size()) return "section count";
  for (std::size_t i = 0; i < a.sections.size(); ++i)
    if (!SameBits(a.sections[i].start, b.sections[i].start) || !SameBits(a.sections[i].end, b.sections[i].end) ||
        !SameBits(a.sections[i].loudness, b.sections[i].loudness) ||
        !SameBits(a.sections[i].density, b.sections[i].density))
      return "section " + std::to_string(i);
  return "";
}

TEST(SongAnalyser, CutIntoStepsItFindsWhatTheWholeAnalysisFinds) {
  struct Song {
    const char* style;
    double bpm, seconds;
    int rate;  // 48 kHz: the pass decimates
  };
  const Song songs[] = {{"rock", 120, 21, 22050}, {"pushes", 140, 20, 48000}, {"sixteenths", 97, 20, 44100}};
  // One frame a step, sizes that share no factor with the frame count, one larger than the song.
  const std::size_t slices[] = {1, 7, 64, 1000, std::size_t(1) << 30};
  for (const Song& song : songs) {
    const test_signals::Pattern p = test_signals::DrumPattern(song.style, song.bpm, song.seconds, song.rate);
    const SongAnalysis whole = AnalyseSong(p.samples, song.rate);
    ASSERT_TRUE(whole.refusal.empty()) << song.style;
    ASSERT_GT(whole.onsets.size(), 8u) << song.style;
    for (std::size_t slice : slices) {
      SongAnalyser analyser(p.samples, song.rate);
      std::vector<std::string> stages;
      float last = 0;
      int steps = 0;
      while (!analyser.Advance(slice)) {
        ++steps;
        if (stages.empty() || stages.back() != analyser.Stage()) stages.push_back(analyser.Stage());
        EXPECT_LE(last, analyser.Fraction()) << song.style << " by " << slice;
        last = analyser.Fraction();
      }
      EXPECT_TRUE(analyser.Done());
      EXPECT_EQ(FirstDifference(whole, analyser.Take()), "") << song.style << " by " << slice;
      EXPECT_EQ(stages, (std::vector<std::string>{"onsets", "tempo", "beats", "sections"})) << song.style;
      // One frame a step takes a step per spectral frame (about 100 a second of song).
      if (slice == 1) {
        EXPECT_GT(steps, int(song.seconds * 90)) << song.style;
      }
    }
  }
}

TEST(SongAnalyser, RefusesAsTheWholeAnalysisDoes) {
  struct Case {
    const char* name;
    std::vector<float> samples;
    int rate;
  };
  const Case cases[] = {
      {"no samples", {}, 22050},
      {"no rate", std::vector<float>(22050, 0.5f), 0},
      {"silence", std::vector<float>(22050 * 20, 0.0f), 22050},
      {"noise", test_signals::WhiteNoise(20, 22050, 0.3f), 22050},
  };
  for (const Case& c : cases) {
    const SongAnalysis whole = AnalyseSong(c.samples, c.rate);
    EXPECT_FALSE(whole.refusal.empty()) << c.name;
    SongAnalyser analyser(c.samples, c.rate);
    while (!analyser.Advance(3)) {
    }
    EXPECT_EQ(FirstDifference(whole, analyser.Take()), "") << c.name;
  }
}

}  // namespace song_analyser_test
