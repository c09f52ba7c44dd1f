// Ogg comment check: refuses an Ogg Vorbis file whose comment header (the stream's second
// packet: vendor text and user comments) claims more bytes than the packet holds, before the
// decoder sees it. stb_vorbis trusts those lengths: it sets aside room for every claimed
// comment, and when one cannot be had it frees the comments it never filled, which ends the
// program ("free(): invalid pointer"). Found by the fuzz target fuzz_ogg.
//
// Does: put the second packet together from the Ogg pages and walk its lengths; raise
// FormatError when a length or the comment count runs past the packet.
// Does not: check page checksums, other packets, or files the decoder refuses anyway (no
// second packet, not a Vorbis comment header): those are left to the decoder.
#pragma once

#include <string_view>  // the file

namespace engine {

void CheckOggComments(std::string_view bytes);

}  // namespace engine
