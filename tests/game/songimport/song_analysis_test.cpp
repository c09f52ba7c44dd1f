#include <gtest/gtest.h>

#include <algorithm>  // sort
#include <cmath>      // abs
#include <stdexcept>  // bad sizes
#include <string>  // stages
#include <vector>  // samples

#include "game/songimport/fft.h"
#include "game/songimport/song_analysis.h"
#include "game/songimport/test_signals.h"

using namespace test_signals;

namespace {

// The distance from `t` to the nearest of `times`.
double Nearest(const std::vector<double>& times, double t) {
  double best = 1e9;
  for (double x : times) best = std::min(best, std::abs(x - t));
  return best;
}

}  // namespace

TEST(SongAnalysis, FindsTheBeatsOfADrumPatternWithinEightMilliseconds) {
  struct Case {
    const char* style;
    double bpm;
    int rate;
    float gain;
  };
  const Case cases[] = {
      {"rock", 120, 22050, 1.0f},
      {"rock", 97, 44100, 1.0f},
      {"sixteenths", 132, 48000, 1.0f},
      {"quarters", 110, 22050, 0.01f},  // a quiet recording finds the same beats
      // The bass drum between the beats, the backbeat on them: the backbeat tells the beat.
      {"pushes", 116, 22050, 1.0f},
  };
  for (const Case& c : cases) {
    const Pattern p = DrumPattern(c.style, c.bpm, 24, c.rate, c.gain);
    const SongAnalysis a = AnalyseSong(p.samples, c.rate);
    SCOPED_TRACE(std::string(c.style) + " at " + std::to_string(c.bpm) + " bpm, " +
                 std::to_string(c.rate) + " Hz");
    ASSERT_EQ(a.refusal, "");
    EXPECT_NEAR(a.duration, 24.0, 1e-3);
    EXPECT_NEAR(a.tempoBpm, c.bpm, 1.5);
    // Found beats are refined between the analysis frames (10 ms apart) to within 8 ms; every
    // beat played is found within 20 ms.
    for (double b : a.beats) EXPECT_LE(Nearest(p.beats, b), 0.008) << "found beat at " << b;
    for (double b : p.beats) {
      if (b > 1.0 && b < 23.0) {
        EXPECT_LE(Nearest(a.beats, b), 0.020) << "missed beat at " << b;
      }
    }
    for (std::size_t i = 1; i < a.beats.size(); ++i) EXPECT_LT(a.beats[i - 1], a.beats[i]);
  }
}

TEST(SongAnalysis, FollowsATempoThatChangesOrDrifts) {
  // Twelve seconds of a rock beat at one tempo, then twelve at another, the beat unbroken. The
  // beat just before the change may fall between the two tempi; every other one is found.
  struct Case {
    double first, second;
  };
  for (const Case& c : {Case{100, 125}, Case{125, 100}}) {
    Pattern p = DrumPattern("rock", c.first, 12);
    const Pattern after = DrumPattern("rock", c.second, 12);
    p.samples.insert(p.samples.end(), after.samples.begin(), after.samples.end());
    for (double b : after.beats) p.beats.push_back(12 + b);
    const SongAnalysis a = AnalyseSong(p.samples, 22050);
    ASSERT_EQ(a.refusal, "") << c.first << " then " << c.second;
    for (double b : p.beats) {
      if (b > 1.0 && b < 23.0 && std::abs(b - 11.5) > 0.5) {
        EXPECT_LE(Nearest(a.beats, b), 0.020) << c.first << " then " << c.second << ": missed " << b;
      }
    }
    for (double b : a.beats) {
      if (std::abs(b - 11.5) > 0.5) {
        EXPECT_LE(Nearest(p.beats, b), 0.020) << c.first << " then " << c.second << ": found " << b;
      }
    }
  }
}

TEST(SongAnalysis, CountsTheTempoAsAListenerTapsIt) {
  struct Case {
    const char* style;
    double bpm;
    double expected;
  };
  const Case cases[] = {
      {"quarters", 120, 120},
      {"rock", 90, 90},        // not 180 for the hi-hats, nor 45 for the bass drum
      {"rock", 150, 150},
      {"sixteenths", 100, 100},
      {"rock", 180, 180},      // a fast rock beat is not halved for its strong first beats
      {"clicks", 220, 110},    // even clicks this fast are counted every other one
      {"clicks", 70, 70},      // and slow ones are not doubled
  };
  for (const Case& c : cases) {
    const Pattern p = DrumPattern(c.style, c.bpm, 20);
    const SongAnalysis a = AnalyseSong(p.samples, 22050);
    ASSERT_EQ(a.refusal, "") << c.style << " at " << c.bpm;
    EXPECT_NEAR(a.tempoBpm, c.expected, c.expected * 0.02) << c.style << " at " << c.bpm;
    // The beats keep to the tempo.
    if (a.beats.size() > 2) {
      const double period = (a.beats.back() - a.beats.front()) / double(a.beats.size() - 1);
      EXPECT_NEAR(60.0 / period, c.expected, c.expected * 0.02) << c.style << " at " << c.bpm;
    }
  }
}

