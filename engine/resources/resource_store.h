// ResourceStore: the game's content by resource path ("Prefabs/Road/Straight",
// "Setting/DebugSetting") under one asset root — templates, setting assets and text assets.
//
// Does: read and check template files once and keep their descriptions; build copies of them
// in the scene; load setting assets once per path and hand out the same instance; read text
// assets; load assets of the registered kinds; list the templates of a folder whose root
// carries a given behaviour class. Field values of every content kind refer to other assets
// through this store. Every fault (unsafe path, missing file, malformed JSON, schema fault)
// logs one "RES: [path] ..." error line, with line, column, JSON pointer and field path where
// they apply, and answers none; nothing is half built and nothing silently defaults.
// Does not: watch files, unload by itself (ForgetAsset lets a replaced file be read again), or
// work off the main thread. Formats: docs/content-format.md.
#pragma once

#include <filesystem>     // asset root
#include <memory>         // shared templates and settings
#include <optional>       // text that may be missing
#include <string>         // resource paths
#include <typeindex>      // classes asked for by the templates below
#include <unordered_map>  // caches
#include <unordered_set>  // files being loaded, against reference cycles
#include <utility>        // first roots with their prefixes
#include <vector>         // template lists

#include "engine/core/object.h"              // setting instances
#include "engine/reflect/type_registry.h"    // class entries
#include "engine/resources/content_loaders.h"  // loaders for field values
#include "engine/resources/template.h"        // template descriptions

namespace engine {

class Node;
class Scene;

class ResourceStore {
public:
  // Copies without a parent are built in `scene`; without one, they need a parent.
  explicit ResourceStore(std::filesystem::path root, Scene* scene = nullptr);
  ResourceStore(const ResourceStore&) = delete;  // its loaders refer to this store
  ResourceStore& operator=(const ResourceStore&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  void SetScene(Scene* scene) { scene_ = scene; }

  // True when some file of the path exists (<path>.json, .txt, .csv, or the exact name).
  bool Exists(const std::string& path) const;
  // A text asset: the exact name when it has an extension, else <path>.txt, .csv or .json.
  std::optional<std::string> LoadText(const std::string& path) const;

  // The description of the template at <root>/<path>.json, read once; null after logging.
  std::shared_ptr<const Template> LoadTemplate(const std::string& path);
  // A new copy under `parent` (in the store's scene when null); null after logging.
  // Without a parent and without a scene it raises InvalidOperationError.
  Node* Instantiate(const Template& t, Node* parent = nullptr);
  Node* Instantiate(const std::string& path, Node* parent = nullptr);

  // Every template directly in `folder` ("" is the root), by file name, whose root node
  // carries a behaviour of class T or derived. Files that fail to load are logged and skipped.
  template <class T>
  std::vector<std::shared_ptr<const Template>> LoadAllTemplates(const std::string& folder) {
    return LoadAllTemplatesOf(folder, typeid(T));
  }
  std::vector<std::shared_ptr<const Template>> LoadAllTemplates(const std::string& folder, const ClassEntry& cls);

  // The setting asset at <root>/<path>.json, made once; null after logging when it cannot be
  // loaded or is not of class T (or derived).
  template <class T>
  std::shared_ptr<T> LoadSetting(const std::string& path) {
    auto obj = LoadSettingObject(path);
    if (!obj) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(obj);
    if (!typed) ReportSettingClass(path, *obj, typeid(T));
    return typed;
  }
  std::shared_ptr<Object> LoadSettingObject(const std::string& path);

  // An asset of a registered kind (asset_kinds.h) at <root>/<path><ext>, for the first of the
  // kind's extensions whose file exists, trying the first roots its path belongs to, the main
  // root and then each added asset root;
  // made once per path and class. Null after logging when no kind loads T, no file exists or
  // the loader fails.
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& path) {
    return std::static_pointer_cast<T>(LoadAssetObject(path, typeid(T)));
  }
  std::shared_ptr<Object> LoadAssetObject(const std::string& path, std::type_index type);
  // Drops the assets made from `path` (of every class), so the next load reads the file again:
  // a song replaced while the game runs. Holders of the old asset keep it.
  void ForgetAsset(const std::string& path);

  // A further folder searched for assets after the main root (the build's generated assets:
  // songs and sounds rendered from their scores). Templates and settings live in the main root.
  void AddAssetRoot(std::filesystem::path root);
  // A folder searched before the main root for assets whose path starts with `prefix` (the
  // player's own songs in the persistent data folder, "Music/"), so they can be added without
  // touching the shipped assets. Other paths never look there.
  void AddFirstAssetRoot(std::filesystem::path root, std::string prefix);

  // Assets on their way (the browser build fetches the songs after the first frame): a path
  // expected stays pending until it arrives, so the game can wait for it instead of loading a
  // file that is not there yet. Once arrived it loads like any other asset.
  void ExpectAsset(const std::string& path) { pending_.insert(path); }
  void AssetArrived(const std::string& path) { pending_.erase(path); }
  bool AssetPending(const std::string& path) const { return pending_.count(path) > 0; }

private:
  std::vector<std::filesystem::path> AssetRoots(const std::string& path) const;
  std::vector<std::shared_ptr<const Template>> LoadAllTemplatesOf(const std::string& folder, std::type_index type);
  void ReportSettingClass(const std::string& path, const Object& obj, std::type_index wanted) const;
  std::string FileText(const std::string& path) const;  // the absolute <path>.json, for error lines

  std::filesystem::path root_;
  std::vector<std::filesystem::path> extraRoots_;
  std::vector<std::pair<std::filesystem::path, std::string>> firstRoots_;  // root, path prefix
  Scene* scene_ = nullptr;
  std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;
  std::unordered_map<std::string, std::shared_ptr<Object>> settings_;
  std::unordered_set<std::string> loading_;  // templates and settings being read, against reference cycles
  ContentLoaders loaders_;                   // how field values reach other assets: through this store
  std::unordered_map<std::string, std::shared_ptr<Object>> assets_;  // by class name + '\n' + path
  std::unordered_set<std::string> pending_;  // assets on their way
};

}  // namespace engine
