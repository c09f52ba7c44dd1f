// PlayerData: a coin count and a car index, loaded and saved like the other records.
#pragma once

#include <cstdint>  // fields
#include <memory>   // Ins

#include "game/framework/savedata/base_data.h"  // base

class PlayerData : public Vantro::SaveData::BaseData {
public:
  PlayerData() = default;
  explicit PlayerData(const engine::SerializationInfo& info);  // restore

  void GetData() override;
  void SaveData() override;

  static std::shared_ptr<PlayerData> Ins();
  static void set_Ins(std::shared_ptr<PlayerData> value);

  int32_t Coin = 0;
  int32_t CarIndex = 1;
};