TEST(SongAnalysis, RefusesSilenceAndSoundsWithoutASteadyBeat) {
  const int rate = 22050;
  std::vector<float> clicks(std::size_t(20 * rate), 0.0f);
  Noise noise;
  uint32_t seed = 99;
  for (double t = 0.1; t < 19.5;) {
    Hiss(clicks, rate, t, 0.6f, 300, true, noise);
    seed = seed * 1103515245u + 12345u;
    t += 0.1 - 0.3 * std::log(1.0 - double(seed >> 16) / 65536.0);  // gaps drawn at random
  }
  struct Case {
    const char* what;
    std::vector<float> samples;
    const char* refusal;
  };
  const Case cases[] = {
      {"nothing", {}, "The song has no samples."},
      {"silence", std::vector<float>(std::size_t(20 * rate), 0.0f), "The song is silent."},
      {"faint hiss", WhiteNoise(20, rate, 0.0005f), "The song is silent."},
      {"white noise", WhiteNoise(20, rate, 0.3f), "The song has no steady beat to follow."},
      {"clicks at random", clicks, "The song has no steady beat to follow."},
      {"two seconds of beat", DrumPattern("rock", 120, 2).samples,
       "The song has no steady beat to follow."},
  };
  for (const Case& c : cases) {
    const SongAnalysis a = AnalyseSong(c.samples, rate);
    EXPECT_EQ(a.refusal, c.refusal) << c.what;
    EXPECT_TRUE(a.beats.empty()) << c.what;
  }
  EXPECT_EQ(AnalyseSong(DrumPattern("rock", 120, 20).samples, 0).refusal,
            "The song has no samples.");
}

TEST(SongAnalysis, OnsetsComeWithTheirStrengthAndHowHighTheySound) {
  // Low and high tones, loud and soft, at uneven times over steady clicks.
  const int rate = 22050;
  Pattern p = DrumPattern("clicks", 100, 20, rate, 0.3f);
  struct Note {
    double at, hz;
    float gain;
  };
  std::vector<Note> notes;
  for (int i = 0; i < 24; ++i) {
    const double at = 0.93 + i * 0.77;
    if (Nearest(p.beats, at) > 0.1)  // a note closer to a drum beat than that merges with it
      notes.push_back({at, i % 2 ? 1760.0 : 110.0, i % 3 == 0 ? 0.6f : 0.15f});
  }
  for (const Note& n : notes) Tone(p.samples, rate, n.at, n.hz, n.gain);
  const SongAnalysis a = AnalyseSong(p.samples, rate);
  ASSERT_EQ(a.refusal, "");

  std::vector<double> found;
  for (const SongOnset& o : a.onsets) {
    found.push_back(o.time);
    EXPECT_GE(o.strength, 0.0f);
    EXPECT_LE(o.strength, 1.0f);
    EXPECT_GE(o.pitch, 0.0f);
    EXPECT_LE(o.pitch, 1.0f);
  }
  const auto onsetAt = [&](double t) -> const SongOnset* {
    for (const SongOnset& o : a.onsets)
      if (std::abs(o.time - t) <= 0.02) return &o;
    return nullptr;
  };
  float lowPitch = 0, highPitch = 0, loud = 0, soft = 0;
  int lows = 0, highs = 0, louds = 0, softs = 0;
  for (const Note& n : notes) {
    const SongOnset* o = onsetAt(n.at);
    ASSERT_NE(o, nullptr) << "missed the note at " << n.at;
    (n.hz < 500 ? lowPitch : highPitch) += o->pitch;
    ++(n.hz < 500 ? lows : highs);
    (n.gain > 0.3f ? loud : soft) += o->strength;
    ++(n.gain > 0.3f ? louds : softs);
  }
  EXPECT_LT(lowPitch / lows + 0.3f, highPitch / highs);
  EXPECT_LT(soft / softs, loud / louds);
  // Every onset found is a note or a drum beat.
  for (double t : found) {
    double nearest = Nearest(p.beats, t);
    for (const Note& n : notes) nearest = std::min(nearest, std::abs(n.at - t));
    EXPECT_LE(nearest, 0.02) << "an onset at " << t << " where nothing starts";
  }
}

