#include <gtest/gtest.h>

#include <algorithm>  // max
#include <cmath>      // abs
#include <stdexcept>  // unknown songs
#include <string>     // names
#include <vector>     // times

#include <filesystem>  // the rendered songs
#include <fstream>     // ... read
#include <iterator>    // ... whole

#include "engine/audio/ogg_decode.h"
#include "game/songimport/song_analysis.h"
#include "tools/content/beat_scores.h"
#include "tools/content/score.h"
#include "tools/content/stress_set.h"

namespace stress_set_test {

using content::FMeasure;
using content::RenderStressSong;
using content::SameTempoOctave;
using content::ScoreBeats;

// Songs of the stress set, rendered short and at 22 kHz so the test stays quick: the analysis
// taps the beat a player taps (the level, the phase, through a tempo change) and finds the
// notes. Before the octave was chosen from the snare, "half-time feel" was taken at twice its
// tempo; before the phase was checked against the bass drum and the snare, "skank beat" was
// tracked on its snare, between the beats; before the snare's backbeat could overrule the
// comb, "riff pushes" (its bass drum and guitars grouped in threes) was taken at 4/3 of its
// tempo. Before the backbeat in the high band could move the beats, "off-beat skank" (chords,
// hi-hats and bass all on the "and"s) and "riff pushes" were tracked half a beat off; the
// waltz and "skank beat", which have no backbeat, keep their phase from the bass drum. Other
// takes, at other tempi and sample rates, are scored beside the set's: before a backbeat at the
// slower reading could keep the octave, the half-time feel's second take and the syncopated
// song's at 0.88 times its tempo were taken at twice their tempo; before the clarity of the
// beat was read stretch by stretch too, the slow drift at 0.80 times its tempo (a fifth faster
// at its end than at its start) was refused.
TEST(StressSet, TheAnalysisTapsTheBeatAPlayerTapsOnSongsItWasNotTunedOn) {
  struct Case {
    const char* song;
    bool onsets;       // the onsets are scored too
    double seconds = 24;
    int rate = 22050;
    content::StressTake take = {};
  };
  const Case cases[] = {{"half-time feel", false},
                        {"tempo step", true},
                        {"double-time drums", true},
                        {"skank beat", true},
                        {"off-beat hats", true},
                        {"six-eight", true},
                        {"waltz", true, 40, 44100},
                        {"riff pushes", true},
                        {"off-beat skank", true},
                        {"off-beat skank", true, 24, 16000, {1.12, 2}},
                        {"riff pushes", true, 24, 16000, {0.88, 1}},
                        {"half-time feel", false, 40, 44100, {1, 1}},
                        {"syncopated", true, 24, 22050, {0.88, 1}},
                        {"slow drift", true, 40, 22050, {0.8, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.song) + " at " + std::to_string(c.take.tempoScale) + " times, take " +
                 std::to_string(c.take.take));
    const content::StressSong s = RenderStressSong(c.song, c.seconds, c.rate, c.take);
    const SongAnalysis a = AnalyseSong(s.mono, s.rate);
    ASSERT_EQ(a.refusal, "");
    const content::BeatScore beats = ScoreBeats(s.beats, a.beats);
    EXPECT_GE(beats.tappedF, 0.85) << "best at the " << beats.bestLevel << " level";
    EXPECT_TRUE(SameTempoOctave(s.beats, a.beats)) << "tempo " << a.tempoBpm << " for " << s.tappedBpm;
    if (c.onsets) {
      std::vector<double> onsets;
      for (const SongOnset& o : a.onsets) onsets.push_back(o.time);
      EXPECT_GE(FMeasure(s.onsets, onsets, content::kOnsetTolerance), 0.8);
    }
  }
}

// The game's own songs, as the build rendered them: the analysis keeps to their scores' tempo
// and beats. (A snare read from the high band alone, without the mid band rising with it,
// halved "Neon Nights".)
TEST(StressSet, OurOwnSongsKeepTheirScoresTempoAndBeats) {
  for (const content::Score& score : content::LoadScores(std::filesystem::path(BEATSKATE_TEST_FIXTURES) / ".." / "tools" / "scores")) {
    SCOPED_TRACE(score.musicName);
    std::ifstream in(std::filesystem::path(BEATSKATE_GENERATED_ASSETS) / "Music" / "BGM" /
                         (score.musicName + ".ogg"),
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const engine::Pcm pcm = engine::DecodeOgg(bytes);
    ASSERT_FALSE(pcm.samples.empty());
    std::vector<float> mono(pcm.samples.size() / std::size_t(pcm.channels));
    for (std::size_t i = 0; i < mono.size(); ++i)
      for (int c = 0; c < pcm.channels; ++c)
        mono[i] += pcm.samples[i * std::size_t(pcm.channels) + std::size_t(c)] / (32768.0f * float(pcm.channels));
    const SongAnalysis a = AnalyseSong(mono, pcm.sampleRate);
    ASSERT_EQ(a.refusal, "");
    EXPECT_NEAR(a.tempoBpm, score.bpm, score.bpm * 0.02);
    std::vector<double> beats;
    for (double k = 0; k <= score.LengthBeats(); k += 1) beats.push_back(k * score.BeatSeconds());
    EXPECT_GE(ScoreBeats(beats, a.beats).tappedF, 0.95);
  }
}

TEST(StressSet, EachSongKeepsItsBeatsAndNotesWithinItAndRendersAlikeEveryTime) {
  for (const std::string& name : content::StressSongNames()) {
    SCOPED_TRACE(name);
    const content::StressSong s = RenderStressSong(name, 8, 11025);
    const double seconds = double(s.mono.size()) / s.rate;
    EXPECT_EQ(s.name, name);
    EXPECT_FALSE(s.kind.empty());
    ASSERT_GE(s.beats.size(), 8u);
    for (std::size_t k = 1; k < s.beats.size(); ++k) EXPECT_LT(s.beats[k - 1], s.beats[k]);
    EXPECT_GT(s.beats.front(), 0.0);
    EXPECT_LT(s.beats.back(), seconds);
    EXPECT_GT(s.tappedBpm, 60.0);
    EXPECT_LT(s.tappedBpm, 200.0);
    ASSERT_FALSE(s.onsets.empty());
    EXPECT_LT(s.onsets.back(), seconds);
    float peak = 0;
    for (float v : s.mono) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
  }
  EXPECT_EQ(RenderStressSong("waltz", 8, 11025).mono, RenderStressSong("waltz", 8, 11025).mono);
  // Another take is played afresh at its own tempo; its beats keep the song's length.
  EXPECT_NE(RenderStressSong("waltz", 8, 11025, {1, 1}).mono, RenderStressSong("waltz", 8, 11025).mono);
  const content::StressSong faster = RenderStressSong("waltz", 8, 11025, {1.12, 0});
  EXPECT_NEAR(faster.tappedBpm, 1.12 * RenderStressSong("waltz", 8, 11025).tappedBpm, 0.5);
  EXPECT_NEAR(faster.beats.back() - faster.beats.front(), 8, 1.5);
  EXPECT_THROW(RenderStressSong("polka", 8, 11025), std::invalid_argument);
}

TEST(BeatScores, TellAWrongMetricalLevelFromAWrongPhase) {
  std::vector<double> tapped;
  for (int k = 0; k < 60; ++k) tapped.push_back(1.0 + 0.5 * k);
  const auto shifted = [&](double by, int step) {
    std::vector<double> out;
    for (std::size_t k = 0; k < tapped.size(); k += std::size_t(step)) out.push_back(tapped[k] + by);
    return out;
  };
  std::vector<double> doubled;
  for (double t : tapped) {
    doubled.push_back(t);
    doubled.push_back(t + 0.25);
  }
  struct Case {
    const char* what;
    std::vector<double> found;
    const char* level;
    bool octave;
  };
  const Case cases[] = {
      {"the tapped beats a little late", shifted(0.03, 1), "tapped", true},
      {"twice as fast", doubled, "double", false},
      {"every other beat", shifted(0, 2), "half", false},
      {"every other beat, the other ones", shifted(0.5, 2), "half", false},
      {"between the beats", shifted(0.25, 1), "off-beat", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const content::BeatScore s = ScoreBeats(tapped, c.found);
    EXPECT_EQ(s.bestLevel, c.level);
    EXPECT_GT(s.bestF, 0.95);
    if (std::string(c.level) == "tapped") {
      EXPECT_EQ(s.tappedF, s.bestF);
    } else {
      EXPECT_LT(s.tappedF, 0.7);
    }
    EXPECT_EQ(SameTempoOctave(tapped, c.found), c.octave);
  }
  // A tempo that changes is compared where each beat lies.
  std::vector<double> changing = tapped;
  for (int k = 0; k < 60; ++k) changing.push_back(changing.back() + 0.4);
  EXPECT_TRUE(SameTempoOctave(changing, changing));
  EXPECT_FALSE(SameTempoOctave(changing, shifted(0, 2)));
}

}  // namespace stress_set_test
