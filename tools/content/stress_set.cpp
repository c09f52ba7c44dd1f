#include "tools/content/stress_set.h"

#include <algorithm>   // sort, min
#include <cmath>       // sin, round
#include <cstdint>     // the melody's draws
#include <functional>  // tempo and parts per song
#include <numbers>     // pi
#include <stdexcept>   // unknown names

#include "tools/content/synth.h"

namespace content {
namespace {

using V = SynthVoice;

// The tapped beats' times (one more past the song's end), so that a position counted in beats
// maps to seconds wherever the tempo bends.
struct Timeline {
  std::vector<double> beats;
  double At(double beat) const {
    const std::size_t k = std::min(std::size_t(std::max(0.0, beat)), beats.size() - 2);
    return beats[k] + (beat - double(k)) * (beats[k + 1] - beats[k]);
  }
};

// A small reproducible draw in -1..1, for melodies and rubato.
struct Draw {
  uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 23) - 1.0;
  }
};

// A MIDI note of the A minor scale, degree 0 the A below middle C.
double Minor(int degree) {
  static const int steps[7] = {0, 2, 3, 5, 7, 8, 10};
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  return 57 + 12 * octave + steps[degree - octave * 7];
}

// Notes written at positions in beats, with what an onset detector should find.
struct Writer {
  Timeline time;
  std::function<float(double beat)> level = [](double) { return 1.0f; };
  std::vector<SynthNote> notes;
  std::vector<double> onsets;

  Draw human{977};  // a player's timing and touch

  // A note at `beat`, played a few milliseconds off it (mostly within 4, at most 8) and a
  // little louder or softer, as players do.
  void Add(double beat, V voice, float gain, double midi = 0, double beats = 0.25, float pan = 0) {
    const double t = std::max(0.0, time.At(beat) + 0.004 * (human.Next() + human.Next()));
    const float touch = float(1 + 0.1 * human.Next());
    const bool drum = voice == V::Kick || voice == V::Snare || voice == V::Hat || voice == V::Crash;
    const double length = drum ? 0.1 : time.At(beat + beats) - time.At(beat);
    notes.push_back({t, length, midi, voice, gain * touch * level(beat), pan});
    if (voice != V::Pad) onsets.push_back(t);  // a pad swells in over a third of a second
  }
  // A chord of the scale held from `beat` for `beats`, on the pad.
  void Chord(double beat, int degree, double beats, float gain = 0.14f) {
    for (int k : {0, 2, 4}) Add(beat, V::Pad, gain, Minor(degree + k) - 12, beats, 0.25f * float(k - 2));
  }
};

// One song of the set: its kind, tapped beats per bar, the tempo of each beat (from the beat's
// index and how far through the song it is) and what plays in each bar.
struct Plan {
  const char* name;
  const char* kind;
  int beatsPerBar;
  double meanBpm;  // sizes the song in bars
  std::function<double(int beat, double share)> bpm;
  std::function<void(Writer& w, int bar, int bars, Draw& draw)> bar;
  std::function<float(double beat, double beats)> level;  // empty: all at one level
};

const int kChords[4] = {0, 5, 3, 4};
// Every song is played in a room: its reverberation blurs the notes' starts and fills the gaps.
constexpr float kRoom = 0.35f;
// Notes starting within this of the one before are struck together: one onset.
constexpr double kTogether = 0.02;

// The rock kit: bass drum on 1 and 3 (and the "and" of 3), the snare on 2 and 4, hi-hats on
// the eighths, a cymbal crash every four bars.
void RockDrums(Writer& w, double at, float hats = 0.3f) {
  if (int(at) % 16 == 0) w.Add(at, V::Crash, 0.3f, 0, 0.1, -0.3f);  // every four bars
  for (double b : {0.0, 2.0, 2.5}) w.Add(at + b, V::Kick, b == 2.5 ? 0.6f : 0.9f);
  for (double b : {1.0, 3.0}) w.Add(at + b, V::Snare, 0.75f);
  for (int i = 0; i < 8; ++i) w.Add(at + i * 0.5, V::Hat, i % 2 ? hats * 0.75f : hats, 0, 0.1, 0.3f);
}

// Root eighths on the bass.
void BassEighths(Writer& w, double at, int beats, int degree, float gain = 0.45f) {
  for (int i = 0; i < beats * 2; ++i) w.Add(at + i * 0.5, V::Bass, gain, Minor(degree) - 24, 0.4);
}

