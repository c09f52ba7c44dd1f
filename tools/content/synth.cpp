/*
 * Synthesises notes into stereo audio, one sample at a time, from oscillators, noise and simple
 * filters. A score is first arranged into a list of timed events; the other two entry points take
 * such a list from the caller or build a small one for a named effect. Each event is added into a
 * float mix, a song then gets its echo and a note list its optional room, and a last pass limits,
 * levels, trims and interleaves the result. One noise source runs through all the events of a
 * rendering, so reordering them changes the sound of the drums.
 */
#include "tools/content/synth.h"

#include <algorithm>  // max, min, sort
#include <cmath>      // sin, exp, tanh, pow
#include <numbers>    // pi
#include <cstdint>    // noise state
#include <stdexcept>  // unknown effect

#include "game/songimport/desktop/ogg_writer.h"  // the encoder

namespace content {
namespace {


// Equal temperament: note 69 is 440 Hz and twelve more doubles it, so note 57 gives 220 Hz.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// A reproducible white-noise source.
struct Noise {
  uint32_t state;
  // The shifts and xors in Next() turn a zero state into zero again, which would give a constant
  // instead of noise, so seed 0 becomes 1.
  explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it on -1..1.
    return float(state) / 2147483648.0f - 1.0f;
  }
};

using Voice = SynthVoice;
using Event = SynthNote;

// A stereo float buffer with a few mixing helpers.
struct Mix {
  int rate;
  std::vector<float> left, right;
  // Both sides get the same length, which Add relies on when it checks the index against the left
  // one alone.
  Mix(int r, double seconds)
      : rate(r), left(std::size_t(seconds * r) + 1), right(std::size_t(seconds * r) + 1) {}
  // Equal-power panning from -1 (left) to 1 (right): the squares of the two gains add up to 1, so
  // a sound keeps its loudness wherever it sits. Pan 0 gives 0.707 on each side, pan 0.3 gives
  // 0.59 and 0.81. Outside that range a root would be of a negative number. Samples past the end
  // are dropped, so a late note is cut short.
  void Add(std::size_t i, float v, float pan) {
    if (i >= left.size()) return;
    float l = std::sqrt(0.5f * (1.0f - pan)), r = std::sqrt(0.5f * (1.0f + pan));
    left[i] += v * l;
    right[i] += v * r;
  }
};

// The level of a note `t` seconds after its start: up to 1 over `a`, down to `s` over `d`, held
// there, then released over `r` once `length` has passed. With the bass's 0.005, 0.1 and 0.8, the
// level at 0.055 s is 1 - 0.2 * 0.05 / 0.1 = 0.9.
double Adsr(double t, double length, double a, double d, double s, double r) {
  if (t < 0) return 0;
  double env;
  if (t < a) env = t / a;
  else if (t < a + d) env = 1.0 - (1.0 - s) * (t - a) / d;
  else env = s;
  // The release scales the running envelope instead of replacing it, so a note shorter than its
  // attack has no jump. A pad of 0.1 s is at 0.2 / 0.35 = 0.57 after 0.2 s, times 0.83 for the
  // release.
  if (t > length) env *= std::max(0.0, 1.0 - (t - length) / r);
  return env;
}

// Renders one event into `out` (or into `echoBus` as well, for the lead).
void RenderEvent(const Event& e, Mix& out, Mix* echoBus, Noise& noise) {
  const int rate = out.rate;
  const double hz = MidiHz(e.midi);
  // Seconds rendered beyond the note's length. For the voices shaped by Adsr it must be no shorter
  // than their release, or they would end in a click; the others decay by themselves, and it sets
  // where they are cut off.
  double tail = 0;
  switch (e.voice) {
    case Voice::Kick: tail = 0.45; break;
    case Voice::Snare: tail = 0.25; break;
    case Voice::Hat: tail = 0.06; break;
    case Voice::Bass: tail = 0.08; break;
    case Voice::Lead: tail = 0.2; break;
    case Voice::Pad: tail = 0.6; break;
    case Voice::Pluck: tail = 0.5; break;
    case Voice::Guitar: tail = 0.03; break;
    case Voice::Crash: tail = 1.6; break;
  }
  // The start must not be negative: it becomes an unsigned index.
  std::size_t first = std::size_t(e.start * rate);
  std::size_t count = std::size_t((e.length + tail) * rate);
  // Phases count cycles, not radians, and are accumulated sample by sample, so a pitch that
  // changes during the note bends without a jump in the wave.
  double phase = 0, phase2 = 0, phase3 = 0;
  float low = 0, low2 = 0, band = 0;
  for (std::size_t n = 0; n < count; ++n) {
    double t = double(n) / rate;
    float v = 0;
    switch (e.voice) {
      case Voice::Kick: {
        // The pitch drops from 155 Hz towards 45 Hz, and is near 50 Hz after a tenth of a second;
        // this fall makes the thump.
        double f = 45.0 + 110.0 * std::exp(-t * 30.0);
        phase += f / rate;
        v = float(std::sin(2 * std::numbers::pi * phase) * std::exp(-t * 7.0));
        v += float(noise.Next() * 0.3 * std::exp(-t * 180.0));
        break;
      }
      case Voice::Snare: {
        float w = noise.Next();
        // A one-pole low-pass follows the noise; what is left after subtracting it is the treble.
        // A larger factor follows more closely and leaves a thinner, brighter rest, as in the hat
        // below.
        low += 0.35f * (w - low);
        float bright = w - low;
        phase += 190.0 / rate;
        v = float(bright * 0.8 * std::exp(-t * 16.0) + std::sin(2 * std::numbers::pi * phase) * 0.5 *
                  std::exp(-t * 25.0));
        break;
      }
      case Voice::Hat: {
        float w = noise.Next();
        low += 0.6f * (w - low);
        v = float((w - low) * std::exp(-t * 60.0));
        break;
      }
      case Voice::Bass: {
        phase += hz / rate;
        double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        // Half the phase sounds an octave lower. The phase must stay unwrapped for this: wrapped
        // at each cycle, the sine would only ever run through its first half.
        double sub = std::sin(2 * std::numbers::pi * phase * 0.5);
        // A filter factor per sample, not a frequency: it closes from 0.15 to 0.03 as the note
        // goes on, so the attack is brighter than the rest.
        double cutoff = 0.03 + 0.12 * std::exp(-t * 12.0);
        low += float(cutoff) * (float(saw) - low);
        low2 += float(cutoff) * (low - low2);
        v = float((low2 * 0.9 + sub * 0.5) * Adsr(t, e.length, 0.005, 0.1, 0.8, 0.06));
        break;
      }
      case Voice::Lead: {
        // Vibrato of 0.4 per cent, 5.5 times a second, which fades in over the first third of a
        // second so that short notes stay straight.
        double vib = 1.0 + 0.004 * std::sin(2 * std::numbers::pi * 5.5 * t) * std::min(1.0, t * 3.0);
        phase += hz * vib / rate;
        // Half a per cent sharp of the square wave, so the two beat slowly against each other:
        // about 2.2 times a second at 440 Hz.
        phase2 += hz * vib * 1.005 / rate;
        double sq = (phase - std::floor(phase)) < 0.5 ? 1.0 : -1.0;
        double saw = 2.0 * (phase2 - std::floor(phase2)) - 1.0;
        double raw = 0.55 * sq + 0.45 * saw;
        low += 0.18f * (float(raw) - low);
        v = float(low * Adsr(t, e.length, 0.01, 0.15, 0.7, 0.15));
        break;
      }
      case Voice::Pad: {
        phase += hz * 0.997 / rate;
        phase2 += hz * 1.003 / rate;
        phase3 += hz * 2.0 / rate;
        double raw = (2.0 * (phase - std::floor(phase)) - 1.0) +
                     (2.0 * (phase2 - std::floor(phase2)) - 1.0) +
                     0.3 * std::sin(2 * std::numbers::pi * phase3);
        band += 0.04f * (float(raw) - band);
        v = float(band * 0.5 * Adsr(t, e.length, 0.35, 0.3, 0.8, 0.6));
        break;
      }
      case Voice::Pluck: {
        phase += hz / rate;
        // The distance to the nearest whole cycle runs from 0 to 0.5, which the scaling turns into
        // a triangle of -1..1. It starts at -1, so the ramp over the first 2.5 ms below keeps the
        // start from clicking.
        double tri = 4.0 * std::fabs(phase - std::floor(phase + 0.5)) - 1.0;
        v = float(tri * std::exp(-t * 6.0) * std::min(1.0, t * 400.0));
        break;
      }
      case Voice::Crash: {
        // A cymbal: bright noise, struck and ringing for a second and more.
        float w = noise.Next();
        low += 0.5f * (w - low);
        // Two decays in one: the strike is gone in a fraction of a second, while the ring is still
        // at 0.47 of its 0.6 after a tenth of a second.
        v = float((w - low) * (0.6 * std::exp(-t * 2.5) + 0.4 * std::exp(-t * 20.0)));
        break;
      }
      case Voice::Guitar: {
        // A power chord (root, fifth, octave) of detuned saws driven hard into a clipper, then
        // darkened: a palm-muted rhythm guitar, whose notes run into each other.
        phase += hz / rate;
        phase2 += hz * 1.4983 / rate;
        phase3 += hz * 2.003 / rate;
        // The saws run over 0..1 here, so their averages add up to 0.5 + 0.5 + 0.35 = 1.35; taking
        // that off centres the sum, and the clipper then bites equally on both sides.
        const double raw = (phase - std::floor(phase)) + (phase2 - std::floor(phase2)) +
                           0.7 * (phase3 - std::floor(phase3)) - 1.35;
        const double drive = std::tanh(6.0 * raw);
        low += 0.25f * (float(drive) - low);
        low2 += 0.25f * (low - low2);
        v = float(low2 * Adsr(t, e.length, 0.002, 0.05, 0.6, 0.02));
        break;
      }
    }
    v *= e.gain;
    out.Add(first + n, v, e.pan);
    if (echoBus) echoBus->Add(first + n, v, e.pan);
  }
}

// Drum hits of one bar, as (beat in bar, voice, gain).
struct Hit {
  double beat;
  Voice voice;
  float gain;
};

// `bar` counts from the start of the section and selects the variations. A pattern name not listed
// here gives a bar without drums, not an error.
std::vector<Hit> DrumBar(const std::string& pattern, int bar) {
  std::vector<Hit> hits;
  if (pattern == "pulse") {
    hits.push_back({0, Voice::Kick, 0.8f});
    if (bar % 2 == 1) hits.push_back({2, Voice::Kick, 0.6f});
    for (int i = 0; i < 4; ++i) hits.push_back({i + 0.5, Voice::Hat, 0.25f});
  } else if (pattern == "four") {
    for (int i = 0; i < 4; ++i) {
      hits.push_back({double(i), Voice::Kick, 0.95f});
      hits.push_back({i + 0.5, Voice::Hat, 0.35f});
    }
    hits.push_back({1, Voice::Snare, 0.6f});
    hits.push_back({3, Voice::Snare, 0.6f});
  } else if (pattern == "break") {
    hits.push_back({0, Voice::Kick, 0.95f});
    hits.push_back({1.5, Voice::Kick, 0.7f});
    hits.push_back({2.75, Voice::Kick, 0.6f});
    hits.push_back({1, Voice::Snare, 0.75f});
    hits.push_back({3, Voice::Snare, 0.75f});
    for (int i = 0; i < 8; ++i) hits.push_back({i * 0.5, Voice::Hat, i % 2 ? 0.2f : 0.32f});
  } else if (pattern == "drive") {
    hits.push_back({0, Voice::Kick, 1.0f});
    hits.push_back({2.5, Voice::Kick, 0.8f});
    hits.push_back({1, Voice::Snare, 0.8f});
    hits.push_back({3, Voice::Snare, 0.8f});
    // A snare fill leads out of every fourth bar.
    if (bar % 4 == 3) {
      hits.push_back({3.5, Voice::Snare, 0.5f});
      hits.push_back({3.75, Voice::Snare, 0.6f});
    }
    for (int i = 0; i < 16; ++i) hits.push_back({i * 0.25, Voice::Hat, i % 4 == 2 ? 0.3f : 0.16f});
  }
  return hits;
}

// Positions are kept in beats and turned into seconds as each event is stored. The events come out
// section by section and part by part, not in order of time. The score needs at least one section,
// for the closing chord.
std::vector<Event> Arrange(const Score& s) {
  std::vector<Event> events;
  const double beat = s.BeatSeconds();
  for (std::size_t si = 0; si < s.sections.size(); ++si) {
    const Section& sec = s.sections[si];
    const double start = s.SectionStartBeat(si);
    for (int bar = 0; bar < sec.bars; ++bar) {
      const double barBeat = start + bar * Score::BeatsPerBar;
      // The chords repeat for as long as the section lasts, so a section with bars needs at least
      // one chord.
      const int chord = sec.chords[std::size_t(bar) % sec.chords.size()];
      for (const Hit& h : DrumBar(sec.drums, bar))
        events.push_back({(barBeat + h.beat) * beat, 0.1, 0, h.voice, h.gain,
                          h.voice == Voice::Hat ? 0.3f : 0.0f});
      const int bassNote = s.Midi(chord) - 24;
      if (sec.bass == "roots") {
        for (int i = 0; i < 4; ++i)
          events.push_back({(barBeat + i) * beat, beat * 0.8, double(bassNote), Voice::Bass,
                            0.55f, 0.0f});
      } else if (sec.bass == "octaves") {
        for (int i = 0; i < 8; ++i)
          events.push_back({(barBeat + i * 0.5) * beat, beat * 0.4,
                            double(bassNote + (i % 2 ? 12 : 0)), Voice::Bass, 0.5f, 0.0f});
      } else if (sec.bass == "sync") {
        const double beats[] = {0, 0.75, 1.5, 2.5, 3.0, 3.5};
        for (double b : beats)
          events.push_back({(barBeat + b) * beat, beat * 0.45, double(bassNote), Voice::Bass,
                            0.55f, 0.0f});
      }
      if (sec.pad) {
        for (int k : {0, 2, 4})
          events.push_back({barBeat * beat, beat * 3.8, double(s.Midi(chord + k) - 12),
                            Voice::Pad, 0.16f, k == 0 ? 0.0f : (k == 2 ? -0.5f : 0.5f)});
      }
    }
    if (!sec.lead.empty()) {
      const Motif& m = s.motifs.at(sec.lead);
      const double sectionBeats = sec.bars * Score::BeatsPerBar;
      // The motif repeats until the section is full, so its length must be above zero or the loop
      // would not end. A 12-beat motif in 16 beats plays once and then only its notes before beat
      // 4; a note that starts in time keeps its full length, even across the section's end.
      for (double off = 0; off < sectionBeats; off += m.lengthBeats) {
        for (const MotifNote& n : m.notes) {
          double at = off + n.beat;
          if (at >= sectionBeats) continue;
          events.push_back({(start + at) * beat, n.beats * beat, double(s.Midi(n.degree) + 12),
                            Voice::Lead, 0.3f, 0.1f});
          events.push_back({(start + at) * beat, n.beats * beat, double(s.Midi(n.degree) + 24),
                            Voice::Pluck, 0.08f, -0.3f});
        }
      }
    }
  }
  // A closing chord on the song's last beat marks the end of the track.
  const Section& last = s.sections.back();
  int chord = last.chords.front();
  for (int k : {0, 2, 4, 7})
    events.push_back({s.LengthSeconds() - beat, beat, double(s.Midi(chord + k)), Voice::Pad,
                      0.2f, 0.0f});
  return events;
}

// Rounds off peaks with tanh, changing `mix` in place, then brings the loudest sample to a fixed
// level. Quiet mixes are raised as well, so the gains of notes matter relative to each other, not
// as final loudness.
Audio Finish(Mix& mix, double seconds) {
  Audio a;
  a.rate = mix.rate;
  std::size_t frames = std::min(mix.left.size(), std::size_t(seconds * mix.rate));
  // Above zero so that a silent mix does not divide by zero.
  float peak = 1e-6f;
  for (std::size_t i = 0; i < frames; ++i) {
    mix.left[i] = std::tanh(mix.left[i]);
    mix.right[i] = std::tanh(mix.right[i]);
    peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
  }
  const float gain = 0.89f / peak;  // about -1 dB below full scale
  const std::size_t fade = std::min<std::size_t>(frames, std::size_t(0.05 * mix.rate));
  a.samples.resize(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    // A linear fade over the last 50 ms, since trimming may cut through sounding notes. It starts
    // at exactly 1, so there is no step, and a sound shorter than 50 ms fades throughout.
    float f = i + fade >= frames ? float(frames - i) / float(fade) : 1.0f;
    a.samples[2 * i] = mix.left[i] * gain * f;
    a.samples[2 * i + 1] = mix.right[i] * gain * f;
  }
  return a;
}

}  // namespace

