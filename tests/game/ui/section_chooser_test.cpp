// The practice chooser driven by pointer presses where its buttons are drawn: a song card's
// PRACTICE opens its level's sections (without choosing the card's level), a section's button
// starts the practice on the start screen, whose start control runs it from there; BACK
// returns to the list; a long list turns in pages.
#include <gtest/gtest.h>

#include <filesystem>  // a road table of the data folder
#include <fstream>     // ... written from the shipped one
#include <sstream>     // ... cell by cell
#include <string>      // names
#include <vector>      // cards

#include <glm/glm.hpp>  // screen points

#include "engine/app/runtime.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_widget.h"
#include "game/audio/music_manager.h"
#include "game/flow/game_manager.h"
#include "game/framework/savedata/game_data.h"
#include "game/runner/normal_character.h"
#include "game/runner/player_manager.h"
#include "game/support/shipped_game.h"
#include "game/track/cube_base.h"
#include "game/track/game_object_manager.h"
#include "game/track/level_sections.h"
#include "game/track/road_base.h"
#include "game/ui/game_music_ui.h"
#include "game/ui/music_card.h"
#include "game/ui/section_chooser.h"
#include "game/ui/start_ui.h"
#include "game/ui/ui_manager.h"

namespace section_chooser_test {

class Chooser : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(game.Load(), "");
    Frame();  // the cards wire their buttons on their first frame
  }
  void Frame() { game.Runtime().Frame(1.0f / 60.0f); }
  // A press and a release on the middle of the shown button named `name` under `root`.
  void Tap(engine::Node* root, const std::string& name) {
    engine::Button* button = nullptr;
    for (engine::Button* b : root->GetBehavioursInChildren<engine::Button>())
      if (b->GetNode()->Name() == name && b->GetNode()->ShownInHierarchy() && !b->GetNode()->IsDestroyed()) button = b;
    ASSERT_NE(button, nullptr) << name << " is not on screen";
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
  testing_support::ShippedGame game;
};

TEST_F(Chooser, ACardsPracticeOpensItsSectionsAndOneStartsThePracticeThere) {
  StartUI* start = UIManager::ins()->GetUI<StartUI>();
  GameMusicUI* list = UIManager::ins()->GetUI<GameMusicUI>();
  Tap(start->GetNode(), "Songs");
  ASSERT_TRUE(Shown(list));
  Frame();  // the cards' first frame: their buttons wired
  std::vector<MusicCard*> cards;
  for (MusicCard* c : list->content->GetBehavioursInChildren<MusicCard>(true))
    if (c->_info) cards.push_back(c);
  ASSERT_EQ(cards.size(), 3u);
  SectionChooser* chooser = nullptr;
  for (int level : {1, 2, 3}) {  // each card opens its own level's sections
    Tap(cards[static_cast<std::size_t>(level) - 1]->GetNode(), "Practice");
    chooser = UIManager::ins()->GetNode()->GetBehaviourInChildren<SectionChooser>(true);
    ASSERT_TRUE(Shown(chooser));
    EXPECT_EQ(chooser->Level(), level);
    Tap(chooser->GetNode(), "Back");
  }
  Tap(cards[2]->GetNode(), "Practice");
  EXPECT_EQ(GameData::Ins()->Level, 1) << "the card's own button was not pressed";
  ASSERT_TRUE(Shown(chooser));
  EXPECT_FALSE(Shown(list));
  EXPECT_EQ(chooser->Level(), 3);
  const auto sections = chooser->Sections();
  ASSERT_GE(sections.size(), 4u);
  // BACK, then the same card again.
  Tap(chooser->GetNode(), "Back");
  EXPECT_FALSE(Shown(chooser));
  ASSERT_TRUE(Shown(list));
  Tap(cards[2]->GetNode(), "Practice");
  ASSERT_TRUE(Shown(chooser));
  for (std::size_t k = 0; k < sections.size(); ++k) {
    engine::Node* button = chooser->GetNode()->FindChild("Sections/Section" + std::to_string(k + 1));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->FindChild("Label")->GetBehaviour<engine::TextWidget>()->text.rfind(
                  std::to_string(k + 1) + "   " + SectionTimeText(sections[k].startMs), 0),
              0u);
  }
  Tap(chooser->GetNode(), "Section4");
  EXPECT_FALSE(Shown(chooser));
  ASSERT_TRUE(Shown(start));
  ASSERT_TRUE(GameManager::ins()->Practice().has_value());
  EXPECT_EQ(GameManager::ins()->Practice()->section, 4);
  EXPECT_EQ(start->level->text, "Level 3 from " + SectionTimeText(sections[3].startMs));
  auto* standing = PlayerManager::ins()->currentCharacter();
  EXPECT_LT(glm::distance(standing->GetNode()->Position(),
                          GameObjectManager::ins()->Road(static_cast<std::size_t>(sections[3].piece))->RoadStart->Position()),
            1e-3f)
      << "the start screen shows the runner on the section's piece";
  engine::Camera* camera = game.Runtime().GetScene().FindBehaviours<engine::Camera>().front();
  EXPECT_LT(glm::distance(camera->GetNode()->Position(), standing->GetNode()->Position()), 10.0f)
      << "and the camera with it";
  // Standing on the section's start (a diamond lies there) collects nothing before the run.
  auto collected = [] {
    int n = 0;
    GameObjectManager* world = GameObjectManager::ins();
    for (std::size_t i = 0; i < world->CubeList->size(); ++i)
      if (!world->Cube(i)->GetNode()->ShownSelf()) ++n;
    return n;
  };
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(collected(), 0);
  Tap(start->GetNode(), "Start");
  EXPECT_GE(collected(), 1) << "the run's start takes what the feet stand on";
  auto* runner = dynamic_cast<NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  EXPECT_EQ(runner->MoveType, CharacterMoveType::Move);
  EXPECT_EQ(runner->index, sections[3].piece);
  EXPECT_NEAR(MusicManager::ins()->Song().heard, sections[3].startMs / 1000.0 + 1.0 / 60.0, 1e-4);
}

