/*
 * Tells the type registry which AudioSource members can be reached by name, and the asset table
 * how to turn sound files into clips.
 */
#include "engine/audio/audio_setup.h"

#include <string>  // clip names

#include "engine/audio/audio_clip.h"       // the asset
#include "engine/audio/audio_source.h"     // the behaviour
#include "engine/reflect/class_builder.h"  // registration
#include "engine/resources/asset_kinds.h"  // the loader table

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
  RegisterClass<AudioSource>(registry, "AudioSource", "engine")
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("IsPlaying", &AudioSource::IsPlaying)
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume);
}

void RegisterAudioAssetKinds(AssetKinds& kinds) {
  kinds.Register<AudioClip>("audio clip", {".ogg", ".wav"}, [](const AssetSource& s) -> std::shared_ptr<Object> {
    // Whatever is not ".wav" is decoded as Ogg Vorbis, so a further extension in the list above
    // needs its own branch here. The path becomes the clip's name.
    if (s.file.extension() == ".wav") return AudioClip::FromWav(s.path, s.bytes);
    return AudioClip::FromOgg(s.path, s.bytes);
  });
}

}  // namespace engine
