// RoadBase: a track piece. Binds to its rows of the road and piece-kind tables, chains itself
// to the end of the piece before it, and while the runner is on it moves the runner from its
// start to its end over the row's duration. The kinds (straight, flight, arc, dip, ramp)
// derive from it and override Init, Enter, Move and Exit.
#pragma once

#include <cstdint>  // index
#include <memory>   // rows

#include <glm/vec3.hpp>  // the runner's pose at entry

#include "game/data/table_records.h"          // rows
#include "game/framework/event/game_base.h"   // base

namespace engine {
class Node;
}
class CharacterBase;
class GameObjectManager;

class RoadBase : public GameBase {
public:
  engine::Node* RoadStart = nullptr;  // set by the template
  engine::Node* RoadEnd = nullptr;    // set by the template; a descendant, so it follows stretching

  std::shared_ptr<RoadInfo> Data() const { return data_; }
  void set_Data(std::shared_ptr<RoadInfo> data) { data_ = std::move(data); }
  std::shared_ptr<RoadGameObjectInfo> Info() const { return info_; }
  void set_Info(std::shared_ptr<RoadGameObjectInfo> info) { info_ = std::move(info); }

  int32_t Index = 0;
  float AddTime = 0.0f;       // seconds the runner has spent on the piece
  glm::vec3 PlayerEuler{0};   // the model's world Euler angles at entry
  engine::Node* speedup = nullptr;

  void SetData(int32_t index);
  virtual void Init();
  virtual void Enter();
  virtual void Move(float dt) { (void)dt; }
  virtual void Exit();

  // Duration of the piece in seconds (the row's lasttime).
  float Duration() const;
  // Progress along the piece, AddTime over the duration (not clamped).
  float Progress() const;

protected:
  // The row's length factor; text that is not a number greater than 0 raises ContentError
  // naming the row.
  float LengthFactor() const;
  // Stretches the piece along its forward axis by the length factor.
  void StretchByLength();
  static GameObjectManager* gameObjectManager();
  static CharacterBase* Player();

private:
  std::shared_ptr<RoadInfo> data_;
  std::shared_ptr<RoadGameObjectInfo> info_;
};
