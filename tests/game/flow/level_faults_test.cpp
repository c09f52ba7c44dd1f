// A level that cannot be entered or replayed once the game has loaded — a row that does not
// convert, a piece kind, colour theme or cube type that nothing names, a duration or length
// that is not greater than 0, a missing table — on every path (NEXT, a song card, AGAIN, a
// song card back to a level built earlier): the game goes back to the level it was on, which
// stays the current and saved one, bound to the rows it had; the failure shows with its file
// and line until Back leads to that level's start screen. A build that fails half-way leaves
// nothing built, and the next visit builds all of it.
#include <gtest/gtest.h>

#include <filesystem>  // the data folder
#include <fstream>     // damaged tables
#include <sstream>     // reading the shipped ones
#include <string>      // texts
#include <vector>      // lines

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/text_widget.h"
#include "game/autoplay/level_run.h"
#include "game/flow/game_manager.h"
#include "game/framework/savedata/game_data.h"
#include "game/runner/normal_character.h"
#include "game/runner/player_manager.h"
#include "game/platform/platform_pc.h"
#include "game/platform/platform_util.h"
#include "game/support/shipped_game.h"
#include "game/track/cube_base.h"
#include "game/track/game_object_manager.h"
#include "game/track/road_base.h"
#include "game/ui/game_win_ui.h"
#include "game/ui/level_error_screen.h"
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

