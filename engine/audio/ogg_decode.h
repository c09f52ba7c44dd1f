// Ogg Vorbis decoding through stb_vorbis (the Debian libstb build): whole files to samples,
// and readers that decode a kept file piece by piece for clips too long to hold decoded.
//
// Does: check every page's length and checksum first (damaged files are refused before
// stb_vorbis sees them); tell a file's channels, rate and length; decode all of it; open a
// reader over bytes that stay alive as long as the reader (bytes InspectOgg has passed).
// Faults raise FormatError naming the page, or with stb_vorbis's error code.
// Readers seek to any frame exactly (stb_vorbis's seek; else decoding up to the frame).
// Does not: write Ogg files.
#pragma once

#include <cstdint>      // frame counts
#include <memory>       // readers, shared bytes
#include <string>       // kept bytes
#include <string_view>  // file bytes

#include "engine/audio/audio_clip.h"  // ClipReader
#include "engine/audio/pcm.h"         // decoded samples

namespace engine {

struct OggFacts {
  int channels = 0;
  int sampleRate = 0;
  std::int64_t frames = 0;
};

OggFacts InspectOgg(std::string_view bytes);
// The Ogg page checksum of a whole page (CRC-32, polynomial 0x04C11DB7, not reflected,
// starting at 0, with the page's checksum field taken as zero).
std::uint32_t OggPageCrc(std::string_view page);
Pcm DecodeOgg(std::string_view bytes);
std::unique_ptr<ClipReader> OpenOggReader(std::shared_ptr<const std::string> bytes);

}  // namespace engine
