// CardLayout: where the parts that the song list adds to a song's card sit, in one place. The
// card (440x96, the song list's template) has three columns: the song's disc on the left with
// the level's medal under it, the name with the best result's line under it in the middle, and
// on the right the card's buttons, PRACTICE alone in the middle of the column or, on an imported
// song's card, PRACTICE over REMOVE. Does not: make any widget (the best results' view, the
// section chooser and the card's removal make theirs) or choose what they show.
#pragma once

#include <glm/vec2.hpp>  // positions and sizes

namespace engine {
class Node;
}

namespace CardLayout {

// The right column's buttons: anchored on the card's right middle, this wide.
inline constexpr float ButtonWidth = 108.0f;
inline constexpr float ButtonCentreX = -(ButtonWidth / 2 + 10.0f);
// The middle column, from the card's lower left: the name's right end stays clear of the buttons.
inline constexpr float MiddleLeft = 100.0f, MiddleRight = 440.0f - ButtonWidth - 20.0f;
inline constexpr float MiddleCentreX = (MiddleLeft + MiddleRight) / 2, MiddleWidth = MiddleRight - MiddleLeft;
// The best line under the name, and the medal under the disc (from the card's lower left).
inline constexpr glm::vec2 BestLineCentre{MiddleCentreX, 22.0f}, BestLineSize{MiddleWidth, 26.0f};
inline constexpr glm::vec2 MedalCentre{52.0f, 11.0f}, MedalSize{84.0f, 18.0f};
// The disc, raised and a little smaller when a medal sits under it.
inline constexpr glm::vec2 DiscCentre{52.0f, 0.0f}, DiscSize{64.0f, 64.0f};
inline constexpr glm::vec2 DiscOverMedalCentre{52.0f, 9.0f}, DiscOverMedalSize{54.0f, 54.0f};

// Places the card's buttons ("Practice", "Remove", whichever it has) in the right column and
// keeps the name ("Name") in the middle column, clear of them.
void PlaceButtons(engine::Node& card);
// Raises the disc ("Icon") over the medal when `medal`, else centres it.
void PlaceDisc(engine::Node& card, bool medal);

}  // namespace CardLayout