// A level of many sections (a colour change on every piece) shows them ten to a page, with
// EARLIER and LATER where there is a page before or after.
TEST(ChooserPages, ALongListOfSectionsTurnsInPagesOfTen) {
  testing_support::ShippedGame game;
  std::filesystem::create_directories(game.DataFolder());
  {
    std::ifstream in(std::filesystem::path(BEATSKATE_SOURCE_ASSETS) / "streaming" / "road1.csv");
    std::ofstream out(game.DataFolder() / "road1.csv");
    std::string line;
    for (int row = -1; std::getline(in, line); ++row) {
      if (row >= 0) {  // the colour column, 5th: 0 and 1 by turns
        std::vector<std::string> cells;
        std::stringstream cut(line);
        for (std::string cell; std::getline(cut, cell, ',');) cells.push_back(cell);
        cells[4] = std::to_string(row % 2);
        line = cells[0];
        for (std::size_t i = 1; i < cells.size(); ++i) line += "," + cells[i];
      }
      out << line << "\n";
    }
  }
  ASSERT_EQ(game.Load(), "");
  game.Runtime().Frame(1.0f / 60.0f);
  SectionChooser* chooser = SectionChooser::Open(1);
  const int n = static_cast<int>(chooser->Sections().size());
  ASSERT_GT(n, 10);
  ASSERT_LE(n, 20);
  auto shown = [&](const std::string& name) {
    engine::Node* n = chooser->GetNode()->FindChild(name);
    return n && !n->IsDestroyed() && n->ShownInHierarchy();
  };
  struct Page {
    int turn;  // pages turned before looking
    int first, last;
    bool earlier, later;
  };
  for (const Page p : {Page{0, 1, 10, false, true}, Page{1, 11, n, true, false}, Page{1, 11, n, true, false},
                       Page{-1, 1, 10, false, true}, Page{5, 11, n, true, false}}) {
    chooser->Turn(p.turn);
    game.Runtime().Frame(1.0f / 60.0f);  // the last page's buttons go at the frame's end
    SCOPED_TRACE("page " + std::to_string(chooser->Page() + 1));
    for (int k = 1; k <= n + 1; ++k)
      EXPECT_EQ(shown("Sections/Section" + std::to_string(k)), k >= p.first && k <= p.last) << "section " << k;
    EXPECT_EQ(shown("Earlier"), p.earlier);
    EXPECT_EQ(shown("Later"), p.later);
  }
  chooser->Choose(n);
  ASSERT_TRUE(GameManager::ins()->Practice().has_value());
  EXPECT_EQ(GameManager::ins()->Practice()->piece, chooser->Sections()[static_cast<std::size_t>(n) - 1].piece);
}

}  // namespace section_chooser_test
