/*
 * Lets the player practise a song from one of its sections. AddEntry puts a button on a song card;
 * its click runs Open, which finds or builds the screen, loads the level's sections or a fault
 * text, hides the song list and calls Fill. Turn changes the page and calls Fill again, so the
 * section buttons are remade from `sections_` and `page_` each time. Choose hands the level and
 * section number to the game manager, and Close goes back to the song list. Level and section
 * numbers count from 1, pages from 0.
 */
#include "game/ui/section_chooser.h"

#include <algorithm>   // the page held to the sections
#include <functional>  // button calls
#include <memory>      // the level's row
#include <string>      // labels
#include <vector>      // the page's old buttons

#include "engine/core/errors.h"               // a road table that does not load
#include "engine/scene/node.h"                // widget nodes
#include "engine/scene/scene.h"               // making them
#include "engine/ui/image_widget.h"           // the panel
#include "engine/ui/text_widget.h"            // texts
#include "game/data/game_data_manager.h"      // the level table
#include "game/data/level_data.h"             // ... its rows
#include "game/flow/game_manager.h"           // starting the practice
#include "game/ui/card_layout.h"              // the card's columns
#include "game/ui/game_music_ui.h"            // the song list it opens over
#include "game/ui/music_card.h"               // the card's entry
#include "game/ui/screen_widgets.h"           // the widgets in the game's style
#include "game/ui/ui_manager.h"               // the interface canvas

namespace {


engine::TextWidget* AddText(engine::Node* parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                            float fontSize) {
  engine::TextWidget* text = ScreenWidgets::Text(parent, name, "", fontSize, anchor, position, size);
  // The text may shrink to 60 % of its size to fit: the 52 heading goes no lower than 31.2.
  text->minFontSize = fontSize * 0.6f;
  return text;
}

// A button in the game's style whose label shrinks to fit, at `fontShare` of its height.
engine::Node* AddButton(engine::Node* parent, const std::string& name, const std::string& label, const char* face,
                        glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const engine::Object* owner,
                        std::function<void()> call, float fontShare = 0.42f) {
  engine::Node* node = ScreenWidgets::Button(parent, name, label, face, anchor, position, size, owner, std::move(call));
  if (auto* text = node->GetBehaviourInChildren<engine::TextWidget>()) {
    // Replaces the size ScreenWidgets::Button gave the label. A section button, 76 high with a
    // share of 0.3, gets 22.8 and shrinks no further than 13.68.
    text->fontSize = size.y * fontShare;
    text->minFontSize = text->fontSize * 0.6f;
  }
  return node;
}

// "3   0:28  speed-up": the section's number, its time, why it starts there.
std::string SectionLabel(int number, const LevelSection& s) {
  std::string label = std::to_string(number) + "   " + SectionTimeText(s.startMs);
  if (s.cause == "speed-up") label += "  SPEED-UP";
  else if (s.cause == "colour") label += "  COLOURS";
  return label;
}

std::shared_ptr<LevelInfo> LevelRow(int32_t level) {
  const auto& rows = GameDataManager::ins()->Get<LevelData>()->levelList;
  // Level 1 is row 0. Without the lower test, level 0 would pass the size test and index far
  // outside the rows.
  if (level < 1 || static_cast<std::size_t>(level) > rows.size()) return nullptr;
  return rows[static_cast<std::size_t>(level) - 1];
}

}  // namespace

void SectionChooser::AddEntry(MusicCard& card) {
  engine::Node* node = card.GetNode();
  if (node->FindChild("Practice")) return;
  AddButton(node, "Practice", "PRACTICE", "ButtonSmall", {1.0f, 0.5f}, {CardLayout::ButtonCentreX, 0.0f},
            {CardLayout::ButtonWidth, 50.0f}, &card, [owner = &card] {
              // The record is read at the click, not when the button is made, so a card given
              // another row opens that row's level.
              if (owner->_info) Open(owner->_info->level);
            });
  CardLayout::PlaceButtons(*node);
}

SectionChooser* SectionChooser::Open(int32_t level) {
  UIManager* ui = UIManager::ins();
  // Close and Choose only hide the screen, so an earlier one is looked for before a new one is
  // built.
  SectionChooser* screen = ui->GetNode()->GetBehaviourInChildren<SectionChooser>(true);
  if (!screen) {
    engine::Node* node = ui->GetScene().CreateNode("SectionChooser", ui->GetNode());
    screen = node->AddBehaviour<SectionChooser>();
    screen->Build();
  }
  screen->level_ = level;
  screen->page_ = 0;
  // Both are emptied because the screen is reused: a load that throws then leaves no sections of
  // the previous level beside the fault.
  screen->sections_.clear();
  screen->fault_.clear();
  const auto row = LevelRow(level);
  if (!row) {
    screen->fault_ = "there is no level " + std::to_string(level);
  } else {
    try {
      screen->sections_ = LevelSectionsOf(*row);
    } catch (const engine::Error& e) {
      screen->fault_ = e.what();
    }
  }
  if (engine::TextWidget* title = screen->title_.Get()) title->text = row ? row->songName : "PRACTICE";
  if (auto* list = ui->GetUI<GameMusicUI>()) list->Hide();
  screen->GetNode()->SetShown(true);
  screen->Fill();
  return screen;
}

