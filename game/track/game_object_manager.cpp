/*
 * Builds levels from their road and cube tables, and keeps the built ones so they can be replayed,
 * hidden or left and returned to. A build reads and checks the rows, instantiates one template per
 * row under a new root, binds each object to its row by index, and only then files the level in
 * `_levelDic`. The tables, `RoadList` and `CubeList` describe one level at a time, so switching
 * levels means swapping all four together. Failures are thrown as ContentError; a failed build or
 * replay puts those four back before passing the error on.
 */
#include "game/track/game_object_manager.h"

#include <cmath>   // durations that are no number
#include <cstdio>  // number text
#include <string>  // node names, messages

#include "engine/app/runtime.h"                    // scene and resources
#include "engine/resources/resource_store.h"       // templates
#include "engine/scene/node.h"                     // level roots
#include "game/data/cube_data.h"                   // cube rows
#include "game/data/current_level.h"               // the level's file names
#include "game/data/game_data_manager.h"           // tables
#include "game/data/road_data.h"                   // road rows
#include "game/data/road_game_object_data.h"       // piece kinds
#include "game/framework/savedata/game_data.h"     // current level
#include "game/track/cube_base.h"                  // cubes
#include "game/track/road_base.h"                  // pieces
#include "game/track/road_setting.h"               // cube kinds, colour themes

namespace {
int32_t CurrentLevel() { return GameData::Ins()->Level; }

// %g drops trailing zeros and copes with non-finite values, so a message reads 0.5, not 0.500000,
// or nan.
std::string Number(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
  return buf;
}

// The piece kind a road row names.
std::shared_ptr<RoadGameObjectInfo> KindOf(const RoadInfo& row) {
  auto kind = GameDataManager::ins()->Get<RoadGameObjectData>()->GetInfo(row.type);
  if (!kind)
    throw ContentError(row.origin.Where() + ": piece kind \"" + row.type + "\" is not in RoadGameObjectData.csv");
  return kind;
}

// The template of the cube type a cube row names.
const engine::Template& CubeTemplateOf(const CubeInfo& row) {
  // The first entry with the row's type decides: if it holds no template the search stops there
  // and the row is refused, even if a later entry repeats the type.
  for (const CubeMes& m : RoadSetting::ins()->cubeMes)
    if (m.type == row.type) {
      if (m.cubeGameObject) return *m.cubeGameObject;
      break;
    }
  throw ContentError(row.origin.Where() + ": cube type \"" + row.type + "\" has no template in Setting/RoadSetting");
}

void CheckRoadRow(const RoadInfo& row, std::size_t themes) {
  // Called for its throw alone; the kind is looked up again when the piece is created.
  KindOf(row);
  // The negated comparison also refuses NaN, which fails every comparison; isfinite then refuses
  // infinity.
  if (!(row.lasttime > 0.0f) || !std::isfinite(row.lasttime))
    throw ContentError(row.origin.Where() + ": lasttime " + Number(row.lasttime) +
                       " is not a duration greater than 0 ms");
  // With 3 themes, 0 to 2 pass, while -1 and 3 are refused.
  if (row.color < 0 || static_cast<std::size_t>(row.color) >= themes)
    throw ContentError(row.origin.Where() + ": colour theme " + std::to_string(row.color) +
                       " is not in Setting/RoadSetting (" + std::to_string(themes) + " themes)");
}
}  // namespace

// Null past the end of the list. `RoadList` itself must already be set, as it is dereferenced
// unchecked.
RoadBase* GameObjectManager::Road(std::size_t i) const {
  return i < RoadList->size() ? (*RoadList)[i].Get() : nullptr;
}

CubeBase* GameObjectManager::Cube(std::size_t i) const {
  return i < CubeList->size() ? (*CubeList)[i].Get() : nullptr;
}

