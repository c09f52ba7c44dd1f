// A canvas in a scene of its own, with helpers to add widgets under it and to click.
#pragma once

#include <fstream>   // the font file
#include <memory>    // the font
#include <sstream>   // reading it
#include <string>    // names

#include "engine/app/display.h"       // screen sizes
#include "engine/input/input.h"       // scripted pointer
#include "engine/render/overlay.h"    // built quads
#include "engine/scene/scene.h"       // the widget tree
#include "engine/ui/canvas.h"         // under test
#include "engine/ui/font.h"           // the default font
#include "engine/ui/ui_rect.h"        // placement

namespace ui_testing {

inline std::shared_ptr<engine::Font> DejaVu() {
  static std::shared_ptr<engine::Font> font = [] {
    std::ifstream in(std::string(BEATSKATE_GENERATED_ASSETS) + "/Fonts/DejaVuSans.ttf", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return std::make_shared<engine::Font>(bytes.str());
  }();
  return font;
}

struct CanvasScene {
  engine::Scene scene;
  engine::Display display;  // 540 x 960, one pixel per window unit
  engine::Node* root = nullptr;
  engine::Canvas* canvas = nullptr;

  CanvasScene() {
    root = scene.CreateNode("Canvas");
    canvas = root->AddBehaviour<engine::Canvas>();
    canvas->defaultFont = DejaVu();
  }
  // A node with a rectangle of `size` whose pivot sits at `position` from the parent's centre.
  engine::Node* Add(const std::string& name, glm::vec2 position, glm::vec2 size, engine::Node* parent = nullptr) {
    engine::Node* n = scene.CreateNode(name, parent ? parent : root);
    auto* r = n->AddBehaviour<engine::UiRect>();
    r->anchoredPosition = position;
    r->size = size;
    return n;
  }
  engine::OverlayList Build() {
    engine::OverlayList out;
    canvas->BuildOverlay(display, out);
    return out;
  }
  // Press at one window point and release at another, one frame each.
  void Drag(glm::vec2 from, glm::vec2 to) {
    engine::Input input;
    input.SetPointer(true, from);
    canvas->HandlePointer(input, display);
    input.BeginFrame();
    input.MovePointer(to);
    canvas->HandlePointer(input, display);
    input.BeginFrame();
    input.SetPointer(false, to);
    canvas->HandlePointer(input, display);
  }
  void Click(glm::vec2 at) { Drag(at, at); }
};

}  // namespace ui_testing