void SectionChooser::Build() {
  engine::Node* node = GetNode();
  ScreenWidgets::Fill(node);
  node->AddBehaviour<engine::ImageWidget>()->colour = engine::Colour(0.04f, 0.05f, 0.12f, 0.94f);
  engine::TextWidget* heading = AddText(node, "Heading", {0.5f, 1.0f}, {0.0f, -110.0f}, {460.0f, 70.0f}, 52.0f);
  heading->text = "PRACTICE";
  heading->colour = ScreenWidgets::TitleWhite;
  engine::TextWidget* title = AddText(node, "Song", {0.5f, 1.0f}, {0.0f, -170.0f}, {460.0f, 50.0f}, 34.0f);
  title->colour = engine::Colour(0.78f, 0.91f, 1.0f, 1.0f);
  title_ = engine::Ref<engine::TextWidget>(title);
  engine::TextWidget* note = AddText(node, "Note", {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 200.0f}, 28.0f);
  note_ = engine::Ref<engine::TextWidget>(note);
  engine::Node* grid = GetScene().CreateNode("Sections", node);
  ScreenWidgets::Place(grid, {0.5f, 0.5f}, {0.0f, 10.0f}, {460.0f, 480.0f});
  grid_ = engine::Ref<engine::Node>(grid);
  earlier_ = engine::Ref<engine::Node>(AddButton(node, "Earlier", "EARLIER", "ButtonMedium", {0.5f, 0.0f}, {-150.0f, 200.0f},
                                                 {150.0f, 64.0f}, this, [this] { Turn(-1); }));
  later_ = engine::Ref<engine::Node>(AddButton(node, "Later", "LATER", "ButtonMedium", {0.5f, 0.0f}, {150.0f, 200.0f},
                                               {150.0f, 64.0f}, this, [this] { Turn(1); }));
  AddButton(node, "Back", "BACK", "ButtonMedium", {0.5f, 0.0f}, {0.0f, 96.0f}, {170.0f, 76.0f}, this, [this] { Close(); });
}

void SectionChooser::Fill() {
  engine::Node* grid = grid_.Get();
  if (!grid) return;
  // The page's buttons go (a copy of the list: outside a frame the scene unlinks them at once).
  const std::vector<std::shared_ptr<engine::Node>> old = grid->Children();
  for (const auto& child : old)
    if (!child->IsDestroyed()) {
      // Hidden first, so that an old button does not show beside the new ones if the scene removes
      // it later than this call.
      child->SetShown(false);
      GetScene().Destroy(child.get());
    }
  if (engine::TextWidget* note = note_.Get()) note->text = fault_;
  const int count = static_cast<int>(sections_.size());
  // Rounds up: with a PageSize of 10, 23 sections give (23 + 9) / 10 = 3 pages. No sections count
  // as one page, which keeps Later hidden.
  const int pages = count > 0 ? (count + PageSize - 1) / PageSize : 1;
  // Two columns, down the page: the first five on the left.
  const int rows = PageSize / 2;
  for (int i = page_ * PageSize; i < count && i < (page_ + 1) * PageSize; ++i) {
    const int slot = i - page_ * PageSize;
    // With five rows, slot 7 falls in the right column at row 7 % 5 = 2, so y is 190 - 2 * 95 = 0.
    const float x = slot < rows ? -116.0f : 116.0f;
    const float y = 190.0f - static_cast<float>(slot % rows) * 95.0f;
    const int number = i + 1;
    AddButton(grid, "Section" + std::to_string(number), SectionLabel(number, sections_[static_cast<std::size_t>(i)]),
              "ButtonMedium", {0.5f, 0.5f}, {x, y}, {220.0f, 76.0f}, this, [this, number] { Choose(number); }, 0.3f);
  }
  if (engine::Node* earlier = earlier_.Get()) earlier->SetShown(page_ > 0);
  if (engine::Node* later = later_.Get()) later->SetShown(page_ + 1 < pages);
}

void SectionChooser::Turn(int pages) {
  const int count = static_cast<int>(sections_.size());
  // The last page's index, not the number of pages: 20 sections at 10 a page give 19 / 10 = 1. The
  // clamp then keeps a turn past either end on the page it was.
  const int last = count > 0 ? (count - 1) / PageSize : 0;
  page_ = std::clamp(page_ + pages, 0, last);
  Fill();
}

// The chooser hides before Practise is called and does not come back on failure: the song list
// returns instead, unless a level error is set.
void SectionChooser::Choose(int section) {
  GetNode()->SetShown(false);
  if (!GameManager::ins()->Practise(level_, section)) {
    // Nothing changed (or the error screen shows why): the list again.
    if (GameManager::ins()->levelError.empty()) Close();
  }
}

// Open hid the song list, so it has to be shown again here, or neither screen would be up.
void SectionChooser::Close() {
  GetNode()->SetShown(false);
  if (auto* list = UIManager::ins()->GetUI<GameMusicUI>()) list->Show();
}
