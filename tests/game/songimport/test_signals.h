// Synthesised recordings for the song analysis and import tests: drum patterns with known beats,
// tones at known times, noise. Deterministic: the same call always gives the same samples.
#pragma once

#include <algorithm>  // envelopes
#include <cmath>      // oscillators
#include <cstdint>    // noise state
#include <string>     // pattern names
#include <vector>     // samples

namespace test_signals {

struct Noise {
  uint32_t state = 12345;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 23) - 1.0f;
  }
};

inline constexpr double kPi = 3.14159265358979323846;

// A bass drum: a sine falling from 120 to 50 Hz, dying away over a fifth of a second.
inline void Kick(std::vector<float>& out, int rate, double at, float gain) {
  const std::size_t start = std::size_t(at * rate);
  double phase = 0;
  for (std::size_t i = 0; i < std::size_t(0.5 * rate) && start + i < out.size(); ++i) {
    const double t = double(i) / rate;
    phase += 2 * kPi * (50 + 70 * std::exp(-t * 30)) / rate;
    out[start + i] += gain * float(std::sin(phase) * std::exp(-t * 12));
  }
}

// A snare (broad noise, short) or a hi-hat (high noise, very short).
inline void Hiss(std::vector<float>& out, int rate, double at, float gain, double decay, bool high,
                 Noise& noise) {
  const std::size_t start = std::size_t(at * rate);
  float last = 0;
  for (std::size_t i = 0; i < std::size_t(6 / decay * rate) && start + i < out.size(); ++i) {
    const float n = noise.Next();
    const float v = high ? n - last : n;  // a difference of noise keeps only its top
    last = n;
    out[start + i] += gain * v * float(std::exp(-double(i) / rate * decay));
  }
}

// A plucked tone: a quick attack, then an exponential decay over `length` seconds.
inline void Tone(std::vector<float>& out, int rate, double at, double hz, float gain,
                 double length = 0.4) {
  const std::size_t start = std::size_t(at * rate);
  for (std::size_t i = 0; i < std::size_t(length * rate) && start + i < out.size(); ++i) {
    const double t = double(i) / rate;
    const double attack = std::min(1.0, t / 0.003) * (1.0 - t / length);  // no click at the end
    out[start + i] += gain * float(attack * std::exp(-t * 6 / length) * std::sin(2 * kPi * hz * t));
  }
}

// A held note of a sawtooth wave: a 5 ms attack, the same level for `length` seconds, a 20 ms
// release.
inline void HeldSaw(std::vector<float>& out, int rate, double at, double hz, float gain,
                    double length) {
  const std::size_t start = std::size_t(at * rate);
  for (std::size_t i = 0; i < std::size_t((length + 0.02) * rate) && start + i < out.size(); ++i) {
    const double t = double(i) / rate;
    const double envelope = std::min(1.0, t / 0.005) * (t > length ? std::max(0.0, 1.0 - (t - length) / 0.02) : 1.0);
    const double phase = hz * t;
    out[start + i] += gain * float(envelope * (2.0 * (phase - std::floor(phase)) - 1.0));
  }
}

// A drum pattern with its beats at 0, 60/bpm, ...:
//   "quarters"   a bass drum on every beat
//   "rock"       bass drum on beats 1 and 3, snare on 2 and 4, hi-hats on the eighths
//   "sixteenths" the rock beat with hi-hats on the sixteenths
//   "clicks"     the same short click on every beat
//   "pushes"     the bass drum on every "and" (a riff pushing ahead of the beat), the snare on
//                2 and 4, hi-hats on the beats
struct Pattern {
  std::vector<float> samples;
  std::vector<double> beats;
};

inline Pattern DrumPattern(const std::string& style, double bpm, double seconds, int rate = 22050,
                           float gain = 1.0f) {
  Pattern p;
  p.samples.assign(std::size_t(seconds * rate), 0.0f);
  Noise noise;
  const double beat = 60.0 / bpm;
  for (int k = 0; k * beat < seconds - 0.05; ++k) {
    const double t = k * beat;
    p.beats.push_back(t);
    if (style == "quarters") {
      Kick(p.samples, rate, t, 0.8f * gain);
    } else if (style == "clicks") {
      Hiss(p.samples, rate, t, 0.6f * gain, 300, true, noise);
    } else if (style == "pushes") {
      Kick(p.samples, rate, t + beat / 2, 0.8f * gain);
      if (k % 2 == 1) Hiss(p.samples, rate, t, 0.5f * gain, 30, false, noise);
      Hiss(p.samples, rate, t, 0.15f * gain, 120, true, noise);
    } else {
      if (k % 2 == 0) Kick(p.samples, rate, t, 0.8f * gain);
      else Hiss(p.samples, rate, t, 0.5f * gain, 30, false, noise);
      const int hats = style == "sixteenths" ? 4 : 2;
      for (int h = 0; h < hats; ++h)
        Hiss(p.samples, rate, t + h * beat / hats, 0.15f * gain, 120, true, noise);
    }
  }
  return p;
}

inline std::vector<float> WhiteNoise(double seconds, int rate, float gain) {
  std::vector<float> out(std::size_t(seconds * rate));
  Noise noise;
  for (float& s : out) s = gain * noise.Next();
  return out;
}

}  // namespace test_signals