TEST(SongAnalysis, NotesStruckOverHeldSoundAreTimedAtTheirStart) {
  // Over sound that is already playing, the flux rises over the whole window and peaks well
  // after a note starts; onsets and beats must still come at the starts, not that peak.
  const int rate = 22050;
  const double hz[] = {110, 147, 131, 165, 196, 175, 220, 123};
  struct Case {
    const char* name;
    double step;  // seconds between note starts
    bool chords;  // three held notes and a bass drum on each start, else one note held to the next
  };
  const Case cases[] = {{"a melody held note to note", 0.375, false},
                        {"held chords with a bass drum", 0.5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> song(std::size_t(16 * rate), 0.0f);
    std::vector<double> starts;
    for (int k = 0; k * c.step < 15.5; ++k) {
      const double at = k * c.step;
      starts.push_back(at);
      if (c.chords) {
        for (int j = 0; j < 3; ++j) HeldSaw(song, rate, at, 2 * hz[(k + 2 * j) % 8], 0.12f, 0.45);
        Kick(song, rate, at, 0.5f);
      } else {
        HeldSaw(song, rate, at, hz[k % 8], 0.3f, c.step - 0.005);
      }
    }
    const SongAnalysis a = AnalyseSong(song, rate);
    ASSERT_EQ(a.refusal, "");
    // The signed error of the nearest found time to each start, median of them, in seconds.
    const auto medianError = [&](const std::vector<double>& found) {
      std::vector<double> errors;
      for (double t : starts) {
        double best = 1e9;
        for (double f : found)
          if (std::abs(f - t) < std::abs(best)) best = f - t;
        if (std::abs(best) <= 0.05) errors.push_back(best);
      }
      EXPECT_GE(errors.size(), starts.size() * 3 / 4);
      std::sort(errors.begin(), errors.end());
      return errors.empty() ? 1.0 : errors[errors.size() / 2];
    };
    std::vector<double> onsets;
    for (const SongOnset& o : a.onsets) onsets.push_back(o.time);
    EXPECT_NEAR(medianError(onsets), 0.0, 0.006);
    EXPECT_NEAR(medianError(a.beats), 0.0, 0.006);
  }
}

TEST(SongAnalysis, SectionsFollowLoudnessAndDensityAndCoverTheSong) {
  // Twenty quiet seconds of a bass drum alone, then twenty loud ones of a busy beat.
  const int rate = 22050;
  const Pattern quiet = DrumPattern("quarters", 120, 20, rate, 0.1f);
  const Pattern loud = DrumPattern("sixteenths", 120, 20, rate, 1.0f);
  std::vector<float> samples = quiet.samples;
  samples.insert(samples.end(), loud.samples.begin(), loud.samples.end());
  const SongAnalysis a = AnalyseSong(samples, rate);
  ASSERT_EQ(a.refusal, "");
  ASSERT_GE(a.sections.size(), 2u);
  EXPECT_EQ(a.sections.front().start, 0.0);
  EXPECT_EQ(a.sections.back().end, a.duration);
  int nearChange = -1;
  for (std::size_t i = 0; i < a.sections.size(); ++i) {
    const SongSection& s = a.sections[i];
    EXPECT_LT(s.start, s.end);
    if (i > 0) {
      EXPECT_EQ(s.start, a.sections[i - 1].end);
    }
    if (i > 0 && std::abs(s.start - 20.0) < 1.0) nearChange = int(i);
    EXPECT_GE(s.loudness, 0.0f);
    EXPECT_LE(s.loudness, 1.0f);
    EXPECT_GE(s.density, 0.0f);
    EXPECT_LE(s.density, 1.0f);
  }
  ASSERT_GE(nearChange, 1) << "no section starts where the beat gets loud";
  const SongSection& before = a.sections[std::size_t(nearChange) - 1];
  const SongSection& after = a.sections[std::size_t(nearChange)];
  EXPECT_GT(after.loudness, before.loudness + 0.5f);
  EXPECT_GT(after.density, before.density + 0.3f);
  EXPECT_LE(Nearest(a.beats, after.start), 1e-9);  // a section starts on a beat
}

TEST(SongAnalysis, ReportsProgressInOrderUpToTheEnd) {
  const Pattern p = DrumPattern("rock", 120, 20);
  std::vector<std::string> stages;
  std::vector<float> fractions;
  AnalyseSong(p.samples, 22050, [&](const char* stage, float f) {
    if (stages.empty() || stages.back() != stage) stages.push_back(stage);
    fractions.push_back(f);
  });
  EXPECT_EQ(stages, (std::vector<std::string>{"onsets", "tempo", "beats", "sections"}));
  ASSERT_FALSE(fractions.empty());
  for (std::size_t i = 1; i < fractions.size(); ++i) EXPECT_LE(fractions[i - 1], fractions[i]);
  EXPECT_EQ(fractions.back(), 1.0f);
}

TEST(SongAnalysis, FourierMagnitudesMatchADirectTransform) {
  for (std::size_t size : {4u, 16u, 1024u}) {
    std::vector<float> in(size);
    Noise noise;
    for (float& s : in) s = noise.Next();
    std::vector<float> out(size / 2 + 1);
    RealFft fft(size);
    fft.Magnitudes(in, out);
    for (std::size_t k = 0; k <= size / 2; ++k) {
      double re = 0, im = 0;
      for (std::size_t n = 0; n < size; ++n) {
        re += in[n] * std::cos(2 * kPi * double(k * n) / double(size));
        im -= in[n] * std::sin(2 * kPi * double(k * n) / double(size));
      }
      EXPECT_NEAR(out[k], std::hypot(re, im), 1e-3 * std::sqrt(double(size))) << size << " bin " << k;
    }
  }
  EXPECT_THROW(RealFft(12), std::invalid_argument);
}
