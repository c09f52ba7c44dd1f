// Ogg Vorbis comment headers whose lengths run past the packet: refused with a reason before
// the decoder sees them (it would free comments it never filled and end the program), while
// a sound file's own comment header still loads.
#include <cstdint>  // lengths
#include <string>   // file bytes

#include <gtest/gtest.h>  // tests

#include "engine/audio/audio_clip.h"        // under test
#include "engine/core/errors.h"             // FormatError
#include "engine/support/sound_fixtures.h"  // Ogg bytes

namespace {

std::string Ogg() { return testing_support::OggBytes(testing_support::Tone(440, 8000, 800, 1, 0.5f), 1, 8000); }

void PutLength(std::string& bytes, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// The comment header of the encoder's file is [type "vorbis"][vendor length][vendor text]
// [count 0][framing]. These damaged forms keep the packet's size: a vendor length past the
// file; a count past the packet; or a vendor length 8 short, so that the text's last 8 bytes
// read as a count of one and that comment's length. The page checksums are set right again,
// so the damage gets past the page check to the comment check.
enum class Damage { VendorPastFile, CountPastPacket, CommentPastPacket };

std::string Damaged(Damage damage) {
  std::string bytes = Ogg();
  const std::size_t vendorAt = bytes.find("\x03vorbis") + 7;
  const uint32_t vendor = static_cast<unsigned char>(bytes[vendorAt]) | static_cast<unsigned char>(bytes[vendorAt + 1]) << 8;
  const std::size_t countAt = vendorAt + 4 + vendor;
  switch (damage) {
    case Damage::VendorPastFile: PutLength(bytes, vendorAt, 0xFFFFFFF0u); break;
    case Damage::CountPastPacket: PutLength(bytes, countAt, 0x20000000u); break;
    case Damage::CommentPastPacket:
      PutLength(bytes, vendorAt, vendor - 8);
      PutLength(bytes, countAt - 8, 1);
      PutLength(bytes, countAt - 4, 0xFFFFFFFFu);
      break;
  }
  testing_support::FixOggChecksums(bytes);
  return bytes;
}

TEST(OggComments, LengthsPastThePacketAreRefusedAndRealHeadersLoad) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;  // none: loads
  };
  const Case cases[] = {
      {"the encoder's own header", Ogg(), nullptr},
      {"a vendor text longer than the file", Damaged(Damage::VendorPastFile), "claims a longer vendor text"},
      {"more comments than bytes", Damaged(Damage::CountPastPacket), "claims more comments"},
      {"a comment longer than the packet", Damaged(Damage::CommentPastPacket), "claims a longer comment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.message) {
      EXPECT_GT(engine::AudioClip::FromOgg("tone", c.bytes)->Frames(), 0);
      continue;
    }
    try {
      engine::AudioClip::FromOgg("damaged", c.bytes);
      ADD_FAILURE() << "loaded";
    } catch (const engine::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