namespace level_faults_test {

constexpr float kFrame = 1.0f / 60.0f;
namespace fs = std::filesystem;

std::vector<std::string> ShippedLines(const std::string& file) {
  std::ifstream in(fs::path(BEATSKATE_SOURCE_ASSETS) / "streaming" / file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Writes `file` into the data folder: the shipped table with column `column` of line `line`
// (1-based, the header being line 1) set to `value`.
void WriteDamaged(const fs::path& folder, const std::string& file, int line, int column, const std::string& value) {
  std::vector<std::string> lines = ShippedLines(file);
  std::vector<std::string> columns;
  std::stringstream row(lines.at(std::size_t(line - 1)));
  for (std::string c; std::getline(row, c, ',');) columns.push_back(c);
  columns.at(std::size_t(column)) = value;
  std::string joined;
  for (const std::string& c : columns) joined += (joined.empty() ? "" : ",") + c;
  lines[std::size_t(line - 1)] = joined;
  fs::create_directories(folder);
  std::ofstream out(folder / file);
  for (const std::string& l : lines) out << l << "\n";
}

enum class Path { Next, SongCard, Again, SongCardToABuiltLevel };
const char* Name(Path p) {
  switch (p) {
    case Path::Next: return "NEXT";
    case Path::SongCard: return "a song card";
    case Path::Again: return "AGAIN";
    case Path::SongCardToABuiltLevel: return "a song card to a level built earlier";
  }
  return "";
}

struct Damage {
  const char* what;
  bool road;  // the road table, else the cube table
  int line, column;
  const char* value;
  const char* says;  // after the file name and line
  bool buildOnly = false;  // read only when a level is built (a straight's length)
};

engine::Node* ErrorScreen(engine::Runtime& rt) {
  engine::Node* n = rt.GetScene().FindNode("ErrorScreen");
  return n && !n->IsDestroyed() && n->ShownInHierarchy() ? n : nullptr;
}

bool Shown(engine::Behaviour* b) { return b && b->GetNode()->ShownInHierarchy(); }

TEST(LevelFaults, ALaterVisitThatFailsShowsWhyAndGoesBackToTheLevelThatLoaded) {
  const Damage damages[] = {
      {"a number that does not convert", true, 4, 6, "abc", ": column 6 (lasttime): \"abc\" is not a number"},
      {"a piece kind nothing names", true, 4, 2, "loop", ": piece kind \"loop\" is not in RoadGameObjectData.csv"},
      {"a colour theme the track settings lack", true, 4, 4, "99", ": colour theme 99 is not in Setting/RoadSetting"},
      {"a duration of NaN", true, 4, 6, "NaN", ": lasttime nan is not a duration greater than 0 ms"},
      {"a duration of 0", true, 4, 6, "0", ": lasttime 0 is not a duration greater than 0 ms"},
      {"a straight's length of 0", true, 5, 3, "0", ": length \"0\" is not a number greater than 0", true},
      {"a cube type nothing names", false, 3, 3, "comet", ": cube type \"comet\" has no template"},
  };
  for (Path path : {Path::Next, Path::SongCard, Path::Again, Path::SongCardToABuiltLevel}) {
    for (const Damage& d : damages) {
      if (d.buildOnly && (path == Path::Again || path == Path::SongCardToABuiltLevel)) continue;
      SCOPED_TRACE(std::string(d.what) + " met by " + Name(path));
      testing_support::ShippedGame game;
      ASSERT_EQ(game.Load(), "");
      engine::Runtime& rt = game.Runtime();
      rt.Frame(kFrame);
      GameManager* controller = GameManager::ins();
      GameObjectManager* world = GameObjectManager::ins();
      // The level whose tables are damaged: level 2, or, for AGAIN, level 1 itself.
      const int damaged = path == Path::Again ? 1 : 2;
      const std::string file = d.road ? "road" + std::to_string(damaged) + ".csv" : (damaged == 1 ? "Sunrise.csv" : "Neon.csv");
      if (path == Path::SongCardToABuiltLevel) {
        controller->SelectLevel(2);
        controller->SelectLevel(1);
      }
      WriteDamaged(game.DataFolder(), file, d.line, d.column, d.value);
      auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
      for (std::size_t i = 0; i < 5; ++i) world->Cube(i)->GetNode()->SetShown(false);  // collected in the run
      switch (path) {
        case Path::Next:
          runner->SetState(CharacterMoveType::Win);
          controller->GameNext();
          break;
        case Path::SongCard:
        case Path::SongCardToABuiltLevel: controller->SelectLevel(2); break;
        case Path::Again:
          controller->GameFail();
          controller->GameAgain();
          break;
      }
      rt.Frame(kFrame);
      const std::string where = file + ":" + std::to_string(d.line);
      EXPECT_EQ(controller->levelError.rfind(where + d.says, 0), 0u) << controller->levelError;
      EXPECT_EQ(GameData::Ins()->Level, 1);
      // Back on level 1 as it loaded: shown, bound to its own rows, every pickup back.
      EXPECT_TRUE(world->IsBuilt(1));
      EXPECT_EQ(world->IsBuilt(2), path == Path::SongCardToABuiltLevel);
      for (std::size_t i = 0; i < world->RoadList->size(); ++i)
        ASSERT_EQ(world->Road(i)->Data()->origin.file, "road1.csv");
      for (std::size_t i = 0; i < world->CubeList->size(); ++i) ASSERT_TRUE(world->Cube(i)->GetNode()->ShownSelf());
      engine::Node* environment = rt.GetScene().FindNode("Environment");
      for (std::size_t i = 0; i < environment->ChildCount(); ++i)
        EXPECT_EQ(environment->Child(i)->ShownSelf(), environment->Child(i)->Name() == "1") << environment->Child(i)->Name();
      EXPECT_EQ(runner->MoveType, CharacterMoveType::Stay);
      // The failure on screen over every other screen, until Back.
      engine::Node* screen = ErrorScreen(rt);
      ASSERT_NE(screen, nullptr);
      EXPECT_EQ(screen->FindChild("Title")->GetBehaviour<engine::TextWidget>()->text, LevelErrorScreen::Title);
      EXPECT_FALSE(Shown(UIManager::ins()->GetUI<StartUI>()));
      EXPECT_FALSE(Shown(UIManager::ins()->GetUI<GameWinUI>()));
      controller->CloseLevelError();
      rt.Frame(kFrame);
      EXPECT_EQ(ErrorScreen(rt), nullptr);
      EXPECT_EQ(controller->levelError, "");
      StartUI* start = UIManager::ins()->GetUI<StartUI>();
      EXPECT_TRUE(Shown(start));
      EXPECT_EQ(start->level->text, "Level 1");
      // The level saved is the one that loaded (the damaged table gone, so level 1 loads).
      fs::remove(game.DataFolder() / file);
      game.Restart();
      ASSERT_EQ(game.Load(), "");
      EXPECT_EQ(GameData::Ins()->Level, 1);
    }
  }
}

TEST(LevelFaults, ASavedLevelThatNoLongerLoadsStartsTheGameOnLevelOneSayingWhy) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  GameManager::ins()->SelectLevel(2);
  game.Restart();  // the save now names level 2
  WriteDamaged(game.DataFolder(), "road2.csv", 4, 2, "loop");
  ASSERT_EQ(game.Load(), "");
  GameManager* controller = GameManager::ins();
  EXPECT_EQ(controller->levelError.rfind("road2.csv:4: piece kind \"loop\"", 0), 0u) << controller->levelError;
  EXPECT_EQ(GameData::Ins()->Level, 1);
  EXPECT_TRUE(GameObjectManager::ins()->IsBuilt(1));
  EXPECT_NE(ErrorScreen(game.Runtime()), nullptr);
  EXPECT_FALSE(Shown(UIManager::ins()->GetUI<StartUI>()));
  controller->CloseLevelError();
  EXPECT_EQ(UIManager::ins()->GetUI<StartUI>()->level->text, "Level 1");

  // Level 1's own fault still stops the load, naming it.
  game.Restart();
  WriteDamaged(game.DataFolder(), "road1.csv", 4, 2, "loop");
  EXPECT_EQ(game.Load().rfind("road1.csv:4: piece kind \"loop\"", 0), 0u);
}

TEST(LevelFaults, AMissingTableOfALaterLevelIsShownToo) {
  testing_support::ShippedGame game;
  fs::create_directories(game.DataFolder());
  std::ofstream(game.DataFolder() / "LevelData.csv")
      << "level,roadName,songName,musicName\n1,road1,Sunrise,Sunrise Glide\n2,road2,Nowhere,Neon Nights\n"
         "3,road3,Overdrive,Overdrive\n";
  ASSERT_EQ(game.Load(), "");
  GameManager::ins()->SelectLevel(2);
  EXPECT_NE(GameManager::ins()->levelError.find("level table Nowhere.csv not found"), std::string::npos)
      << GameManager::ins()->levelError;
  EXPECT_EQ(GameData::Ins()->Level, 1);
  EXPECT_NE(ErrorScreen(game.Runtime()), nullptr);
}

TEST(LevelFaults, AfterGoingBackTheLevelThatLoadedPlaysThroughWithEveryPickup) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  WriteDamaged(game.DataFolder(), "road2.csv", 4, 2, "loop");
  game.Runtime().Frame(kFrame);
  GameManager::ins()->SelectLevel(2);
  ASSERT_NE(GameManager::ins()->levelError, "");
  GameManager::ins()->CloseLevelError();
  LevelRunOptions options;
  options.level = 1;
  options.autoplay = true;
  const LevelRunReport r = PlayLevel(game.Runtime(), options);
  EXPECT_EQ(r.result, "win") << FormatReport(r);
  EXPECT_EQ(r.pickups, r.totalPickups);
  // The headless run of a level that cannot be entered ends as an error that says why.
  options.level = 2;
  const LevelRunReport e = PlayLevel(game.Runtime(), options);
  EXPECT_EQ(e.result, "error");
  EXPECT_EQ(e.error.rfind("road2.csv:4: piece kind \"loop\"", 0), 0u) << e.error;
}

TEST(LevelFaults, ABuildThatFailsHalfWayLeavesNothingBuiltAndTheNextVisitBuildsAllOfIt) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  engine::Runtime& rt = game.Runtime();
  // Line 5's straight is placed after every piece is made: the build stops there.
  WriteDamaged(game.DataFolder(), "road2.csv", 5, 3, "-1");
  GameManager::ins()->SelectLevel(2);
  ASSERT_NE(GameManager::ins()->levelError, "");
  rt.Frame(kFrame);
  GameObjectManager* world = GameObjectManager::ins();
  EXPECT_FALSE(world->IsBuilt(2));
  engine::Node* environment = rt.GetScene().FindNode("Environment");
  ASSERT_EQ(environment->ChildCount(), 1u) << "the half-made level stays";
  GameManager::ins()->CloseLevelError();

