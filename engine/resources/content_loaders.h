// Content loaders: how a reader of field values reaches the assets a value refers to.
//
// Does: name the three ways a reference loads — a setting asset, an asset of a registered
// kind (asset_kinds.h) by class, a template — each answering null after logging. The resource
// store fills them with its own loads, so references share its caches.
// Does not: load anything itself.
#pragma once

#include <functional>  // loaders
#include <memory>      // loaded assets
#include <string>      // resource paths
#include <typeindex>   // asset kinds by class

#include "engine/core/object.h"         // settings and assets
#include "engine/resources/template.h"  // templates referred to

namespace engine {

struct ContentLoaders {
  std::function<std::shared_ptr<Object>(const std::string& path)> setting;
  std::function<std::shared_ptr<Object>(const std::string& path, std::type_index type)> asset;
  std::function<std::shared_ptr<const Template>(const std::string& path)> templ;
};

}  // namespace engine
