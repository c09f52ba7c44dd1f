// Animation start-up registrations: the asset kinds "curve", "animation clip" and "animation
// controller" (each <path>.json, formats in anim_files.h) and the AnimController class that
// templates can put on nodes, with its `controller` field.
#pragma once

namespace engine {

class AssetKinds;
class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& registry);
void RegisterAnimAssetKinds(AssetKinds& kinds);

}  // namespace engine