Audio RenderSong(const Score& score, int rate) {
  const double seconds = score.LengthSeconds();
  Mix mix(rate, seconds + 1.0);
  Mix echo(rate, seconds + 1.0);
  Noise noise(score.seed * 2654435761u);
  for (const Event& e : Arrange(score))
    RenderEvent(e, mix, e.voice == Voice::Lead || e.voice == Voice::Pluck ? &echo : nullptr,
                noise);
  // A ping-pong echo of the melody, three quarters of a beat late, crossing sides each time.
  const std::size_t delay = std::size_t(0.75 * score.BeatSeconds() * rate);
  // Runs forwards in place: the sample read `delay` earlier already holds its own echoes, which
  // makes the repeats go on, at 0.3, 0.135, 0.061 and so on of the melody. At 120 beats a minute
  // they are 0.375 s apart.
  for (std::size_t i = delay; i < mix.left.size(); ++i) {
    const float fromLeft = echo.left[i - delay], fromRight = echo.right[i - delay];
    echo.left[i] += 0.45f * fromRight;
    echo.right[i] += 0.45f * fromLeft;
    mix.left[i] += 0.3f * fromRight;
    mix.right[i] += 0.3f * fromLeft;
  }
  return Finish(mix, seconds);
}

namespace {

// A room's reverberation (four damped feedback combs into two all-passes, the combs a little
// longer on the right), mixed into `mix` at `wet`.
void AddRoom(Mix& mix, float wet) {
  const double combMs[4] = {29.7, 37.1, 41.1, 43.7};
  const double allMs[2] = {5.0, 1.7};
  for (int side = 0; side < 2; ++side) {
    std::vector<float>& x = side ? mix.right : mix.left;
    std::vector<float> sum(x.size(), 0.0f);
    for (double ms : combMs) {
      // The delays differ so that their echoes do not pile up at the same moments, and the extra
      // 1.3 ms makes the two sides differ, which widens the room.
      const std::size_t d = std::size_t((ms + side * 1.3) * mix.rate / 1000);
      std::vector<float> line(d, 0.0f);
      float damp = 0;
      for (std::size_t i = 0; i < x.size(); ++i) {
        // The line is a ring of `d` samples: this slot still holds what was written `d` samples
        // ago, and must be read before it is overwritten.
        const float out = line[i % d];
        // The low-pass sits inside the feedback, so treble dies away sooner than bass, as in a
        // real room; the factor 0.8 below 1 is what lets the loop die out.
        damp += 0.3f * (out - damp);
        line[i % d] = x[i] + 0.8f * damp;
        sum[i] += out;
      }
    }
    for (double ms : allMs) {
      // `d` must not be zero, as it divides the index below; the 1.7 ms line needs a rate of at
      // least 589.
      const std::size_t d = std::size_t(ms * mix.rate / 1000);
      std::vector<float> line(d, 0.0f);
      for (std::size_t i = 0; i < sum.size(); ++i) {
        const float delayed = line[i % d];
        // An all-pass: it smears the combs' separate echoes into a denser tail without favouring
        // any pitch.
        const float in = sum[i] + 0.6f * delayed;
        line[i % d] = in;
        sum[i] = delayed - 0.6f * in;
      }
    }
    // The quarter averages the four combs. The dry signal is changed only now, after the combs
    // have read it.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] += wet * 0.25f * sum[i];
  }
}

}  // namespace