// A melody on the pluck: a note on most beats and some eighths, drawn from the scale.
void Melody(Writer& w, double at, int beats, Draw& draw, float gain = 0.22f, double step = 0.5) {
  for (double b = 0; b < beats - 1e-9; b += step) {
    const bool onBeat = std::abs(b - std::round(b)) < 1e-9;
    if (draw.Next() < (onBeat ? -0.3 : 0.2)) continue;
    w.Add(at + b, V::Pluck, gain, Minor(7 + int(std::round(3 * draw.Next()))), step * 0.9, -0.2f);
  }
}

double Steady(double bpm, int, double) { return bpm; }

std::vector<Plan> Plans() {
  using std::placeholders::_1;
  using std::placeholders::_2;
  std::vector<Plan> plans;
  // The tempo jumps by a quarter half-way: a song of two parts.
  plans.push_back({"tempo step", "tempo", 4, 112,
                   [](int, double share) { return share < 0.5 ? 100.0 : 124.0; },
                   [](Writer& w, int bar, int, Draw& draw) {
                     const double at = bar * 4.0;
                     RockDrums(w, at);
                     BassEighths(w, at, 4, kChords[bar % 4]);
                     w.Chord(at, kChords[bar % 4], 4);
                     Melody(w, at, 4, draw);
                   },
                   {}});
  // The tempo drifts up by a fifth over the song, as a band speeds up.
  plans.push_back({"slow drift", "tempo", 4, 102,
                   [](int, double share) { return 92.0 + 20.0 * share; },
                   [](Writer& w, int bar, int, Draw& draw) {
                     const double at = bar * 4.0;
                     for (int b = 0; b < 4; ++b) w.Add(at + b, V::Kick, 0.85f);
                     for (double b : {1.0, 3.0}) w.Add(at + b, V::Snare, 0.6f);
                     for (int i = 0; i < 4; ++i) w.Add(at + i + 0.5, V::Hat, 0.3f, 0, 0.1, 0.3f);
                     for (int b = 0; b < 4; ++b) w.Add(at + b, V::Bass, 0.45f, Minor(kChords[bar % 4]) - 24, 0.8);
                     Melody(w, at, 4, draw);
                   },
                   {}});
  // A shuffle: every beat's second eighth comes two thirds of the way through it.
  plans.push_back({"shuffle", "swing", 4, 112, std::bind(Steady, 112.0, _1, _2),
                   [](Writer& w, int bar, int, Draw& draw) {
                     const double at = bar * 4.0;
                     for (double b : {0.0, 2.0}) w.Add(at + b, V::Kick, 0.9f);
                     for (double b : {1.0, 3.0}) w.Add(at + b, V::Snare, 0.7f);
                     for (int b = 0; b < 4; ++b) {
                       w.Add(at + b, V::Hat, 0.3f, 0, 0.1, 0.3f);
                       w.Add(at + b + 2.0 / 3, V::Hat, 0.22f, 0, 0.1, 0.3f);
                       const double root = Minor(kChords[bar % 4]) - 24;
                       w.Add(at + b, V::Bass, 0.45f, root, 0.6);
                       w.Add(at + b + 2.0 / 3, V::Bass, 0.35f, root + 12, 0.3);
                     }
                     w.Chord(at, kChords[bar % 4], 4);
                     Melody(w, at, 4, draw, 0.22f, 2.0 / 3);
                   },
                   {}});
  // Accents off the beat: open hi-hats and a chord stab on every "and", louder than the bass
  // drum, and a snare on 2 and 4 louder than the bass drum too; the bass on the beats.
  plans.push_back({"off-beat hats", "off-beat", 4, 122, std::bind(Steady, 122.0, _1, _2),
                   [](Writer& w, int bar, int, Draw&) {
                     const double at = bar * 4.0;
                     const int degree = kChords[bar % 4];
                     for (double b : {0.0, 2.0}) w.Add(at + b, V::Kick, 0.45f);
                     for (double b : {1.0, 3.0}) w.Add(at + b, V::Snare, 0.9f);
                     for (int b = 0; b < 4; ++b) {
                       w.Add(at + b + 0.5, V::Hat, 0.55f, 0, 0.1, 0.3f);
                       for (int k : {0, 2, 4}) w.Add(at + b + 0.5, V::Pluck, 0.12f, Minor(degree + k), 0.2, -0.2f);
                       w.Add(at + b, V::Bass, 0.4f, Minor(degree) - 24, 0.45);
                     }
                   },
                   {}});
  // A skank: chords, open hi-hats and the bass all on the "and"s, a light bass drum on 1 and 3;
  // only the loud snare on 2 and 4 marks the beat.
  plans.push_back({"off-beat skank", "off-beat", 4, 118, std::bind(Steady, 118.0, _1, _2),
                   [](Writer& w, int bar, int, Draw&) {
                     const double at = bar * 4.0;
                     const int degree = kChords[bar % 4];
                     for (double b : {0.0, 2.0}) w.Add(at + b, V::Kick, 0.45f);
                     for (double b : {1.0, 3.0}) w.Add(at + b, V::Snare, 0.9f);
                     for (int b = 0; b < 4; ++b) {
                       w.Add(at + b + 0.5, V::Hat, 0.55f, 0, 0.1, 0.3f);
                       for (int k : {0, 2, 4}) w.Add(at + b + 0.5, V::Pluck, 0.12f, Minor(degree + k), 0.2, -0.2f);
                       w.Add(at + b + 0.5, V::Bass, 0.4f, Minor(degree) - 24, 0.3);
                     }
                   },
                   {}});
  // A thrash skank beat: the bass drum on every beat and the snare on every "and", as loud,
  // under eighth guitars; the player taps the bass drum.
  plans.push_back({"skank beat", "off-beat", 4, 150, std::bind(Steady, 150.0, _1, _2),
                   [](Writer& w, int bar, int, Draw&) {
                     const double at = bar * 4.0;
                     const int degree = kChords[(bar / 2) % 4];
                     for (int b = 0; b < 4; ++b) {
                       w.Add(at + b, V::Kick, 0.85f);
                       w.Add(at + b + 0.5, V::Snare, 0.8f);
                       w.Add(at + b, V::Hat, 0.2f, 0, 0.1, 0.3f);
                     }
                     if (bar % 4 == 0) w.Add(at, V::Crash, 0.35f, 0, 0.1, -0.3f);
                     for (int i = 0; i < 8; ++i)
                       w.Add(at + i * 0.5, V::Guitar, 0.35f, Minor(degree) - 12, 0.45, -0.4f);
                     for (int i = 0; i < 8; ++i) w.Add(at + i * 0.5, V::Bass, 0.35f, Minor(degree) - 24, 0.45);
                   },
                   {}});
  // Funk: a syncopated bass and bass drum on the sixteenths around the beat, a loud backbeat.
  plans.push_back({"syncopated", "off-beat", 4, 104, std::bind(Steady, 104.0, _1, _2),
                   [](Writer& w, int bar, int, Draw& draw) {
                     const double at = bar * 4.0;
                     const double root = Minor(kChords[bar % 4]) - 24;
                     for (double b : {0.0, 0.75, 2.5, 2.75}) w.Add(at + b, V::Kick, b == 0 ? 0.8f : 0.6f);
                     for (double b : {1.0, 3.0}) w.Add(at + b, V::Snare, 0.85f);
                     for (int i = 0; i < 16; ++i) w.Add(at + i * 0.25, V::Hat, i % 2 ? 0.14f : 0.2f, 0, 0.1, 0.3f);
                     for (double b : {0.0, 0.75, 1.5, 2.25, 2.5, 3.5})
                       w.Add(at + b, V::Bass, 0.5f, root + (b == 2.25 ? 12 : 0), 0.2);
                     for (double b : {0.25, 1.75, 3.25})
                       if (draw.Next() > -0.5) w.Add(at + b, V::Lead, 0.18f, Minor(kChords[bar % 4] + 9), 0.2, 0.1f);
                   },
                   {}});
  // A metal riff that pushes ahead of the beat, the bass drum doubling the guitars on it, under
  // a steady backbeat.
  plans.push_back({"riff pushes", "off-beat", 4, 138, std::bind(Steady, 138.0, _1, _2),
                   [](Writer& w, int bar, int, Draw&) {
                     const double at = bar * 4.0;
                     const int degree = kChords[(bar / 2) % 4];
                     for (double b : {0.0, 0.75, 1.5, 2.5, 3.25, 3.5}) {
                       w.Add(at + b, V::Guitar, 0.45f, Minor(degree + (b == 1.5 ? 3 : 0)) - 12, 0.3, -0.4f);
                       w.Add(at + b, V::Guitar, 0.45f, Minor(degree + (b == 1.5 ? 3 : 0)) - 12, 0.3, 0.4f);
                       w.Add(at + b, V::Kick, 0.8f);
                       w.Add(at + b, V::Bass, 0.4f, Minor(degree) - 24, 0.3);
                     }
                     for (double b : {1.0, 3.0}) w.Add(at + b, V::Snare, 0.85f);
                     for (int b = 0; b < 4; ++b) w.Add(at + b, V::Hat, 0.25f, 0, 0.1, 0.3f);
                     if (bar % 4 == 0) w.Add(at, V::Crash, 0.35f, 0, 0.1, -0.3f);
                   },
                   {}});
  // Half-time trouble: a moderate rock beat under sixteenth hi-hats and eighth guitars, which
  // is easily counted at twice its tempo.
  plans.push_back({"half-time feel", "level", 4, 96, std::bind(Steady, 96.0, _1, _2),
                   [](Writer& w, int bar, int, Draw&) {
                     const double at = bar * 4.0;
                     const int degree = kChords[bar % 4];
                     for (double b : {0.0, 1.5, 2.0}) w.Add(at + b, V::Kick, 0.9f);
                     for (double b : {1.0, 3.0}) w.Add(at + b, V::Snare, 0.8f);
                     for (int i = 0; i < 16; ++i) w.Add(at + i * 0.25, V::Hat, i % 2 ? 0.12f : 0.2f, 0, 0.1, 0.3f);
                     for (int i = 0; i < 8; ++i) w.Add(at + i * 0.5, V::Guitar, 0.3f, Minor(degree) - 12, 0.45, -0.4f);
                     BassEighths(w, at, 4, degree, 0.35f);
                   },
                   {}});
  // Double-time drums: a fast backbeat under slow chords, bass and melody.
  plans.push_back({"double-time drums", "level", 4, 150, std::bind(Steady, 150.0, _1, _2),
                   [](Writer& w, int bar, int, Draw& draw) {
                     const double at = bar * 4.0;
                     const int degree = kChords[(bar / 2) % 4];
                     for (double b : {0.0, 2.0}) w.Add(at + b, V::Kick, 0.9f);
                     for (double b : {1.0, 3.0}) w.Add(at + b, V::Snare, 0.75f);
                     for (int i = 0; i < 8; ++i) w.Add(at + i * 0.5, V::Hat, 0.22f, 0, 0.1, 0.3f);
                     if (bar % 2 == 0) w.Chord(at, degree, 8);
                     for (double b : {0.0, 2.0}) w.Add(at + b, V::Bass, 0.5f, Minor(degree) - 24, 1.8);
                     Melody(w, at, 4, draw, 0.22f, 2.0);
                   },
                   {}});
  // A waltz: a bass drum and the bass on 1, chords and a light snare on 2 and 3.
  plans.push_back({"waltz", "meter", 3, 138, std::bind(Steady, 138.0, _1, _2),
                   [](Writer& w, int bar, int, Draw& draw) {
                     const double at = bar * 3.0;
                     const int degree = kChords[(bar / 2) % 4];
                     w.Add(at, V::Kick, 0.85f);
                     w.Add(at, V::Bass, 0.5f, Minor(degree) - 24, 0.9);
                     for (double b : {1.0, 2.0}) {
                       w.Add(at + b, V::Snare, 0.3f);
                       for (int k : {0, 2, 4}) w.Add(at + b, V::Pluck, 0.12f, Minor(degree + k), 0.5, 0.2f);
                     }
                     Melody(w, at, 3, draw, 0.2f, 1.0);
                   },
                   {}});
  // 6/8: two beats a bar of three eighths each; the player taps the dotted quarters.
  plans.push_back({"six-eight", "meter", 2, 100, std::bind(Steady, 100.0, _1, _2),
                   [](Writer& w, int bar, int, Draw& draw) {
                     const double at = bar * 2.0;
                     const int degree = kChords[(bar / 2) % 4];
                     w.Add(at, V::Kick, 0.9f);
                     w.Add(at + 1, V::Snare, 0.7f);
                     for (int i = 0; i < 6; ++i) {
                       w.Add(at + i / 3.0, V::Hat, i % 3 ? 0.18f : 0.28f, 0, 0.1, 0.3f);
                       w.Add(at + i / 3.0, V::Pluck, i % 3 ? 0.1f : 0.16f, Minor(degree + (i % 3) * 2), 0.3, -0.2f);
                     }
                     for (int b = 0; b < 2; ++b) w.Add(at + b, V::Bass, 0.45f, Minor(degree) - 24, 0.9);
                     if (draw.Next() > 0) w.Add(at + 2.0 / 3, V::Lead, 0.16f, Minor(degree + 9), 0.3, 0.1f);
                   },
                   {}});
  // A breakdown: the middle third without drums, only chords, a held bass and a slow melody.
  plans.push_back({"breakdown", "breakdown", 4, 128, std::bind(Steady, 128.0, _1, _2),
                   [](Writer& w, int bar, int bars, Draw& draw) {
                     const double at = bar * 4.0;
                     const int degree = kChords[bar % 4];
                     const bool drums = bar < bars / 3 || bar >= 2 * bars / 3;
                     w.Chord(at, degree, 4);
                     if (drums) {
                       RockDrums(w, at);
                       BassEighths(w, at, 4, degree);
                       Melody(w, at, 4, draw);
                     } else {
                       w.Add(at, V::Bass, 0.5f, Minor(degree) - 24, 3.8);
                       for (int b = 0; b < 4; ++b) w.Add(at + b, V::Lead, 0.2f, Minor(degree + 7 + (b % 2) * 2), 0.9, 0.1f);
                     }
                   },
                   {}});
  // A quiet intro (a soft arpeggio and bass drum, 24 dB down) and a fade-out to nothing.
  plans.push_back({"quiet intro, fade-out", "dynamics", 4, 108, std::bind(Steady, 108.0, _1, _2),
                   [](Writer& w, int bar, int bars, Draw& draw) {
                     const double at = bar * 4.0;
                     const int degree = kChords[bar % 4];
                     if (bar < 4) {
                       for (int b = 0; b < 4; ++b) w.Add(at + b, V::Kick, 0.6f);
                       for (int i = 0; i < 8; ++i) w.Add(at + i * 0.5, V::Pluck, 0.3f, Minor(degree + (i % 4) * 2), 0.45, -0.2f);
                       return;
                     }
                     RockDrums(w, at);
                     BassEighths(w, at, 4, degree);
                     w.Chord(at, degree, 4);
                     Melody(w, at, 4, draw);
                     (void)bars;
                   },
                   [](double beat, double beats) {
                     if (beat < 16) return 0.063f;  // -24 dB
                     const double fade = beats - 24;  // the last six bars
                     return beat < fade ? 1.0f : float(std::max(0.02, 1.0 - (beat - fade) / 24.0));
                   }});
  // Dense distorted guitars: every sixteenth a palm-muted chord, accented on the beats, over
  // bursts of double bass drum and a backbeat.
  plans.push_back({"metal sixteenths", "dense", 4, 140, std::bind(Steady, 140.0, _1, _2),
                   [](Writer& w, int bar, int, Draw& draw) {
                     const double at = bar * 4.0;
                     const int degree = kChords[(bar / 2) % 4];
                     for (int i = 0; i < 16; ++i) {
                       const bool accent = i % 4 == 0 || draw.Next() > 0.6;
                       w.Add(at + i * 0.25, V::Guitar, accent ? 0.5f : 0.32f,
                             Minor(accent ? degree : degree - 7) - 12, 0.22, -0.3f);
                       w.Add(at + i * 0.25, V::Guitar, accent ? 0.5f : 0.32f,
                             Minor(accent ? degree : degree - 7) - 12, 0.22, 0.3f);
                     }
                     for (int i = 0; i < 8; ++i)
                       if (i % 4 != 2 || bar % 2) w.Add(at + i * 0.5, V::Kick, 0.85f);
                     for (double b : {1.0, 3.0}) w.Add(at + b, V::Snare, 0.9f);
                     for (int b = 0; b < 4; ++b) w.Add(at + b, V::Hat, 0.25f, 0, 0.1, 0.3f);
                     if (bar % 4 == 0) w.Add(at, V::Crash, 0.35f, 0, 0.1, -0.3f);
                   },
                   {}});
  // Rubato: a ballad whose tempo wanders by a few per cent, beat to beat and over phrases.
  plans.push_back({"rubato ballad", "rubato", 4, 94,
                   [](int beat, double) {
                     Draw d{uint32_t(beat * 7919 + 17)};
                     d.Next();
                     return 94.0 * (1 + 0.05 * std::sin(2 * std::numbers::pi * beat / 13.0)) * (1 + 0.015 * d.Next());
                   },
                   [](Writer& w, int bar, int, Draw& draw) {
                     const double at = bar * 4.0;
                     const int degree = kChords[bar % 4];
                     w.Add(at, V::Kick, 0.7f);
                     w.Add(at + 2, V::Kick, 0.5f);
                     for (double b : {1.0, 3.0}) w.Add(at + b, V::Snare, 0.4f);
                     for (int b = 0; b < 4; ++b) {
                       w.Add(at + b, V::Pluck, 0.2f, Minor(degree + (b % 2) * 4), 0.9, 0.2f);
                       w.Add(at + b, V::Bass, 0.4f, Minor(degree) - 24, 0.9);
                     }
                     Melody(w, at, 4, draw, 0.22f);
                     w.Chord(at, degree, 4, 0.1f);
                   },
                   {}});
  return plans;
}

}  // namespace

