/*
 * Builds a level's track from its tables and keeps it for replays. Each built level has an entry
 * keyed by its number, holding its root node and its lists of pieces and cubes; RoadList and
 * CubeList are the lists of the level last set up. EnterLevel either builds a level through Init
 * or shows the built one and rebinds it through SceneInit. A level marked by ForgetLevel is torn
 * down before its next start, so that it is built again from the tables.
 */
#include "game/track/game_object_manager.h"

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
#include "game/track/road_setting.h"               // cube kinds

namespace {
int32_t CurrentLevel() { return GameData::Ins()->Level; }
}  // namespace

// The entry of the current level, which CreateScene must have added first; otherwise this throws.
SceneInfo& GameObjectManager::Current() {
  auto it = _levelDic.find(CurrentLevel());
  if (it == _levelDic.end())
    throw ContentError("level " + std::to_string(CurrentLevel()) + " has not been built");
  return it->second;
}

RoadBase* GameObjectManager::Road(std::size_t i) const {
  return i < RoadList->size() ? (*RoadList)[i].Get() : nullptr;
}

CubeBase* GameObjectManager::Cube(std::size_t i) const {
  return i < CubeList->size() ? (*CubeList)[i].Get() : nullptr;
}

// The order matters: the tables supply the rows, CreateScene adds the entry that the next steps
// fill, and CreateInit needs both lists complete.
void GameObjectManager::Init() {
  auto& tables = *GameDataManager::ins();
  tables.Get<RoadData>()->ReadJsonByCSV();
  tables.Get<CubeData>()->ReadJsonByCSV();
  CreateScene();
  CreateNormalRoad();
  CreateCube();
  CreateInit();
}

void GameObjectManager::CreateScene() {
  engine::Scene& scene = engine::Runtime::Current().GetScene();
  engine::Node* environment = scene.FindNode("Environment");
  if (!environment) throw ContentError("the scene has no node \"Environment\" to build the level under");
  SceneInfo info;
  engine::Node* root = scene.CreateNode(std::to_string(CurrentLevel()));
  root->SetParent(environment, true);
  info.scene = engine::Ref<engine::Node>(root);
  // The create steps and the later replays find the level under this key.
  _levelDic[CurrentLevel()] = std::move(info);
}

void GameObjectManager::CreateNormalRoad() {
  auto& tables = *GameDataManager::ins();
  auto kinds = tables.Get<RoadGameObjectData>();
  engine::ResourceStore& store = engine::Runtime::Current().Resources();
  SceneInfo& level = Current();
  const auto& rows = tables.Get<RoadData>()->roadList;
  if (rows.empty())
    throw ContentError(CurrentLevelRow()->roadName + ".csv: the road table of level " +
                       std::to_string(CurrentLevel()) + " has no pieces");
  for (const auto& row : rows) {
    auto kind = kinds->GetInfo(row->type);
    if (!kind)
      throw ContentError(row->origin.Where() + ": piece kind \"" + row->type +
                            "\" is not in RoadGameObjectData.csv");
    const std::string path = "Prefabs/Road/" + kind->gameobjectname;
    auto piece = store.LoadTemplate(path);
    if (!piece) throw ContentError(row->origin.Where() + ": no template " + path);
    // Copies go under the level's root, the node that CurrentSceneHide hides and DropIfForgotten
    // destroys.
    engine::Node* copy = store.Instantiate(*piece, level.scene.Get());
    RoadBase* road = copy ? copy->GetBehaviour<RoadBase>() : nullptr;
    if (!road) throw ContentError(path + ": its root carries no track piece");
    // Each row adds exactly one piece or throws, so piece i always matches row i, which SetData(i)
    // depends on.
    level.roadList->push_back(engine::Ref<RoadBase>(road));
  }
}

