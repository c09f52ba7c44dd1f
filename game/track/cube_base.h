// CubeBase: a cube or obstacle on the track. Binds to its row of the cube table, finds the
// piece it lies along (the last piece that starts strictly before its time) and, once at
// build, places itself where the runner will be at its time, lifted 0.02 and shifted sideways
// by its lateral position. NormalCube and SpineCube are the template kinds; they add nothing.
#pragma once

#include <cstdint>  // row index
#include <memory>   // the row

#include "game/data/table_records.h"          // the row
#include "game/framework/event/game_base.h"   // base

class RoadBase;

class CubeBase : public GameBase {
public:
  RoadBase* OwnerRoad = nullptr;
  std::shared_ptr<::CubeInfo> CubeInfo;  // the row (the field is named like its type)

  virtual void SetData(int32_t index);
  virtual void Init();
  RoadBase* GetRoad(const ::CubeInfo& row) const;
  void SetPos();
};

class NormalCube : public CubeBase {};
class SpineCube : public CubeBase {};
