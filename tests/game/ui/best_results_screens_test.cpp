// The best results where the player meets them, in the shipped game: both end screens show the
// level's bests and NEW BEST for a run that beat one (not for a worse one, nor for a run the
// game did not keep), the start screen and the song cards show each level's bests and medal;
// a save from before the record loads as it was and keeps its entries.
#include <gtest/gtest.h>

#include <string>  // texts
#include <vector>  // pickups

#include "engine/app/runtime.h"
#include "engine/physics/collider.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/node.h"
#include "engine/serialization/base64.h"
#include "engine/serialization/nrbf.h"
#include "engine/ui/text_widget.h"
#include "engine/ui/ui_rect.h"
#include "game/data/best_results.h"
#include "game/flow/game_manager.h"
#include "game/framework/savedata/game_data.h"
#include "game/framework/savedata/player_data.h"
#include "game/runner/normal_character.h"
#include "game/runner/player_manager.h"
#include "game/support/shipped_game.h"
#include "game/track/cube_base.h"
#include "game/track/game_object_manager.h"
#include "game/ui/game_fail_ui.h"
#include "game/ui/game_music_ui.h"
#include "game/ui/game_win_ui.h"
#include "game/ui/music_card.h"
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

namespace best_results_screens_test {

class BestScreens : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(game.Load(), "");
    runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
    ASSERT_NE(runner, nullptr);
  }
  void Frame() { game.Runtime().Frame(1.0f / 60.0f); }
  // The current level's pickups.
  static std::vector<CubeBase*> Pickups() {
    std::vector<CubeBase*> out;
    GameObjectManager* world = GameObjectManager::ins();
    for (std::size_t i = 0; i < world->CubeList->size(); ++i)
      if (CubeBase* c = world->Cube(i); c && c->CubeInfo->type != "dead") out.push_back(c);
    return out;
  }
  // A run from the start screen that collects `collect` pickups and is won.
  void WinWith(std::size_t collect) {
    GameManager::ins()->GameStart();
    Frame();
    const std::vector<CubeBase*> pickups = Pickups();
    for (std::size_t i = 0; i < collect && i < pickups.size(); ++i)
      runner->ColliderOther(*pickups[i]->GetNode()->GetBehaviour<engine::Collider>());
    runner->SetState(CharacterMoveType::Win);
  }
  // Back to the start screen from an end screen.
  void BackToStart() {
    UIManager::ins()->GetUI<GameWinUI>()->Hide();
    GameManager::ins()->GameAgain();
  }
  // The text of `screen`'s child `name` (made by the best results' view); "(none)" without it.
  static std::string TextOf(engine::Node* screen, const char* name) {
    engine::Node* node = screen ? screen->FindChild(name) : nullptr;
    auto* text = node ? node->GetBehaviour<engine::TextWidget>() : nullptr;
    return text ? text->text : "(none)";
  }
  static bool BadgeShown(engine::Node* screen) {
    engine::Node* badge = screen->FindChild("NewBest");
    return badge && badge->ShownInHierarchy();
  }
  testing_support::ShippedGame game;
  NormalCharacter* runner = nullptr;
};

TEST_F(BestScreens, AnEndScreenShowsTheBestsAndNewBestOnlyForTheRunThatBeatOne) {
  engine::Node* win = UIManager::ins()->GetUI<GameWinUI>()->GetNode();
  engine::Node* fail = UIManager::ins()->GetUI<GameFailUI>()->GetNode();
  const std::string all = std::to_string(Pickups().size());

  WinWith(1);
  ASSERT_TRUE(win->ShownInHierarchy());
  EXPECT_EQ(TextOf(win, "Best"), "Best 50 \u00b7 1/" + all + " \u00b7 100 %");
  EXPECT_TRUE(BadgeShown(win)) << "a first run beats the nothing before it";
  EXPECT_EQ(TextOf(win, "Medal"), "");

  // A run lost at its start: worse in everything.
  BackToStart();
  GameManager::ins()->GameStart();
  Frame();
  GameManager::ins()->GameFail();
  ASSERT_TRUE(fail->ShownInHierarchy());
  EXPECT_EQ(TextOf(fail, "Best"), "Best 50 \u00b7 1/" + all + " \u00b7 100 %");
  EXPECT_FALSE(BadgeShown(fail));

  // Every pickup: a new best score and pickups, and the gold medal.
  GameManager::ins()->GameAgain();
  WinWith(Pickups().size());
  EXPECT_TRUE(BadgeShown(win));
  EXPECT_EQ(TextOf(win, "Medal"), "GOLD");
  EXPECT_EQ(TextOf(win, "Best"), "Best " + std::to_string(50 * Pickups().size()) + " \u00b7 " + all + "/" + all + " \u00b7 100 %");

  // A run the game does not keep (its end screen shown without the controller's win): the
  // level's bests, and no NEW BEST left over from the run before.
  BackToStart();
  GameManager::ins()->GameStart();
  Frame();
  UIManager::ins()->GetUI<GameWinUI>()->Show();
  EXPECT_FALSE(BadgeShown(win));
  EXPECT_EQ(TextOf(win, "Medal"), "GOLD");
}