// Takes the rows as well as the object lists, because ReadRows overwrites the tables before
// anything else can fail.
GameObjectManager::Standing GameObjectManager::Keep() const {
  auto& tables = *GameDataManager::ins();
  return {tables.Get<RoadData>()->roadList, tables.Get<CubeData>()->CubeList, RoadList, CubeList};
}

void GameObjectManager::PutBack(const Standing& s) {
  auto& tables = *GameDataManager::ins();
  tables.Get<RoadData>()->roadList = s.roads;
  tables.Get<CubeData>()->CubeList = s.cubes;
  RoadList = s.roadList;
  CubeList = s.cubeList;
}

// Replaces the rows in the shared tables first and checks them afterwards, so a throw leaves the
// new rows in place. Callers therefore take Keep() beforehand and PutBack() on failure.
void GameObjectManager::ReadRows() {
  auto& tables = *GameDataManager::ins();
  auto roads = tables.Get<RoadData>();
  auto cubes = tables.Get<CubeData>();
  roads->ReadJsonByCSV();
  cubes->ReadJsonByCSV();
  if (roads->roadList.empty())
    throw ContentError(CurrentLevelRow()->roadName + ".csv: the road table of level " +
                       std::to_string(CurrentLevel()) + " has no pieces");
  const std::size_t themes = RoadSetting::ins()->roadMat.size();
  for (const auto& row : roads->roadList) CheckRoadRow(*row, themes);
  for (const auto& row : cubes->CubeList) CubeTemplateOf(*row);
}

SceneInfo& GameObjectManager::Building() {
  if (!building_) throw ContentError("level " + std::to_string(CurrentLevel()) + " is not being built");
  return *building_;
}

// Builds the current level from its files. Nothing enters `_levelDic` until CreateInit has
// finished, so an earlier build of the same level survives a failure at any step before that.
void GameObjectManager::Init() {
  const Standing before = Keep();
  try {
    ReadRows();
    CreateScene();
    CreateNormalRoad();
    CreateCube();
    CreateInit();
  } catch (...) {
    // Half a level is no level: its root goes, and everything stands as before.
    if (building_) {
      // The root is reached through `building_`, so it is destroyed before that is reset. A throw
      // from ReadRows comes before there is a root, and then only the tables and lists need
      // restoring.
      if (engine::Node* root = building_->scene.Get()) engine::Runtime::Current().GetScene().Destroy(root);
      building_.reset();
    }
    PutBack(before);
    throw;
  }
}

// The parent is looked up before the root is created, so a scene without it gains no stray node.
// From here until CreateInit files it, the unfinished level lives in `building_`.
void GameObjectManager::CreateScene() {
  engine::Scene& scene = engine::Runtime::Current().GetScene();
  engine::Node* environment = scene.FindNode("Environment");
  if (!environment) throw ContentError("the scene has no node \"Environment\" to build the level under");
  SceneInfo info;
  engine::Node* root = scene.CreateNode(std::to_string(CurrentLevel()));
  root->SetParent(environment, true);
  info.scene = engine::Ref<engine::Node>(root);
  building_ = std::move(info);
}

// Each row adds exactly one piece or throws, so piece i belongs to row i. CreateInit, SceneInit
// and ReturnToLevel rely on this when they bind by index.
void GameObjectManager::CreateNormalRoad() {
  engine::ResourceStore& store = engine::Runtime::Current().Resources();
  SceneInfo& level = Building();
  for (const auto& row : GameDataManager::ins()->Get<RoadData>()->roadList) {
    const std::string path = "Prefabs/Road/" + KindOf(*row)->gameobjectname;
    auto piece = store.LoadTemplate(path);
    if (!piece) throw ContentError(row->origin.Where() + ": no template " + path);
    engine::Node* copy = store.Instantiate(*piece, level.scene.Get());
    RoadBase* road = copy ? copy->GetBehaviour<RoadBase>() : nullptr;
    if (!road) throw ContentError(path + ": its root carries no track piece");
    level.roadList->push_back(engine::Ref<RoadBase>(road));
  }
}

