// The shipped screens driven as a player drives them, by pointer presses where their buttons
// are drawn: the start screen's level and song, the song list's cards switching the level (and
// its close button), the in-game screen's clock, progress icons, score and event handlers, the
// win screen's level and button, both end screens' result, and the safe area's shift.
#include <gtest/gtest.h>

#include <string>  // texts
#include <vector>  // cards

#include <glm/glm.hpp>  // screen points

#include "engine/app/runtime.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/reflect/type_registry.h"
#include "engine/resources/node_copy.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_area.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/text_widget.h"
#include "engine/ui/ui_rect.h"
#include "engine/anim/anim_controller.h"
#include "game/data/table_records.h"
#include "game/flow/game_manager.h"
#include "game/framework/event/event_dispater.h"
#include "game/framework/savedata/game_data.h"
#include "game/support/shipped_game.h"
#include "game/track/game_object_manager.h"
#include "game/ui/game_music_ui.h"
#include "game/runner/character_base.h"
#include "game/runner/player_manager.h"
#include "game/runner/collider_event.h"
#include "game/runner/normal_character.h"
#include "game/track/cube_base.h"
#include "game/track/road_base.h"
#include "game/ui/game_fail_ui.h"
#include "game/ui/game_ui.h"
#include "game/ui/game_win_ui.h"
#include "game/ui/music_card.h"
#include "game/ui/safe_area.h"
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

namespace {

class Screens : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(game.Load(), ""); }
  void Frame(float dt = 1.0f / 60.0f) { game.Runtime().Frame(dt); }
  // Presses and releases the pointer on the middle of the button, a frame each.
  void Tap(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetNode()->ShownInHierarchy()) << button->GetNode()->Name() << " is not on screen";
    engine::Canvas* canvas = button->GetNode()->GetBehaviourInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const engine::Display& display = game.Runtime().GetDisplay();
    const engine::UiBox box = canvas->ScreenBox(display, *button->GetNode());
    const glm::vec2 at = (box.min + box.max) * 0.5f / display.PixelRatio();
    game.Runtime().GetInput().SetPointer(true, at);
    Frame();
    game.Runtime().GetInput().SetPointer(false, at);
    Frame();
  }
  static bool Shown(engine::Behaviour* b) { return b && b->GetNode()->ShownInHierarchy(); }
  // The song list's cards, in the order they sit under the list's content.
  static std::vector<MusicCard*> Cards(GameMusicUI* list) {
    std::vector<MusicCard*> out;
    for (MusicCard* c : list->content->GetBehavioursInChildren<MusicCard>(true))
      if (c->_info) out.push_back(c);
    return out;
  }
  testing_support::ShippedGame game;
};

}  // namespace