Audio RenderNotes(const std::vector<SynthNote>& notes, double seconds, int rate, unsigned seed,
                  float room) {
  Mix mix(rate, seconds + 1.0);
  // The multiplier is odd, so different seeds stay different after the 32-bit wrap, and it spreads
  // neighbouring seeds far apart.
  Noise noise(seed * 2654435761u);
  for (const Event& e : notes) RenderEvent(e, mix, nullptr, noise);
  if (room > 0) AddRoom(mix, room);
  return Finish(mix, seconds);
}

std::vector<double> NoteStarts(const Score& score) {
  std::vector<double> starts;
  for (const Event& e : Arrange(score)) starts.push_back(e.start);
  std::sort(starts.begin(), starts.end());
  // Each start is compared with the last one kept, which needs the sorted order: 0, 0.0006 and
  // 0.0012 leave 0 and 0.0012.
  starts.erase(std::unique(starts.begin(), starts.end(),
                           [](double a, double b) { return b - a < 0.001; }),
               starts.end());
  return starts;
}

// The names must match the branches of RenderEffect, which raises an error for others.
const std::vector<std::string>& EffectNames() {
  static const std::vector<std::string> names = {"Get", "GetDiamond", "SpeedUp", "Land",
                                                 "Success"};
  return names;
}

