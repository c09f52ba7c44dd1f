// ScreenWidgets: the pieces of the screens built in code (the calibration, the settings) in the
// game's style: a rectangle placed on an anchor, a label filling its parent, a text in a
// rectangle of its own, and a button with a face the content tools draw at the button's size,
// tinted in the song list's blue, with a dark label. Does not: lay out a screen or keep any
// widget (the screens hold theirs).
#pragma once

#include <functional>  // button calls
#include <string>      // texts

#include <glm/vec2.hpp>  // anchors and sizes

#include "engine/core/colour.h"  // tints

namespace engine {
class Node;
class Object;
class TextWidget;
class UiRect;
}  // namespace engine

namespace ScreenWidgets {

// The song list's button blue, and the dark of a button's label.
inline const engine::Colour ButtonBlue{0.5f, 0.85f, 1.0f, 1.0f};
inline const engine::Colour ButtonYellow{1.0f, 0.82f, 0.23f, 1.0f};
inline const engine::Colour LabelDark{0.06f, 0.08f, 0.16f, 1.0f};
// The dark over the scene behind a screen built in code (the settings, the Sync screen).
inline const engine::Colour ScreenDark{0.04f, 0.05f, 0.09f, 0.92f};
// The titles' warm white and the shadow the start screen's texts cast.
inline const engine::Colour TitleWhite{1.0f, 0.96f, 0.82f, 1.0f};
inline const engine::Colour ShadowDark{0.04f, 0.05f, 0.1f, 0.8f};

// A rectangle of `size` at `position` from one anchor point of its parent.
engine::UiRect* Place(engine::Node* node, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A rectangle over the whole of its parent (a screen's backdrop, a label's area).
engine::UiRect* Fill(engine::Node* node);
// A centred label filling `parent`.
engine::TextWidget* Label(engine::Node* parent, const std::string& text, float fontSize);
// A text in a node of its own, `name`, placed as Place does.
engine::TextWidget* Text(engine::Node* parent, const std::string& name, const std::string& text, float fontSize,
                         glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// A button in the game's style: the face "Sprites/<face>" in blue, a dark label of `text`
// (0.45 of its height), calling `call` on a click while `owner` lives.
engine::Node* Button(engine::Node* parent, const std::string& name, const std::string& text, const char* face,
                     glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const engine::Object* owner,
                     std::function<void()> call);

}  // namespace ScreenWidgets