TEST_F(Screens, ASongCardMakesItsLevelCurrentAndTheStartScreenShowsIt) {
  StartUI* start = UIManager::ins()->GetUI<StartUI>();
  GameMusicUI* list = UIManager::ins()->GetUI<GameMusicUI>();
  ASSERT_NE(start, nullptr);
  ASSERT_NE(list, nullptr);
  Frame();  // the cards wire their buttons on their first frame
  EXPECT_EQ(start->level->text, "Level 1");
  EXPECT_EQ(start->Music->text, "Sunrise Glide");

  struct Case {
    std::size_t card;
    int level;
    const char *song, *music;
  } cases[] = {{1, 2, "Neon", "Neon Nights"}, {2, 3, "Overdrive", "Overdrive"}, {0, 1, "Sunrise", "Sunrise Glide"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    Tap(start->SelectBtn);
    EXPECT_FALSE(Shown(start));
    ASSERT_TRUE(Shown(list));
    const std::vector<MusicCard*> cards = Cards(list);
    ASSERT_EQ(cards.size(), 3u);  // built once, never added to when the list opens again
    EXPECT_EQ(cards[c.card]->MusicName->text, c.song);
    // The current level's card alone stands out from the template's colour.
    const engine::Colour plain = list->musicCard->GetNode()->GetBehaviour<engine::ImageWidget>()->colour;
    for (MusicCard* card : cards) {
      const engine::Colour colour = card->GetNode()->GetBehaviour<engine::ImageWidget>()->colour;
      EXPECT_EQ(colour.Vec4() != plain.Vec4(), card->_info->level == GameData::Ins()->Level) << card->_info->songName;
    }
    Tap(cards[c.card]->Select);
    EXPECT_EQ(GameData::Ins()->Level, c.level);
    EXPECT_FALSE(Shown(list));
    EXPECT_TRUE(Shown(start));
    EXPECT_EQ(start->level->text, "Level " + std::to_string(c.level));
    EXPECT_EQ(start->Music->text, c.music);
    // The chosen level's track is the one shown under "Environment".
    engine::Node* environment = game.Runtime().GetScene().FindNode("Environment");
    ASSERT_NE(environment, nullptr);
    for (int l = 1; l <= 3; ++l) {
      if (engine::Node* root = environment->FindChild(std::to_string(l))) {
        EXPECT_EQ(root->ShownSelf(), l == c.level) << "level " << l;
      }
    }
  }
  // Closing the list without choosing hides it and keeps the level.
  Tap(start->SelectBtn);
  Tap(list->Close);
  EXPECT_FALSE(Shown(list));
  EXPECT_EQ(GameData::Ins()->Level, 1);
  EXPECT_TRUE(Shown(start));
  EXPECT_EQ(start->level->text, "Level 1");
}

// The song list shows that it scrolls: a mark at its foot while more cards lie below, gone
// once the list is scrolled to its end, and none while every card shows.
TEST_F(Screens, TheSongListMarksThatMoreSongsLieBelowUntilItsEnd) {
  StartUI* start = UIManager::ins()->GetUI<StartUI>();
  GameMusicUI* list = UIManager::ins()->GetUI<GameMusicUI>();
  ASSERT_NE(list->more, nullptr);
  Frame();
  Tap(start->SelectBtn);
  Frame();
  EXPECT_FALSE(Shown(list->more)) << "three songs all show";
  for (int i = 0; i < 6; ++i) engine::CopyNode(*list->musicCard->GetNode(), list->content, engine::TypeRegistry::Main());
  // Drawn, as a window would: the canvas lays the list out.
  engine::Canvas* canvas = list->GetNode()->GetBehaviourInParent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  auto draw = [&] {
    engine::OverlayList out;
    canvas->BuildOverlay(game.Runtime().GetDisplay(), out);
    Frame();
  };
  draw();
  EXPECT_TRUE(Shown(list->more)) << "nine songs: more below";
  auto* area = list->content->Parent()->GetBehaviour<engine::ScrollArea>();
  ASSERT_NE(area, nullptr);
  area->ScrollBy(10000.0f);
  draw();
  EXPECT_FALSE(Shown(list->more)) << "at the end";
}

TEST_F(Screens, TheInGameClockFillsTheBarAndShowsEachIconAsItsMarkIsPassed) {
  GameUI* ui = UIManager::ins()->GetUI<GameUI>();
  ASSERT_NE(ui, nullptr);
  ui->MusicIcon1->GetNode()->SetShown(true);  // left over from an earlier run
  ui->Show();                                  // as a run's start does; the runner stays put
  EXPECT_EQ(ui->_allTime, 67200.0f);           // the start of level 1's last piece
  EXPECT_EQ(ui->level->text, "Level 1");
  EXPECT_FALSE(ui->MusicIcon1->GetNode()->ShownSelf());
  // Quarter-second frames: the clock after n frames is n * 250 ms, a whole number.
  struct Case {
    int frames;  // since Show
    bool icon1, icon2, icon3;
    const char* time;
  } cases[] = {{1, true, false, false, "250"},     {134, true, false, false, "33500"},
               {135, true, true, false, "33750"},  {268, true, true, false, "67000"},
               {269, true, true, true, "67250"},   {300, true, true, true, "75000"}};
  int done = 0;
  for (const Case& c : cases) {
    for (; done < c.frames; ++done) Frame(0.25f);
    SCOPED_TRACE(c.frames);
    EXPECT_EQ(ui->MusicIcon1->GetNode()->ShownSelf(), c.icon1);
    EXPECT_EQ(ui->MusicIcon2->GetNode()->ShownSelf(), c.icon2);
    EXPECT_EQ(ui->MusicIcon3->GetNode()->ShownSelf(), c.icon3);
    EXPECT_EQ(ui->GameTime->text, c.time);
    EXPECT_NEAR(ui->Progress->FillAmount(), std::min(1.0f, c.frames * 250.0f / 67200.0f), 1e-6f);
  }
}

TEST_F(Screens, EachPickupAddsFiftyWithAPulseAndANewRunKeepsTheOldScoreShownUntilItsFirst) {
  GameUI* ui = UIManager::ins()->GetUI<GameUI>();
  ASSERT_NE(ui, nullptr);
  ui->Show();
  engine::Node* score = ui->Score->GetNode();
  ui->AddScore();
  EXPECT_EQ(ui->Score->text, "50");
  Frame(0.05f);  // the frame the pulse starts in
  Frame(0.1f);
  EXPECT_NEAR(score->LocalScale().x, 1.2f, 1e-3f);
  Frame(0.1f);
  EXPECT_NEAR(score->LocalScale().x, 1.0f, 1e-3f);
  ui->AddScore();
  EXPECT_EQ(ui->Score->text, "100");
  ui->Show();  // the next run
  EXPECT_EQ(ui->Score->text, "100");
  ui->AddScore();
  EXPECT_EQ(ui->Score->text, "50");
}

TEST_F(Screens, TheClockShowsUpToSevenSignificantDigits) {
  GameUI* ui = UIManager::ins()->GetUI<GameUI>();
  ui->Show();
  Frame(1.0f / 60.0f);
  EXPECT_EQ(ui->GameTime->text, "16.66667");
}

TEST_F(Screens, TheInGameScreensEventsReachTheirOwnHandlers) {
  GameUI* ui = UIManager::ins()->GetUI<GameUI>();
  ui->Show();
  Frame();  // the screen finds its animation controller on its first frame
  ASSERT_NE(ui->_ani, nullptr);
  Vantro::Event::EventDispater bus;
  // By the texts the bus carries (GameEvent's names), as any listener knows them.
  bus.Dispather(engine::Value("AddScore"), {});
  EXPECT_EQ(ui->_score, 50);
  EXPECT_NE(ui->_ani->CurrentState(0), "Get");
  bus.Dispather(engine::Value("GetPrefect"), {});
  EXPECT_EQ(ui->_score, 50);
  EXPECT_EQ(ui->_ani->CurrentState(0), "Get");
  ui->Prefect->GetNode()->SetShown(true);
  bus.Dispather(engine::Value("GameEnd"), {});
  EXPECT_FALSE(ui->Prefect->GetNode()->ShownSelf()) << "the perfect cue stays after the run's end";
  EXPECT_EQ(ui->_score, 50);
}

TEST_F(Screens, AnEndScreenShowsTheLevelJustPlayedAndTheNextComesOnlyWithItsButton) {
  GameManager::ins()->SelectLevel(2);
  Frame();
  GameManager::ins()->GameStart();
  auto* runner = PlayerManager::ins()->currentCharacter();
  runner->MoveType = CharacterMoveType::Win;
  GameManager::ins()->GameWin();
  GameWinUI* win = UIManager::ins()->GetUI<GameWinUI>();
  ASSERT_TRUE(Shown(win));
  EXPECT_EQ(win->level->text, "Level 2");
  for (int i = 0; i < 3; ++i) Frame();  // the button is wired on the screen's first frame
  EXPECT_EQ(GameData::Ins()->Level, 2);
  Tap(win->Win);
  EXPECT_EQ(GameData::Ins()->Level, 3);
  EXPECT_FALSE(Shown(win));
  EXPECT_EQ(UIManager::ins()->GetUI<StartUI>()->level->text, "Level 3");
}

// A run that collects two pickups and crashes 37.5 % of the way along, then one that collects
// one and wins: each end screen shows its score, the pickups of all the level's, and how far
// the run got.
TEST_F(Screens, BothEndScreensShowTheRunsScoreItsPickupsOfAllAndHowFarItGot) {
  auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  ASSERT_NE(runner, nullptr);
  GameObjectManager* world = GameObjectManager::ins();
  std::vector<CubeBase*> pickups;
  CubeBase* obstacle = nullptr;
  for (std::size_t i = 0; i < world->CubeList->size(); ++i) {
    CubeBase* c = world->Cube(i);
    if (c->CubeInfo->type == "dead") obstacle = obstacle ? obstacle : c;
    else pickups.push_back(c);
  }
  ASSERT_GE(pickups.size(), 2u);
  ASSERT_NE(obstacle, nullptr);
  const std::string all = std::to_string(pickups.size());
  const float lastMs = world->Road(world->RoadList->size() - 1)->Data()->time;
  auto collider = [](CubeBase* c) -> engine::Collider& { return *c->GetNode()->GetBehaviour<engine::Collider>(); };

  GameManager::ins()->GameStart();
  Frame();
  runner->ColliderOther(collider(pickups[0]));
  runner->ColliderOther(collider(pickups[1]));
  runner->Move(0.375f * lastMs / 1000.0f - runner->addTime);
  // The jump there collects nothing; nor does the knock-back after the hit.
  for (ColliderEvent* foot : {runner->Root_L, runner->Root_R}) foot->RestartSweep();
  runner->ColliderOther(collider(obstacle));
  GameFailUI* fail = UIManager::ins()->GetUI<GameFailUI>();
  for (int i = 0; i < 60 && !Shown(fail); ++i) Frame();
  ASSERT_TRUE(Shown(fail));
  EXPECT_EQ(fail->Score->text, "100");
  EXPECT_EQ(fail->Pickups->text, "Pickups 2 of " + all);
  EXPECT_EQ(fail->Progress->text, "37 % of the song");

  GameManager::ins()->GameAgain();
  GameManager::ins()->GameStart();
  Frame();
  runner->ColliderOther(collider(pickups[0]));
  runner->SetState(CharacterMoveType::Win);
  GameWinUI* win = UIManager::ins()->GetUI<GameWinUI>();
  ASSERT_TRUE(Shown(win));
  EXPECT_EQ(win->Score->text, "50");
  EXPECT_EQ(win->Pickups->text, "Pickups 1 of " + all);
  EXPECT_EQ(win->Progress->text, "100 % of the song");
}

TEST_F(Screens, TheSafeAreaShiftsItsElementByTheUnsafeStripOnItsFirstFrame) {
  engine::Node* canvas = UIManager::ins()->GetNode();
  for (const float y : {0.0f, 80.0f}) {
    SCOPED_TRACE(y);
    game.Runtime().GetDisplay().safeArea = {0.0f, y, 540.0f, 960.0f - y};
    engine::Node* node = game.Runtime().GetScene().CreateNode("Shifted", canvas);
    auto* rect = node->AddBehaviour<engine::UiRect>();
    rect->anchoredPosition = {10.0f, 20.0f};
    node->AddBehaviour<SafeArea>();
    Frame();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(10.0f, 20.0f - y));
    Frame();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(10.0f, 20.0f - y)) << "moved once, on its first frame";
  }
}