void GameObjectManager::CreateCube() {
  engine::ResourceStore& store = engine::Runtime::Current().Resources();
  SceneInfo& level = Building();
  for (const auto& row : GameDataManager::ins()->Get<CubeData>()->CubeList) {
    engine::Node* copy = store.Instantiate(CubeTemplateOf(*row), level.scene.Get());
    CubeBase* cube = copy ? copy->GetBehaviour<CubeBase>() : nullptr;
    if (!cube) throw ContentError("the template of cube type \"" + row->type + "\" carries no cube");
    level.cubeList->push_back(engine::Ref<CubeBase>(cube));
  }
}

void GameObjectManager::CreateInit() {
  SceneInfo& level = Building();
  // Road(i) and Cube(i) read these members, so they must point at the new level before the loops
  // below.
  RoadList = level.roadList;
  CubeList = level.cubeList;
  for (std::size_t i = 0; i < RoadList->size(); ++i) {
    RoadBase* road = Road(i);
    road->SetData(static_cast<int32_t>(i));
    road->Init();
  }
  // Cubes come after all the pieces because a cube places itself along the piece it lies on, which
  // has to be bound and set up by then.
  for (std::size_t i = 0; i < CubeList->size(); ++i) {
    CubeBase* cube = Cube(i);
    cube->SetData(static_cast<int32_t>(i));
    cube->Init();
  }
  // Needs the pieces set up, since it copies the positions of the first and last ones.
  CreateEnds();
  // All of it stands: the level is built (in place of a forgotten track of the same level).
  auto& tables = *GameDataManager::ins();
  // The rows are kept with the level so that ReturnToLevel can restore them without reading the
  // files.
  level.roadRows = tables.Get<RoadData>()->roadList;
  level.cubeRows = tables.Get<CubeData>()->CubeList;
  const int32_t n = CurrentLevel();
  // Marking the level first makes DropIfForgotten remove any earlier build with this number, root
  // included. This must come before the new level is filed under the same key, or the new one
  // would be destroyed.
  forgotten_.insert(n);
  DropIfForgotten(n);
  _levelDic[n] = std::move(level);
  building_.reset();
}

void GameObjectManager::CreateEnds() {
  SceneInfo& level = Building();
  if (level.roadList->empty()) return;
  engine::ResourceStore& store = engine::Runtime::Current().Resources();
  // Copies a template to a node's position and rotation. If the node or the copy is null, that
  // piece of scenery is left out and the build goes on.
  auto place = [&](const char* path, const engine::Node* at) {
    engine::Node* copy = at ? store.Instantiate(path, level.scene.Get()) : nullptr;
    if (!copy) return;
    // In the level's root, not the piece: a stretched piece would stretch it too.
    copy->SetPosition(at->Position());
    copy->SetRotation(at->Rotation());
  };
  const RoadBase* first = level.roadList->front().Get();
  const RoadBase* last = level.roadList->back().Get();
  place("Prefabs/Scenery/RunUp", first ? first->GetNode() : nullptr);
  place("Prefabs/Scenery/FinishGate", last ? last->GetNode() : nullptr);
  place("Prefabs/Scenery/RunOut", last ? last->RoadEnd : nullptr);
}

// A level that is not the current one is destroyed at once. The current one is only marked, so its
// objects stay until it is next built, when CreateInit drops them.
void GameObjectManager::ForgetLevel(int32_t level) {
  if (!IsBuilt(level)) return;
  forgotten_.insert(level);
  if (level != CurrentLevel()) DropIfForgotten(level);
}

bool GameObjectManager::DropIfForgotten(int32_t level) {
  // The mark is cleared even when no such level is built; true means a level was really removed.
  if (!forgotten_.erase(level)) return false;
  auto it = _levelDic.find(level);
  if (it == _levelDic.end()) return false;
  if (engine::Node* root = it->second.scene.Get()) engine::Runtime::Current().GetScene().Destroy(root);
  _levelDic.erase(it);
  return true;
}

