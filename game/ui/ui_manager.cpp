/*
 * Copies the screen templates under this node, records each copy by name, then wires and hides
 * them all. Lookup walks the pairs in insertion order, and Add keeps names unique.
 */
#include "game/ui/ui_manager.h"

#include "engine/core/errors.h"  // a name held twice
#include "game/ui/ui_base.h"     // screens

engine::Node* UIManager::Find(const std::string& key) const {
  for (const auto& [name, node] : uiDic)
    if (name == key) return node.Get();
  return nullptr;
}

void UIManager::Add(const std::string& key, engine::Node* copy) {
  // Checked before the insert, so a duplicate name leaves uiDic unchanged.
  for (const auto& entry : uiDic)
    if (entry.first == key) throw engine::DuplicateKeyError("UIManager already holds a screen named " + key);
  uiDic.emplace_back(key, engine::Ref<engine::Node>(copy));
}

void UIManager::ReloadUI() {
  engine::ResourceStore& store = engine::Runtime::Current().Resources();
  for (const auto& screen : store.LoadAllTemplates<UIBase>("Prefabs/UI")) {
    engine::Node* copy = store.Instantiate(*screen, GetNode());
    if (copy) Add(screen->Root().name, copy);
  }
  // Runs after the loop so that every screen is registered before the first Init, which may look
  // up others.
  UIInit();
}

void UIManager::UIInit() {
  for (const auto& entry : uiDic) {
    engine::Node* copy = entry.second.Get();
    UIBase* screen = copy ? copy->GetBehaviour<UIBase>() : nullptr;
    if (!screen) continue;
    screen->Init();
    screen->Hide();
  }
}
