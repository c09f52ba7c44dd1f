// Sound fixtures made at test time instead of committed files: signals, WAV bytes in any of
// the formats the decoder reads, and Ogg Vorbis bytes encoded with libvorbisenc.
#pragma once

#include <cstdint>     // samples
#include <filesystem>  // the wave driver's output
#include <string>   // file bytes
#include <vector>   // signals

namespace testing_support {

// Noise in -amplitude..amplitude, the same for the same seed; loud from its first sample, so
// where it starts in a recording is plain.
std::vector<float> Noise(std::size_t count, float amplitude, std::uint32_t seed);
// A sine of `hz` at `rate`, `frames` long, on `channels` channels (interleaved).
std::vector<float> Tone(double hz, int rate, std::size_t frames, int channels, float amplitude);
std::vector<std::int16_t> ToInt16(const std::vector<float>& samples);

enum class WavSamples { U8, S16, S24, S32, F32 };
// A RIFF WAVE file of the samples (interleaved); `extensible` writes WAVE_FORMAT_EXTENSIBLE.
std::string WavBytes(const std::vector<float>& samples, int channels, int rate, WavSamples kind,
                     bool extensible = false);
// An Ogg Vorbis file of the samples (interleaved), at a middling quality.
std::string OggBytes(const std::vector<float>& samples, int channels, int rate);

// Sets every page checksum of an Ogg file right again after a test changed bytes in it, so
// the change reaches the checks behind the page check.
void FixOggChecksums(std::string& ogg);

// Points OpenAL Soft at its "wave" driver (a config file named in ALSOFT_CONF) and answers
// the file it writes. OpenAL Soft reads its config once per process, at the first device
// call, so every test that opens a device calls this first; the file is per process, and a
// test reads it after closing its device.
std::filesystem::path WaveOutputFile();

}  // namespace testing_support
