/*
 * Makes at most one attempt to open a device per call and otherwise falls through to the headless
 * mixer, so the returned pointer is not null.
 */
#include "engine/audio/open_mixer.h"

#include <string>  // the reason

#include "engine/audio/headless_mixer.h"        // the twin
#include "engine/audio/openal/openal_mixer.h"   // the device
#include "engine/core/log.h"                    // the fallback line

namespace engine {

std::shared_ptr<Mixer> OpenMixer(AudioOutput output, const std::string& deviceName) {
  if (output == AudioOutput::Device) {
    std::string reason;
    // An empty name is passed as null, which OpenAL takes as the default device; when Open returns
    // null it has already filled reason for the log line.
    if (auto device = OpenAlMixer::Open(&reason, deviceName.empty() ? nullptr : deviceName.c_str())) return device;
    Log::Info("AUDIO: " + reason + "; sound runs headless (no output, same timing)");
  }
  return std::make_shared<HeadlessMixer>();
}

}  // namespace engine