void GameObjectManager::CreateCube() {
  auto& tables = *GameDataManager::ins();
  auto setting = RoadSetting::ins();
  engine::ResourceStore& store = engine::Runtime::Current().Resources();
  SceneInfo& level = Current();
  for (const auto& row : tables.Get<CubeData>()->CubeList) {
    const CubeMes* mes = nullptr;
    // If a type is listed twice, the first entry wins.
    for (const CubeMes& m : setting->cubeMes)
      if (m.type == row->type) {
        mes = &m;
        break;
      }
    if (!mes || !mes->cubeGameObject)
      throw ContentError(row->origin.Where() + ": cube type \"" + row->type +
                            "\" has no template in Setting/RoadSetting");
    engine::Node* copy = store.Instantiate(*mes->cubeGameObject, level.scene.Get());
    CubeBase* cube = copy ? copy->GetBehaviour<CubeBase>() : nullptr;
    if (!cube) throw ContentError("the template of cube type \"" + row->type + "\" carries no cube");
    level.cubeList->push_back(engine::Ref<CubeBase>(cube));
  }
}

void GameObjectManager::CreateInit() {
  SceneInfo& level = Current();
  // Road and Cube read these two lists, so they have to be switched to this level before the
  // loops.
  RoadList = level.roadList;
  CubeList = level.cubeList;
  // All pieces are set up before the first cube, because a cube searches the pieces' start times
  // for its owner and takes its position from that piece's nodes.
  for (std::size_t i = 0; i < RoadList->size(); ++i) {
    RoadBase* road = Road(i);
    road->SetData(static_cast<int32_t>(i));
    road->Init();
  }
  for (std::size_t i = 0; i < CubeList->size(); ++i) {
    CubeBase* cube = Cube(i);
    cube->SetData(static_cast<int32_t>(i));
    cube->Init();
  }
}

// Marks a built level for rebuilding. Another level is torn down at once, while the current one
// stays up until SceneInit or EnterLevel next starts it. An unbuilt level needs no mark, as
// entering it builds it anyway.
void GameObjectManager::ForgetLevel(int32_t level) {
  if (!IsBuilt(level)) return;
  forgotten_.insert(level);
  if (level != CurrentLevel()) DropIfForgotten(level);
}

// Returns true only if the level was marked and had an entry to remove. The mark is used up here,
// so one ForgetLevel causes one rebuild.
bool GameObjectManager::DropIfForgotten(int32_t level) {
  if (!forgotten_.erase(level)) return false;
  auto it = _levelDic.find(level);
  if (it == _levelDic.end()) return false;
  // The root is reached through the entry, so it is destroyed before the entry is erased.
  if (engine::Node* root = it->second.scene.Get()) engine::Runtime::Current().GetScene().Destroy(root);
  _levelDic.erase(it);
  return true;
}

void GameObjectManager::SceneInit() {
  // Replaying a level whose tables were replaced builds it from them.
  if (DropIfForgotten(CurrentLevel())) return Init();
  auto& tables = *GameDataManager::ins();
  auto roads = tables.Get<RoadData>();
  auto cubes = tables.Get<CubeData>();
  roads->ReadJsonByCSV();
  cubes->ReadJsonByCSV();
  SceneInfo& level = Current();
  RoadList = level.roadList;
  CubeList = level.cubeList;
  // A table read again must still cover every piece and cube the level was built with.
  if (roads->roadList.size() < RoadList->size() || cubes->CubeList.size() < CubeList->size())
    throw ContentError("level " + std::to_string(CurrentLevel()) +
                          ": its tables now hold fewer rows than its built track");
  // Only the rows are bound again. Init is not called, so pieces and cubes are not placed anew,
  // but each cube's SetData shows it again. Pieces go first because cubes look up their owners by
  // the pieces' times.
  for (std::size_t i = 0; i < RoadList->size(); ++i) Road(i)->SetData(static_cast<int32_t>(i));
  for (std::size_t i = 0; i < CubeList->size(); ++i) Cube(i)->SetData(static_cast<int32_t>(i));
}

// Hides the level but keeps its entry, so EnterLevel can show it again without building. Does
// nothing for a level that was not built.
void GameObjectManager::CurrentSceneHide() {
  auto it = _levelDic.find(CurrentLevel());
  if (it != _levelDic.end() && it->second.scene) it->second.scene->SetShown(false);
}

// Expects `level` to be the current level already, since Init and SceneInit work on the current
// one. Dropping a marked level first leaves it without an entry, which sends it down the build
// path below.
void GameObjectManager::EnterLevel(int32_t level) {
  DropIfForgotten(level);
  auto it = _levelDic.find(level);
  if (it == _levelDic.end()) {
    Init();
    return;
  }
  if (it->second.scene) it->second.scene->SetShown(true);
  SceneInit();
}
