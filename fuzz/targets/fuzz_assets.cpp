// fuzz_assets: any bytes as a file of one of the engine's asset kinds, loaded by path through
// the resource store as content loads it: materials, textures, meshes (glTF binary and text,
// primitive descriptions), glTF models, fonts, sprites, audio clips, animation curves, clips
// and controllers. The first byte picks the kind and
// file extension, the rest is the file. A load gives the asset or logs one "RES: [path] ..."
// line and answers none; it never raises and never crashes.
#include <cstdint>     // input bytes
#include <cstdlib>     // abort on a broken promise
#include <filesystem>  // the asset root
#include <iterator>    // size of the kind table
#include <string>      // log lines
#include <typeindex>   // classes of the kinds

#include "engine/anim/anim_controller_asset.h"  // animation controllers
#include "engine/anim/clip.h"                   // animation clips
#include "engine/anim/curve.h"                  // curves
#include "engine/app/engine_setup.h"            // the engine's asset kinds
#include "engine/audio/audio_clip.h"            // audio clips
#include "engine/render/gltf_model.h"           // models
#include "engine/core/log.h"                  // error lines checked and kept off the console
#include "engine/render/material.h"           // materials
#include "engine/render/mesh.h"               // meshes
#include "engine/render/texture.h"            // textures
#include "engine/resources/asset_kinds.h"     // the loader table
#include "engine/resources/resource_store.h"  // under test
#include "engine/ui/font.h"                   // fonts
#include "engine/ui/sprite.h"                 // sprites
#include "support/scratch_folder.h"           // the asset root

namespace {

struct Kind {
  std::type_index type;
  const char* extension;
};
const Kind kKinds[] = {
    {typeid(engine::Material), ".json"}, {typeid(engine::Texture), ".png"}, {typeid(engine::Mesh), ".glb"},
    {typeid(engine::Mesh), ".gltf"},     {typeid(engine::Mesh), ".json"},   {typeid(engine::Font), ".ttf"},
    {typeid(engine::Sprite), ".png"},    {typeid(engine::AudioClip), ".ogg"}, {typeid(engine::AudioClip), ".wav"},
    {typeid(engine::Model), ".glb"},     {typeid(engine::Model), ".gltf"},  {typeid(engine::AnimCurve), ".json"},
    {typeid(engine::AnimClip), ".json"}, {typeid(engine::AnimControllerAsset), ".json"},
};

std::filesystem::path Root() { return fuzz::ScratchFolder() / "assets"; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::RegisterEngineAssetKinds(engine::AssetKinds::Main());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Kind& kind = kKinds[data[0] % std::size(kKinds)];
  std::error_code ec;
  std::filesystem::remove_all(Root(), ec);  // one file only: the kind's other extensions are tried first
  fuzz::WriteBytes(Root() / (std::string("Fuzz") + kind.extension), data + 1, size - 1);

  engine::LogCapture log;
  engine::ResourceStore store(Root());
  if (!store.LoadAssetObject("Fuzz", kind.type)) {
    for (const auto& line : log.Errors())
      if (line.rfind("RES: [Fuzz] ", 0) == 0) return 0;
    std::abort();  // a failed load that did not say why
  }
  return 0;
}
