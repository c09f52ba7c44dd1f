// Audio start-up registrations: the audio clip asset kind (".ogg", then ".wav", so content
// names a clip by its path without extension: "Music/BGM/Level1", "Music/SFX/Get") and the
// AudioSource class that templates can put on nodes.
#pragma once

namespace engine {

class AssetKinds;
class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);
void RegisterAudioAssetKinds(AssetKinds& kinds);

}  // namespace engine
