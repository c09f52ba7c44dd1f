// SectionChooser: practice from a section, chosen on a song card. Each card gets a small
// PRACTICE button at its right end (AddEntry, the card's name drawn narrower beside it); it
// opens this screen over the song list: the song's name and one button per section of its
// level (level_sections.h: its number, its time in the song, why it starts there), a page of
// PageSize at a time with EARLIER and LATER for a long song, and BACK to the list. A section's
// button starts the practice (GameManager::Practise), whose start screen shows next.
//
// Built in code under the interface canvas (no template), in the game's style; node names for
// whoever drives the screen: "Practice" (on each card), "Section1", "Section2", ... (by the
// section's number), "Earlier", "Later", "Back". A level whose road table does not load shows
// the reason instead of its sections.
#pragma once

#include <cstdint>  // level numbers
#include <string>   // the song's name
#include <vector>   // the sections

#include "engine/core/object.h"          // widgets by liveness
#include "engine/scene/behaviour.h"      // base
#include "game/track/level_sections.h"   // a level's sections

namespace engine {
class Node;
class TextWidget;
}  // namespace engine
class MusicCard;

class SectionChooser : public engine::Behaviour {
public:
  static constexpr int PageSize = 10;

  // Adds the PRACTICE button to a song card.
  static void AddEntry(MusicCard& card);
  // Opens the screen (made on first use) for `level`, over the song list.
  static SectionChooser* Open(int32_t level);

  int32_t Level() const { return level_; }
  const std::vector<LevelSection>& Sections() const { return sections_; }
  int Page() const { return page_; }
  // Starts the practice from section `section` (from 1).
  void Choose(int section);
  void Close();  // back to the song list
  void Turn(int pages);

private:
  void Build();
  void Fill();  // the buttons of the page shown

  int32_t level_ = 0;
  std::vector<LevelSection> sections_;
  std::string fault_;  // why the level's sections could not be read
  int page_ = 0;
  engine::Ref<engine::TextWidget> title_;
  engine::Ref<engine::TextWidget> note_;
  engine::Ref<engine::Node> grid_;
  engine::Ref<engine::Node> earlier_;
  engine::Ref<engine::Node> later_;
};
