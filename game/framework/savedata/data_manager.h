// DataManager: the save registry. Finds every save record class (a registered class with
// BaseData among its ancestors), keeps one handle per class in registration order, loads every
// record at start and saves them all when asked.
#pragma once

#include <memory>   // handles
#include <string>   // keys
#include <utility>  // pairs
#include <vector>   // ordered map

#include "game/framework/savedata/base_data.h"        // records
#include "game/framework/singleton/mono_singleton.h"  // single instance

namespace Vantro::SaveData {

class DataManager : public Vantro::Singleton::MonoSingleton<DataManager> {
public:
  void DataInit();
  void AddDataDic();
  void SaveAll();
  void SaveData(const std::string& dataType);
  void ClearAllData() {}

  // Simple class name -> handle, in insertion order.
  std::vector<std::pair<std::string, std::shared_ptr<BaseData>>> DataDic;
};

}  // namespace Vantro::SaveData
