#include "engine/audio/ogg_comment_check.h"

#include <algorithm>  // min
#include <cstdint>   // lengths
#include <optional>  // a packet that is not there
#include <string>    // the packet's bytes

#include "engine/core/errors.h"  // FormatError

namespace engine {
namespace {

constexpr std::size_t kPageHeader = 27;  // "OggS" .. the segment count

// The bytes of the stream's second packet, as far as the file holds them: packets are the
// page bodies' segments run together, each ending at a segment shorter than 255 bytes.
// None when the pages end (or stop being pages) before the second packet starts.
std::optional<std::string> SecondPacket(std::string_view bytes) {
  int packet = 0;
  std::string second;
  std::size_t at = 0;
  while (at + kPageHeader <= bytes.size() && bytes.substr(at, 4) == "OggS") {
    const std::size_t segments = static_cast<unsigned char>(bytes[at + 26]);
    std::size_t body = at + kPageHeader + segments;
    if (body > bytes.size()) break;
    for (std::size_t s = 0; s < segments; ++s) {
      const std::size_t lace = static_cast<unsigned char>(bytes[at + kPageHeader + s]);
      const std::size_t held = std::min(lace, bytes.size() - body);
      if (packet == 1) second.append(bytes.substr(body, held));
      body += held;
      if (lace < 255) {
        if (packet == 1) return second;
        ++packet;
      }
    }
    at = body;
  }
  if (packet == 1) return second;  // cut short: what there is
  return std::nullopt;
}

// Reads the packet's little-endian 32-bit lengths and skips what they count.
class Walk {
public:
  explicit Walk(const std::string& packet) : packet_(packet) {}
  bool Length(uint32_t& out) {
    if (packet_.size() - at_ < 4) return false;
    out = 0;
    for (int i = 3; i >= 0; --i) out = (out << 8) | static_cast<unsigned char>(packet_[at_ + static_cast<std::size_t>(i)]);
    at_ += 4;
    return true;
  }
  bool Skip(uint64_t n) {
    if (n > packet_.size() - at_) return false;
    at_ += static_cast<std::size_t>(n);
    return true;
  }
  std::size_t Left() const { return packet_.size() - at_; }

private:
  const std::string& packet_;
  std::size_t at_ = 0;
};

[[noreturn]] void Refuse(const char* what) {
  throw FormatError(std::string("Ogg Vorbis: the comment header claims ") + what + " than it holds");
}

}  // namespace

void CheckOggComments(std::string_view bytes) {
  const auto packet = SecondPacket(bytes);
  if (!packet || packet->compare(0, 7, "\x03vorbis") != 0) return;  // the decoder refuses it
  Walk walk(*packet);
  walk.Skip(7);
  uint32_t length = 0;
  if (!walk.Length(length) || !walk.Skip(length)) Refuse("a longer vendor text");
  uint32_t count = 0;
  if (!walk.Length(count) || uint64_t{count} * 4 > walk.Left()) Refuse("more comments");
  for (uint32_t i = 0; i < count; ++i)
    if (!walk.Length(length) || !walk.Skip(length)) Refuse("a longer comment");
}

}  // namespace engine
