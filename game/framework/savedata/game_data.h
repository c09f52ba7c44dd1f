// GameData: the saved current level, counted from 1 (the game cycles 1..3). With the debug
// switch on, every GameData made or loaded carries the debug level instead. During a practice
// run the level saved is the one the player had (keptLevel), not the one played.
#pragma once

#include <cstdint>  // Level
#include <memory>   // Ins
#include <optional> // the level kept through a practice run

#include "game/framework/savedata/base_data.h"  // base

class GameData : public Vantro::SaveData::BaseData {
public:
  GameData();
  explicit GameData(const engine::SerializationInfo& info);  // restore

  void GetData() override;
  void SaveData() override;
  // Level + 1, or 1 after 3.
  void AddLevel();

  static std::shared_ptr<GameData> Ins();
  static void set_Ins(std::shared_ptr<GameData> value);

  int32_t Level = 1;
  // While set, the level written in Level's place (a practice run plays a level without making
  // it the saved one: GameManager sets and clears it); never saved itself.
  std::optional<int32_t> keptLevel;

private:
  void ApplyDebugLevel();
};
