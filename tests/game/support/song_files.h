// Song files and samples made by the song import's tests: a synthesised song with known beats
// and the bytes of the file formats the import reads, written with their own encoders.
#pragma once

#include <cstdint>     // Ogg page fields
#include <functional>  // page changes
#include <string>      // file bytes
#include <vector>      // samples

#include "engine/app/app_info.h"  // the game's folders

namespace testing_support {

// A song with a steady beat: a low drum hit on every beat from `firstBeat` s, a hat between the
// beats and a melody note every second beat, at `bpm` for `seconds`, one channel.
std::vector<float> BeatSong(double bpm, double seconds, int rate, double firstBeat = 0.5);

// Interleaved samples (-1..1) as a 16-bit WAV file, an Ogg Vorbis file or a FLAC file.
std::string WavBytes(const std::vector<float>& samples, int channels, int rate);
std::string OggBytes(const std::vector<float>& samples, int channels, int rate);
std::string FlacBytes(const std::vector<float>& samples, int channels, int rate);
// An MP3 file of `frames` silent MPEG-1 layer III frames (44100 Hz, stereo, 128 kbit/s).
std::string SilentMp3(int frames);

// One Ogg page holding `body` (at most 255 * 255 bytes) with its checksum; flags 2 begins a
// stream, 4 ends it.
std::string OggPage(std::uint8_t flags, std::uint64_t granule, std::uint32_t serial, std::uint32_t sequence,
                    const std::string& body);
// An Ogg file with `change` applied to each of its pages (the page's bytes, its index), the
// checksums made right again.
std::string ChangeOggPages(const std::string& file, const std::function<void(std::string& page, int index)>& change);

// The game's folders from the source tree, with the player's data in `data`.
engine::AppPaths GamePaths(const std::filesystem::path& data);

// A fresh empty folder under the temporary folder, removed when this goes.
class ScratchFolder {
public:
  explicit ScratchFolder(const std::string& what);
  ~ScratchFolder();
  const std::filesystem::path& Path() const { return path_; }

private:
  std::filesystem::path path_;
};

}  // namespace testing_support
