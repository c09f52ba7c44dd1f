/*
 * Builds interface nodes under a parent and hands back the new widget or node for the caller to
 * keep. Place and Fill are the two layout bases: each adds the rectangle to a node, so a node gets
 * one or the other. Text builds on Place and Label on Fill, while Button uses both: a placed node
 * with a face and a click listener, and a filling label as its child.
 */
#include "game/ui/screen_widgets.h"

#include <utility>  // the call

#include "engine/app/runtime.h"               // the button faces
#include "engine/resources/resource_store.h"  // loading them
#include "engine/scene/node.h"                // widget nodes
#include "engine/scene/scene.h"               // making them
#include "engine/ui/button.h"                 // buttons
#include "engine/ui/image_widget.h"           // button faces
#include "engine/ui/sprite.h"                 // the face's sprite
#include "engine/ui/text_widget.h"            // texts
#include "engine/ui/ui_rect.h"                // layout

namespace ScreenWidgets {

engine::UiRect* Place(engine::Node* node, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto* rect = node->AddBehaviour<engine::UiRect>();
  // Both anchors on one point leave nothing to stretch with, so `size` is the full width and
  // height.
  rect->anchorMin = rect->anchorMax = anchor;
  rect->anchoredPosition = position;
  rect->size = size;
  return rect;
}

engine::UiRect* Fill(engine::Node* node) {
  auto* rect = node->AddBehaviour<engine::UiRect>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  // The anchors already span the parent, so the size adds nothing to that span.
  rect->size = {0.0f, 0.0f};
  return rect;
}

engine::TextWidget* Label(engine::Node* parent, const std::string& text, float fontSize) {
  engine::Node* node = parent->GetScene().CreateNode("Label", parent);
  Fill(node);
  auto* label = node->AddBehaviour<engine::TextWidget>();
  label->text = text;
  label->fontSize = fontSize;
  return label;
}

engine::TextWidget* Text(engine::Node* parent, const std::string& name, const std::string& text, float fontSize,
                         glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  engine::Node* node = parent->GetScene().CreateNode(name, parent);
  Place(node, anchor, position, size);
  auto* widget = node->AddBehaviour<engine::TextWidget>();
  widget->text = text;
  widget->fontSize = fontSize;
  return widget;
}

engine::Node* Button(engine::Node* parent, const std::string& name, const std::string& text, const char* face,
                     glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const engine::Object* owner,
                     std::function<void()> call) {
  engine::Node* node = parent->GetScene().CreateNode(name, parent);
  Place(node, anchor, position, size);
  auto* image = node->AddBehaviour<engine::ImageWidget>();
  image->colour = ButtonBlue;
  image->sprite = engine::Runtime::Current().Resources().LoadAsset<engine::Sprite>(std::string("Sprites/") + face);
  node->AddBehaviour<engine::Button>()->AddClickListener(owner, std::move(call));
  // The label is a child node, so a caller holding the returned button node must search its
  // children to change the text. At a height of 76 the font is 34.2.
  engine::TextWidget* label = Label(node, text, size.y * 0.45f);
  label->colour = LabelDark;
  return node;
}

}  // namespace ScreenWidgets
