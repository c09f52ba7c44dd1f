// OpenMixer: the one place that picks the sound backend when the engine starts.
//
// Does: for AudioOutput::Device, open an OpenAL Soft device; when none opens, write one
// log line and hand out the headless twin instead, so the game always starts and its sounds
// keep the same timing. For AudioOutput::Headless, the twin without trying a device (tests).
// Does not: switch backends later or retry a device.
#pragma once

#include <memory>  // the mixer
#include <string>  // device names

#include "engine/audio/mixer.h"  // the contract

namespace engine {

enum class AudioOutput { Headless, Device };

// deviceName: the device to open (OpenAL's name for it); empty: the default device.
std::shared_ptr<Mixer> OpenMixer(AudioOutput output, const std::string& deviceName = "");

}  // namespace engine
