/*
 * Keeps a table of save record handles and forwards load and save calls through it. AddDataDic has
 * to fill the table first, normally through DataInit; until then SaveAll and SaveData save
 * nothing.
 */
#include "game/framework/savedata/data_manager.h"

#include "engine/core/errors.h"            // DuplicateKeyError
#include "engine/reflect/type_registry.h"  // the classes walked

namespace Vantro::SaveData {

void DataManager::DataInit() {
  AddDataDic();
  // For the game's records a handle only supplies its class: GetData replaces that class's current
  // record and leaves the handle's own fields alone.
  for (auto& [name, handle] : DataDic) handle->GetData();
}

void DataManager::AddDataDic() {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Main();
  for (const engine::ClassEntry* type : registry.All()) {
    if (!type->HasAncestorNamed("BaseData")) continue;
    auto handle = std::dynamic_pointer_cast<BaseData>(registry.Create(*type));
    if (!handle) continue;
    const BaseData& record = *handle;
    const std::string& name = registry.Require(typeid(record)).name;
    // Running AddDataDic again on a filled table throws here.
    for (auto& entry : DataDic)
      if (entry.first == name) throw engine::DuplicateKeyError("save record already registered: " + name);
    DataDic.emplace_back(name, handle);
  }
}

void DataManager::SaveAll() {
  for (auto& [name, handle] : DataDic) handle->SaveData();
}

void DataManager::SaveData(const std::string& dataType) {
  for (auto& [name, handle] : DataDic)
    if (name == dataType) handle->SaveData();
}

}  // namespace Vantro::SaveData