const std::vector<std::string>& StressSongNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Plan& p : Plans()) n.push_back(p.name);
    return n;
  }();
  return names;
}

StressSong RenderStressSong(const std::string& name, double seconds, int rate, const StressTake& take) {
  for (const Plan& plan : Plans()) {
    if (name != plan.name) continue;
    const double meanBpm = plan.meanBpm * take.tempoScale;
    const int bars = std::max(2, int(std::round(seconds * meanBpm / 60.0 / plan.beatsPerBar)));
    const int beats = bars * plan.beatsPerBar;
    // Each take draws from its own seeds; take 0 from the set's own.
    const uint32_t reseed = uint32_t(take.take) * 7919u;
    Writer w;
    w.human = Draw{977u + reseed};
    w.time.beats.push_back(0.4);  // a breath before the first beat, as recordings have
    for (int k = 0; k <= beats; ++k)
      w.time.beats.push_back(w.time.beats.back() + 60.0 / (plan.bpm(k, double(k) / beats) * take.tempoScale));
    if (plan.level) w.level = [&](double beat) { return plan.level(beat, double(beats)); };
    Draw draw{uint32_t(name.size() * 2654435761u) + reseed};
    for (int bar = 0; bar < bars; ++bar) plan.bar(w, bar, bars, draw);
    // The song closes on the downbeat after its last bar.
    const double end = w.time.beats[std::size_t(beats)];
    w.Add(double(beats), V::Kick, 0.7f * w.level(double(beats - 1)));
    w.Add(double(beats), V::Bass, 0.4f * w.level(double(beats - 1)), Minor(0) - 24, 1.0);
    const double length = end + 1.5;

    StressSong s;
    s.name = plan.name;
    s.kind = plan.kind;
    s.rate = rate;
    const Audio audio = RenderNotes(w.notes, length, rate, uint32_t(bars) + reseed, kRoom);
    s.mono.resize(audio.samples.size() / 2);
    for (std::size_t i = 0; i < s.mono.size(); ++i)
      s.mono[i] = 0.5f * (audio.samples[2 * i] + audio.samples[2 * i + 1]);
    s.beats.assign(w.time.beats.begin(), w.time.beats.begin() + beats + 1);
    std::sort(w.onsets.begin(), w.onsets.end());
    // Notes struck together (a chord, a bass drum with the bass) are one onset, at the first.
    double last = -1;
    for (double t : w.onsets) {
      if (last < 0 || t - last > kTogether) s.onsets.push_back(t);
      last = t;
    }
    std::vector<double> gaps;
    for (std::size_t k = 1; k < s.beats.size(); ++k) gaps.push_back(s.beats[k] - s.beats[k - 1]);
    std::nth_element(gaps.begin(), gaps.begin() + std::ptrdiff_t(gaps.size() / 2), gaps.end());
    s.tappedBpm = 60.0 / gaps[gaps.size() / 2];
    return s;
  }
  throw std::invalid_argument("the stress set has no song named \"" + name + "\"");
}

}  // namespace content