  fs::remove(game.DataFolder() / "road2.csv");
  GameManager::ins()->SelectLevel(2);
  ASSERT_EQ(GameManager::ins()->levelError, "");
  rt.Frame(kFrame);
  EXPECT_TRUE(world->IsBuilt(2));
  EXPECT_EQ(environment->ChildCount(), 2u);
  ASSERT_EQ(world->RoadList->size(), ShippedLines("road2.csv").size() - 1);
  for (std::size_t k = 1; k < world->RoadList->size(); ++k) {
    const glm::vec3 end = world->Road(k - 1)->RoadEnd->Position();
    glm::vec3 start = world->Road(k)->GetNode()->Position();
    EXPECT_LT(glm::distance(glm::vec2(start.x, start.z), glm::vec2(end.x, end.z)), 1e-3f) << "piece " << k;
  }
}

// The level error screen names the Escape key only where the player surely has keys: the
// desktop window, not a phone or a page.
TEST(LevelFaults, TheErrorScreenNamesEscOnlyWhereThereAreKeys) {
  struct KeyCase {
    const char* platform;
    bool keys;
  };
  const KeyCase cases[] = {{"desktop", true}, {"phone or page", false}};
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.platform);
    testing_support::ShippedGame game;
    ASSERT_EQ(game.Load(), "");
    if (c.keys) PlatformUtil::Use(std::make_unique<Platform_PC>());
    else PlatformUtil::Use(std::make_unique<PlatformUtil>());
    engine::Node* screen = LevelErrorScreen::Show("road2.csv:3: broken", 1, [] {});
    ASSERT_NE(screen, nullptr);
    engine::Node* hint = screen->FindChild("Hint");
    ASSERT_NE(hint, nullptr);
    const std::string said = hint->GetBehaviour<engine::TextWidget>()->text;
    EXPECT_EQ(said.find("Esc") != std::string::npos, c.keys) << said;
  }
}

}  // namespace level_faults_test
