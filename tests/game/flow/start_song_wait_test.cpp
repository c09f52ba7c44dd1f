// The start screen while the level's song is on its way (the browser fetches the songs after
// the first frame): the start control says so, a press does not start the run, and the run
// starts by itself once the song is there.
#include <gtest/gtest.h>

#include "engine/resources/resource_store.h"
#include "engine/ui/text_widget.h"
#include "game/audio/music_manager.h"
#include "game/data/current_level.h"
#include "game/runner/character_base.h"
#include "game/runner/player_manager.h"
#include "game/support/shipped_game.h"
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

TEST(StartSongWait, ThePressWaitsForTheSongAndTheRunStartsWhenItArrives) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  engine::Runtime& rt = game.Runtime();
  auto frame = [&rt] { rt.Frame(1.0f / 60.0f); };
  frame();
  StartUI* start = UIManager::ins()->GetUI<StartUI>();
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->startLabel, nullptr);
  const std::string ready = start->startLabel->text;
  EXPECT_NE(ready, StartUI::LoadingText);
  CharacterBase* runner = PlayerManager::ins()->currentCharacter();

  const std::string song = SongAssetPath(CurrentLevelRow()->musicName);
  rt.Resources().ExpectAsset(song);
  frame();
  EXPECT_EQ(start->startLabel->text, StartUI::LoadingText);
  start->GameStart();
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(runner->MoveType, CharacterMoveType::Stay);
  EXPECT_TRUE(start->GetNode()->ShownSelf());

  rt.Resources().AssetArrived(song);
  frame();
  EXPECT_EQ(runner->MoveType, CharacterMoveType::Move);
  EXPECT_FALSE(start->GetNode()->ShownSelf());
  EXPECT_EQ(start->startLabel->text, ready);
  EXPECT_FALSE(start->startWanted);
}
