// Interface cost per frame: laying out a song-list screen (a title, a scroll area with 30 cards
// of an image, two texts and a button) and building its overlay quads, at 1080 x 1920; and the
// layout walk a press makes to find the button under the pointer. Glyphs are rasterised in the
// first iteration only (the atlas keeps them), as in a running game.
#include <fstream>  // the font
#include <memory>   // widgets
#include <sstream>  // reading the font
#include <string>   // card texts

#include <benchmark/benchmark.h>  // the harness

#include "engine/app/display.h"         // the screen
#include "engine/input/input.h"         // a press
#include "engine/scene/scene.h"         // the widget tree
#include "engine/ui/button.h"           // cards
#include "engine/ui/canvas.h"           // measured
#include "engine/ui/image_widget.h"     // cards
#include "engine/ui/scroll_area.h"      // the list
#include "engine/ui/text_widget.h"      // texts
#include "engine/ui/vertical_list.h"    // the list

namespace {

struct SongListScreen {
  engine::Scene scene;
  engine::Display display;
  engine::Canvas* canvas = nullptr;

  engine::Node* Add(const std::string& name, engine::Node* parent, glm::vec2 at, glm::vec2 size) {
    engine::Node* n = scene.CreateNode(name, parent);
    auto* r = n->AddBehaviour<engine::UiRect>();
    r->anchoredPosition = at;
    r->size = size;
    return n;
  }
  engine::TextWidget* Text(engine::Node* n, const std::string& text, float size) {
    auto* t = n->AddBehaviour<engine::TextWidget>();
    t->text = text;
    t->fontSize = size;
    return t;
  }

  SongListScreen() {
    display.windowSize = {540, 960};
    display.framebufferSize = {1080, 1920};
    engine::Node* root = scene.CreateNode("Canvas");
    canvas = root->AddBehaviour<engine::Canvas>();
    std::ifstream in(std::string(BEATSKATE_GENERATED_ASSETS) + "/Fonts/DejaVuSans.ttf", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    canvas->defaultFont = std::make_shared<engine::Font>(bytes.str());
    Text(Add("Title", root, {0, 400}, {500, 80}), "Choose a song", 48);
    engine::Node* area = Add("Songs", root, {0, -60}, {480, 700});
    engine::Node* content = Add("Content", area, {0, 0}, {0, 0});
    auto* cr = content->GetBehaviour<engine::UiRect>();
    cr->anchorMin = {0, 1};
    cr->anchorMax = {1, 1};
    cr->pivot = {0.5f, 1};
    content->AddBehaviour<engine::VerticalList>()->spacing = 12;
    area->AddBehaviour<engine::ScrollArea>()->SetContent(content);
    for (int i = 0; i < 30; ++i) {
      engine::Node* card = Add("Card" + std::to_string(i), content, {0, 0}, {460, 90});
      card->AddBehaviour<engine::ImageWidget>()->colour = {0.2f, 0.2f, 0.3f, 0.9f};
      card->AddBehaviour<engine::Button>();
      Text(Add("Name", card, {-60, 12}, {320, 40}), "Song number " + std::to_string(i + 1), 28);
      Text(Add("Level", card, {-60, -22}, {320, 30}), "Level " + std::to_string(i + 1), 20);
    }
  }
};

void BM_SongListOverlay(benchmark::State& state) {
  SongListScreen s;
  engine::OverlayList out;
  for (auto _ : state) {
    out.Clear();
    s.canvas->BuildOverlay(s.display, out);
    benchmark::DoNotOptimize(out.quads.data());
  }
  state.counters["quads"] = static_cast<double>(out.quads.size());
}
BENCHMARK(BM_SongListOverlay)->Unit(benchmark::kMicrosecond);

void BM_SongListPress(benchmark::State& state) {
  SongListScreen s;
  engine::Input input;
  for (auto _ : state) {
    input.SetPointer(true, {270, 300});
    s.canvas->HandlePointer(input, s.display);
    input.BeginFrame();
    input.SetPointer(false, {270, 300});
    s.canvas->HandlePointer(input, s.display);
    input.BeginFrame();
  }
}
BENCHMARK(BM_SongListPress)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
