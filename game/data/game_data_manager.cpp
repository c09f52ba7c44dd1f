/*
 * Builds the set of level tables in two passes, first making them and then initialising them, so
 * that a table's Init can already look up another with Find.
 */
#include "game/data/game_data_manager.h"

#include "engine/reflect/type_registry.h"  // the classes to walk

void GameDataManager::Init() {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Main();
  for (const engine::ClassEntry* cls : registry.All()) {
    if (!cls->HasAncestorNamed("DataBase")) continue;
    auto table = std::dynamic_pointer_cast<DataBase>(registry.Create(*cls));
    if (!table) continue;
    // The key comes from the class of the object actually made, with the walked entry's name as a
    // fallback. If dataList already has the key, the new object is dropped.
    const engine::ClassEntry* made = registry.ClassOf(*table);
    const std::string& key = made ? made->name : cls->name;
    bool known = false;
    for (const auto& entry : dataList) known = known || entry.first == key;
    if (!known) dataList.emplace_back(key, std::move(table));
  }
  for (const auto& entry : dataList) entry.second->Init();
}

std::shared_ptr<DataBase> GameDataManager::Find(const std::string& name) const {
  for (const auto& entry : dataList)
    if (entry.first == name) return entry.second;
  throw engine::KeyNotFoundError("no level table \"" + name + "\" (GameDataManager.Init has not made it)");
}
