// The song import's decoders of each format (song_decode.h picks one by the file's first
// bytes). Each reads its header, checks the rate and what it can of the length and the file's
// size before decoding, then decodes a block at a time into a MonoSink. Faults raise
// SongImportError; a library's own error is turned into one ("damaged or cut short").
// None raises through a library's callback: a callback records the fault and stops the
// library, and the fault is raised once the library has returned.
#pragma once

#include <cstdint>  // sizes

#include "game/songimport/desktop/song_decode.h"  // DecodedSong, limits, the source

namespace songimport {

DecodedSong DecodeWavSong(SongSource& source, const DecodeLimits& limits);
DecodedSong DecodeFlacSong(SongSource& source, const DecodeLimits& limits);
DecodedSong DecodeMp3Song(SongSource& source, const DecodeLimits& limits);
DecodedSong DecodeOggSong(SongSource& source, const DecodeLimits& limits);

// Raises SongImportError when the source is larger than `most` bytes, the most a song of
// the limit's length could take in the format.
void CheckFileSize(const SongSource& source, std::uint64_t most, const char* format, const DecodeLimits& limits);

}  // namespace songimport
