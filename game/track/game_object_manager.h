// GameObjectManager: the world builder. Builds each level's track once, on its first visit —
// a root node named by the level number under "Environment", one piece per road row and one
// cube per cube row under it — and keeps it; later visits show the root and rebind the pieces
// and cubes to freshly read rows. Holds the current level's lists and the flight curve handed
// from piece to piece.
//
// A level whose tables were replaced while the game runs (a song imported again) is forgotten:
// its built track goes at once, or, for the current level, where it is entered or replayed
// next (a run may be on it now); that visit builds it from the new tables.
//
// Faults the tables can hold (a piece kind or cube type that nothing names, a missing template,
// a table shorter than the built level) raise ContentError naming the table, the row and
// what is missing, instead of building a broken track.
#pragma once

#include <cstdint>  // level numbers
#include <map>      // built levels
#include <memory>   // lists, curve
#include <set>      // levels to build again

#include "game/flow/content_error.h"                     // build faults
#include "game/framework/singleton/mono_singleton.h"     // single instance
#include "game/track/scene_info.h"                       // built levels

namespace engine {
class AnimCurve;
}

class GameObjectManager : public Vantro::Singleton::MonoSingleton<GameObjectManager> {
public:
  std::shared_ptr<engine::AnimCurve> Curve() const { return curve_; }
  void set_Curve(std::shared_ptr<engine::AnimCurve> curve) { curve_ = std::move(curve); }

  std::shared_ptr<RoadListType> RoadList = std::make_shared<RoadListType>();
  std::shared_ptr<CubeListType> CubeList = std::make_shared<CubeListType>();

  void Init();
  void SceneInit();
  void CurrentSceneHide();
  void EnterLevel(int32_t level);

  void CreateScene();
  void CreateNormalRoad();
  void CreateCube();
  void CreateInit();

  // Whether a level's world has been built since the program started.
  bool IsBuilt(int32_t level) const { return _levelDic.count(level) > 0; }
  // The level's tables changed: its track is built again on its next visit (see above).
  void ForgetLevel(int32_t level);
  // The piece at index i of the current list (none past the end or once destroyed).
  RoadBase* Road(std::size_t i) const;
  CubeBase* Cube(std::size_t i) const;

private:
  SceneInfo& Current();
  // Destroys a forgotten level's track when it is the one being entered; true when it did.
  bool DropIfForgotten(int32_t level);

  std::shared_ptr<engine::AnimCurve> curve_;
  std::map<int32_t, SceneInfo> _levelDic;
  std::set<int32_t> forgotten_;  // built levels to build again on their next visit
};
