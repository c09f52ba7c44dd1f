// Clip check: reads a clip through one reader, twice (with a rewind between), and stops the
// fuzz run when the frames handed out are not the clip's frame count or differ the second time.
#pragma once

#include "engine/audio/audio_clip.h"  // the clip read

namespace fuzz {

void ReadThrough(const engine::AudioClip& clip);

}  // namespace fuzz