TEST_F(BestScreens, TheStartScreenAndTheSongCardsShowEachLevelsBestsAndMedal) {
  StartUI* start = UIManager::ins()->GetUI<StartUI>();
  EXPECT_EQ(TextOf(start->GetNode(), "Best"), "No best yet");
  EXPECT_EQ(TextOf(start->GetNode(), "Medal"), "");
  const std::size_t all = Pickups().size();
  const std::size_t half = (all + 1) / 2;
  WinWith(half);
  BackToStart();
  ASSERT_TRUE(start->GetNode()->ShownInHierarchy());
  const std::string line = "Best " + std::to_string(50 * half) + " \u00b7 " + std::to_string(half) + "/" +
                           std::to_string(all) + " \u00b7 100 %";
  EXPECT_EQ(TextOf(start->GetNode(), "Best"), line);
  EXPECT_EQ(TextOf(start->GetNode(), "Medal"), "BRONZE");

  GameMusicUI* list = UIManager::ins()->GetUI<GameMusicUI>();
  start->SelectLevel();
  std::vector<MusicCard*> cards;
  for (MusicCard* c : list->content->GetBehavioursInChildren<MusicCard>(true))
    if (c->_info) cards.push_back(c);
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(TextOf(cards[0]->GetNode(), "Best"), line);
  EXPECT_EQ(TextOf(cards[0]->GetNode(), "Medal"), "BRONZE");
  EXPECT_EQ(TextOf(cards[1]->GetNode(), "Best"), "") << "level 2 was never played";
  // A card with a line lifts the song's name over it; one without keeps it in the middle.
  auto nameY = [](MusicCard* c) { return c->MusicName->GetNode()->GetBehaviour<engine::UiRect>()->anchoredPosition.y; };
  EXPECT_GT(nameY(cards[0]), 0.0f);
  EXPECT_EQ(nameY(cards[1]), 0.0f);

  // Level 2 chosen: the start screen shows its bests (none), not level 1's.
  GameManager::ins()->SelectLevel(2);
  start->Show();
  EXPECT_EQ(TextOf(start->GetNode(), "Best"), "No best yet");
}

// A save an earlier version wrote (the level and the coins, no best results): the game starts
// from it as it did, and its entries stay as they were beside the new record.
TEST(BestResultsOldSave, LoadsUnchangedAndKeepsItsEntries) {
  testing_support::ShippedGame game;
  const std::string library = "Beatskate, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null";
  using engine::nrbf::Member;
  using engine::nrbf::PrimitiveType;
  const std::string level =
      engine::Base64Encode(engine::nrbf::Write({library, "GameData", {Member{"Level", PrimitiveType::Int32, 2}}}));
  const std::string coins = engine::Base64Encode(engine::nrbf::Write(
      {library, "PlayerData", {Member{"Coin", PrimitiveType::Int32, 30}, Member{"CarIndex", PrimitiveType::Int32, 1}}}));
  game.Runtime().Prefs().SetString("GameData", level);
  game.Runtime().Prefs().SetString("PlayerData", coins);
  game.Restart();
  ASSERT_EQ(game.Load(), "");
  EXPECT_EQ(GameData::Ins()->Level, 2);
  EXPECT_EQ(PlayerData::Ins()->Coin, 30);
  EXPECT_TRUE(BestResults::Ins()->levels.empty());

  GameManager::ins()->GameStart();
  game.Runtime().Frame(1.0f / 60.0f);
  GameManager::ins()->GameFail();
  GameManager::ins()->GameAgain();  // saves every record
  EXPECT_EQ(game.Runtime().Prefs().GetString("GameData"), level);
  EXPECT_EQ(game.Runtime().Prefs().GetString("PlayerData"), coins);
  EXPECT_NE(BestResults::Ins()->Find({"Neon", ""}), nullptr);
  EXPECT_FALSE(game.Runtime().Prefs().GetString("BestResults").empty());
}

}  // namespace best_results_screens_test
