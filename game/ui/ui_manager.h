// UIManager: makes one live copy of every screen template under "Prefabs/UI" below its own
// node (the interface canvas), keeps the copies by name and hands a screen out by its class.
#pragma once

#include <string>   // screen names
#include <utility>  // name/copy pairs
#include <vector>   // insertion order

#include "engine/app/runtime.h"                       // resources
#include "engine/core/log.h"                          // "model is none"
#include "engine/core/object.h"                       // Ref to copies
#include "engine/resources/resource_store.h"          // screen templates
#include "engine/scene/node.h"                        // copies
#include "game/framework/singleton/class_name.h"      // screen keys
#include "game/framework/singleton/mono_singleton.h"  // single instance

class UIManager : public Vantro::Singleton::MonoSingleton<UIManager> {
public:
  // Live screen copies by name, in insertion order; never emptied.
  std::vector<std::pair<std::string, engine::Ref<engine::Node>>> uiDic;

  void ReloadUI();
  void UIInit();

  template <class T>
  T* GetUI() {
    const std::string key = Vantro::Singleton::SimpleClassName<T>();
    if (engine::Node* copy = Find(key)) return copy->GetBehaviour<T>();
    engine::ResourceStore& store = engine::Runtime::Current().Resources();
    auto screen = store.LoadTemplate("Prefabs/UI/" + key);
    if (!screen) {
      engine::Log::Info("model is none");
      return nullptr;
    }
    engine::Node* copy = store.Instantiate(*screen, GetNode());
    if (!copy) return nullptr;
    Add(key, copy);
    return copy->GetBehaviour<T>();
  }

private:
  engine::Node* Find(const std::string& key) const;
  // Adds a copy under its name; a name already held raises DuplicateKeyError.
  void Add(const std::string& key, engine::Node* copy);
};
