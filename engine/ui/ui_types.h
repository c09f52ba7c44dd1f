// Interface module registration: the widget classes in the type registry (so templates can
// place them and name their fields) and the font and sprite asset kinds.
#pragma once

namespace engine {

class AssetKinds;
class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);
// Fonts from ".ttf" files, sprites from ".png" files.
void RegisterUiAssetKinds(AssetKinds& kinds);

}  // namespace engine