// Replays the built level with freshly read rows, keeping its objects and binding them again.
// Extra rows are accepted but get no object: a level built with 40 pieces takes a table of 41 rows
// and refuses one of 39.
void GameObjectManager::SceneInit() {
  const int32_t n = CurrentLevel();
  // Replaying a level whose tables were replaced builds it from them.
  if (forgotten_.count(n)) return Init();
  auto it = _levelDic.find(n);
  if (it == _levelDic.end()) throw ContentError("level " + std::to_string(n) + " has not been built");
  SceneInfo& level = it->second;
  const Standing before = Keep();
  try {
    ReadRows();
    auto& tables = *GameDataManager::ins();
    const auto& roads = tables.Get<RoadData>()->roadList;
    const auto& cubes = tables.Get<CubeData>()->CubeList;
    // A table read again must still cover every piece and cube the level was built with.
    if (roads.size() < level.roadList->size())
      throw ContentError(CurrentLevelRow()->roadName + ".csv: " + std::to_string(roads.size()) + " pieces, fewer than the " +
                         std::to_string(level.roadList->size()) + " level " + std::to_string(n) + " was built with");
    if (cubes.size() < level.cubeList->size())
      throw ContentError(CurrentLevelRow()->songName + ".csv: " + std::to_string(cubes.size()) +
                         " cubes, fewer than the " + std::to_string(level.cubeList->size()) + " level " +
                         std::to_string(n) + " was built with");
    RoadList = level.roadList;
    CubeList = level.cubeList;
    for (std::size_t i = 0; i < RoadList->size(); ++i) Road(i)->SetData(static_cast<int32_t>(i));
    for (std::size_t i = 0; i < CubeList->size(); ++i) Cube(i)->SetData(static_cast<int32_t>(i));
    level.roadRows = roads;
    level.cubeRows = cubes;
  } catch (...) {
    PutBack(before);
    throw;
  }
}

// Unlike SceneInit, reads no files: the rows remembered at the last build or replay go back into
// the tables. Tables and lists are restored before the loops because SetData is given only an
// index.
void GameObjectManager::ReturnToLevel(int32_t level) {
  auto it = _levelDic.find(level);
  if (it == _levelDic.end()) throw ContentError("level " + std::to_string(level) + " has not been built");
  SceneInfo& info = it->second;
  if (engine::Node* root = info.scene.Get()) root->SetShown(true);
  auto& tables = *GameDataManager::ins();
  tables.Get<RoadData>()->roadList = info.roadRows;
  tables.Get<CubeData>()->CubeList = info.cubeRows;
  RoadList = info.roadList;
  CubeList = info.cubeList;
  for (std::size_t i = 0; i < RoadList->size(); ++i) Road(i)->SetData(static_cast<int32_t>(i));
  for (std::size_t i = 0; i < CubeList->size(); ++i) Cube(i)->SetData(static_cast<int32_t>(i));
}

// Goes by the saved current level, so call it before that number changes. A level that is not
// built is ignored.
void GameObjectManager::CurrentSceneHide() {
  auto it = _levelDic.find(CurrentLevel());
  if (it != _levelDic.end() && it->second.scene) it->second.scene->SetShown(false);
}

// Init and SceneInit work on the saved current level, so `level` must already be that one.
void GameObjectManager::EnterLevel(int32_t level) {
  auto it = _levelDic.find(level);
  if (it == _levelDic.end() || forgotten_.count(level)) {
    Init();
    return;
  }
  SceneInit();
  // SceneInit does not change visibility, so a root hidden by CurrentSceneHide has to be shown
  // here.
  if (engine::Node* root = _levelDic.at(level).scene.Get()) root->SetShown(true);
}
