// GameObjectManager: the world builder. Builds each level's track once, on its first visit —
// a root node named by the level number under "Environment", one piece per road row and one
// cube per cube row under it, and the track's ends (the run-up, the finish gate, the run-out)
// — and keeps it; later visits show the root and rebind the pieces
// and cubes to freshly read rows. Holds the current level's lists and the flight curve handed
// from piece to piece.
//
// Row checks, at every read of a level's tables (a build or a rebinding): every piece names a
// kind of the piece-kind table and a colour theme of the track settings and lasts more than
// 0 ms, every cube names a cube type of the track settings, the road table is not empty, and
// a rebinding still covers every piece and cube the level was built with. A fault (these, a
// row that does not convert, a missing table or template, a length factor that is not a
// number greater than 0) raises its error naming the file and line, and leaves everything as
// it was: the tables keep the rows they had, the current lists stay, and a level whose build
// failed is not built (its half-made root goes). A level counts as built only once all of it
// was made and placed.
//
// A level whose tables were replaced while the game runs (a song imported again) is forgotten:
// its built track goes at once, or, for the current level, where it is entered or replayed
// next (a run may be on it now); that visit builds it from the new tables, and the old track
// goes only once the new one stands.
#pragma once

#include <cstdint>   // level numbers
#include <map>       // built levels
#include <memory>    // lists, curve
#include <optional>  // the level being built
#include <set>       // levels to build again

#include "game/flow/shared/content_error.h"              // build faults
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

  // Builds the current level from its tables (its first visit, or its tables were replaced).
  void Init();
  // Rebinds the current, built level to its tables read again.
  void SceneInit();
  void CurrentSceneHide();
  // Shows and rebinds a built level, or builds it; `level` is the current level. On a fault
  // the level's root stays hidden.
  void EnterLevel(int32_t level);
  // The way back after entering or replaying a level failed: shows the built `level` again
  // and binds it to the rows it was last bound to, reading no table. Raises ContentError when
  // the level was never built.
  void ReturnToLevel(int32_t level);

  // The steps of Init, in order, on the level being built (made by CreateScene, registered as
  // built by CreateInit once all of it is placed).
  void CreateScene();
  void CreateNormalRoad();
  void CreateCube();
  void CreateInit();
  // With the pieces in place: the run-up behind the first piece, the finish gate over the last
  // piece's start, where a run is won, and the run-out after its end (Prefabs/Scenery/; looks
  // only, so a template that does not load is logged by the store and the level stands
  // without it).
  void CreateEnds();

  // Whether a level's world has been built since the program started.
  bool IsBuilt(int32_t level) const { return _levelDic.count(level) > 0; }
  // The level's tables changed: its track is built again on its next visit (see above).
  void ForgetLevel(int32_t level);
  // The piece at index i of the current list (none past the end or once destroyed).
  RoadBase* Road(std::size_t i) const;
  CubeBase* Cube(std::size_t i) const;

private:
  // The rows of the current level's tables and the current lists, as they stood.
  struct Standing {
    std::vector<std::shared_ptr<RoadInfo>> roads;
    std::vector<std::shared_ptr<CubeInfo>> cubes;
    std::shared_ptr<RoadListType> roadList;
    std::shared_ptr<CubeListType> cubeList;
  };
  Standing Keep() const;
  void PutBack(const Standing& s);
  // Reads the current level's road and cube tables and checks their rows (see above).
  void ReadRows();
  SceneInfo& Building();
  // Destroys a forgotten level's track; true when it did.
  bool DropIfForgotten(int32_t level);

  std::shared_ptr<engine::AnimCurve> curve_;
  std::map<int32_t, SceneInfo> _levelDic;
  std::optional<SceneInfo> building_;  // the level Init is making, until all of it stands
  std::set<int32_t> forgotten_;  // built levels to build again on their next visit
};
