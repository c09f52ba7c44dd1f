// ModelData: a counter, loaded and saved like the other records.
#pragma once

#include <cstdint>  // Count
#include <memory>   // Ins

#include "game/framework/savedata/base_data.h"  // base

namespace Vantro::SaveData {

class ModelData : public BaseData {
public:
  ModelData() = default;
  explicit ModelData(const engine::SerializationInfo& info);  // restore

  void GetData() override;
  void SaveData() override;

  // The current record (a class-level field in the original design; an accessor pair here so
  // its first value comes from the save-side holder on first use, like the other records).
  static std::shared_ptr<ModelData> Ins();
  static void set_Ins(std::shared_ptr<ModelData> value);

  int32_t Count = 0;
};

}  // namespace Vantro::SaveData