// The noise seed is fixed, so an effect comes out the same each time. `seconds` cuts the sound
// where it is set: the second note of "Get" could ring until 0.62 s but is faded out at 0.35 s.
Audio RenderEffect(const std::string& name, int rate) {
  Noise noise(7);
  std::vector<Event> events;
  double seconds = 0.3;
  if (name == "Get") {
    events = {{0.0, 0.05, 84, Voice::Pluck, 0.7f, 0.0f}, {0.04, 0.08, 91, Voice::Pluck, 0.6f, 0.0f}};
    seconds = 0.35;
  } else if (name == "GetDiamond") {
    events = {{0.0, 0.06, 88, Voice::Pluck, 0.6f, -0.3f},
              {0.05, 0.06, 92, Voice::Pluck, 0.6f, 0.0f},
              {0.10, 0.2, 95, Voice::Pluck, 0.6f, 0.3f},
              {0.10, 0.2, 100, Voice::Pluck, 0.3f, 0.0f}};
    seconds = 0.6;
  } else if (name == "SpeedUp") {
    for (int i = 0; i < 8; ++i)
      events.push_back({i * 0.05, 0.06, 60.0 + i * 3, Voice::Lead, 0.35f, 0.0f});
    events.push_back({0.0, 0.1, 0, Voice::Snare, 0.5f, 0.0f});
    seconds = 0.7;
  } else if (name == "Land") {
    events = {{0.0, 0.1, 0, Voice::Kick, 1.0f, 0.0f}, {0.0, 0.1, 0, Voice::Snare, 0.5f, 0.0f}};
    seconds = 0.5;
  } else if (name == "Success") {
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
      events.push_back({i * 0.12, i == 3 ? 0.8 : 0.12, notes[i], Voice::Lead, 0.45f, 0.0f});
    // The chord enters together with the fourth and held note, at 3 * 0.12 = 0.36 s.
    for (double n : {60.0, 64.0, 67.0})
      events.push_back({0.36, 0.9, n, Voice::Pad, 0.3f, 0.0f});
    seconds = 1.8;
  } else {
    throw std::invalid_argument("no effect sound named " + name);
  }
  Mix mix(rate, seconds + 1.0);
  for (const Event& e : events) RenderEvent(e, mix, nullptr, noise);
  return Finish(mix, seconds);
}

// Hands the audio's fields to the encoder's function of the same name, told apart by its five
// arguments.
void WriteOgg(const Audio& audio, const std::filesystem::path& file, float quality) {
  WriteOgg(audio.samples, audio.channels, audio.rate, file, quality);
}

}  // namespace content
