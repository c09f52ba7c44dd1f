// Asset kinds: the content that is neither a template nor a setting asset — curves, animation
// clips and controllers, audio clips, materials, meshes, sprites, fonts. Each engine module that
// owns such a kind registers one loader for its C++ class, with the file extensions it reads;
// the resource store finds the file of a path, reads its bytes, calls the loader and keeps the
// result per path and class. A content field holding std::shared_ptr<T> (or T*) of a kind's
// class loads {"asset": path} through that kind, so registering a kind is all a module does
// for content to refer to its assets.
//
// Does: hold the kinds by class (one process-wide table, filled once at start-up by
// RegisterEngineAssetKinds, before the first load); answer which kind loads a class.
// Does not: read files, cache or log — ResourceStore::LoadAsset does that. A loader reports a
// fault by raising an engine::Error (FormatError for bad content); the store turns it into its
// one "RES: [path] <file>: <message>" line and answers none.
#pragma once

#include <filesystem>  // the file a path resolved to
#include <functional>  // loaders
#include <memory>      // loaded assets
#include <string>      // kind names, extensions
#include <string_view> // file bytes
#include <typeindex>   // kinds by class
#include <unordered_map>
#include <vector>      // extensions

#include "engine/core/object.h"  // assets are Objects

namespace engine {

class ResourceStore;

// What a loader gets: the resource path, the file it resolved to and its whole bytes, and the
// store, for assets that refer to other assets (a material naming a texture).
struct AssetSource {
  const std::string& path;
  const std::filesystem::path& file;
  std::string_view bytes;
  ResourceStore& store;
};

using AssetLoadFn = std::function<std::shared_ptr<Object>(const AssetSource& source)>;

struct AssetKind {
  std::string name;                     // for error lines: "material", "audio clip", ...
  std::type_index type = typeid(void);  // the C++ class the loader makes (or a base of it)
  std::vector<std::string> extensions;  // tried in order: ".json", ".ogg", ...
  AssetLoadFn load;
};

class AssetKinds {
public:
  static AssetKinds& Main();

  // Registers (or replaces) the kind for T.
  template <class T>
  void Register(std::string name, std::vector<std::string> extensions, AssetLoadFn load) {
    Add(AssetKind{std::move(name), typeid(T), std::move(extensions), std::move(load)});
  }
  void Add(AssetKind kind);
  const AssetKind* Find(std::type_index type) const;

private:
  std::unordered_map<std::type_index, AssetKind> kinds_;
};

}  // namespace engine
