// Interface layout: rectangles from anchors, pivot, anchored position and size; the canvas
// scale at several screen sizes; node scale about the pivot; the vertical list and the scroll
// area's bounds and clip.
#include <gtest/gtest.h>  // tests

#include "engine/ui/image_widget.h"   // something that draws
#include "engine/ui/scroll_area.h"    // under test
#include "engine/ui/vertical_list.h"  // under test
#include "ui_fixture.h"               // a canvas

namespace {

using engine::UiBox;
using engine::UiRect;

// Checks the path from layout fields to boxes on the screen. A rectangle is first placed inside
// its parent in canvas units with y up; the canvas then applies its scale and the nodes' scales
// and flips y to give framebuffer pixels. The list and scroll area tests share a scene in which a
// list stacks rows inside a clipped area, and build it before reading boxes, so that the rows have
// been stacked. Expected numbers follow from a canvas of 540 x 960 units, whose centre is (270,
// 480).
TEST(UiRectTest, PlacesByAnchorsPivotPositionAndSize) {
  const UiBox parent{{0, 0}, {200, 100}};
  struct Case {
    const char* what;
    // The anchors pick a box in the parent, size is added to that box's extent, and the pivot
    // point lands at the anchor plus position. For the inset case the anchors span 200 x 100, so
    // the size is 180 x 90 about (100, 50), giving (10, 5) to (190, 95).
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    UiBox expected;
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}, {{90, 45}, {110, 55}}},
      {"offset from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -5}, {20, 10}, {{100, 40}, {120, 50}}},
      {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {20, 10}, {{5, 85}, {25, 95}}},
      {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {20, 10}, {{180, 0}, {200, 10}}},
      {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {200, 100}}},
      {"stretched, inset by a negative size", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {{10, 5}, {190, 95}}},
      {"full width strip at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {{0, 70}, {200, 100}}},
  };
  for (const Case& c : cases) {
    UiRect r;
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.position;
    r.size = c.size;
    const UiBox b = r.Place(parent);
    EXPECT_EQ(b.min, c.expected.min) << c.what;
    EXPECT_EQ(b.max, c.expected.max) << c.what;
  }
}

// The scale is the smaller of width / 540 and height / 960, and the bounds are the framebuffer
// divided by it. For 1080 x 960 the ratios are 2 and 1, so the scale is 1 and the extra width
// becomes room in the layout, not larger widgets.
TEST(CanvasTest, ScalesByTheSmallerRatioOfFramebufferToReference) {
  struct Case {
    glm::vec2 framebuffer;
    float scale;
    glm::vec2 bounds;
  } cases[] = {
      {{540, 960}, 1.0f, {540, 960}},
      {{1080, 1920}, 2.0f, {540, 960}},     // a high-density phone: same layout, twice the pixels
      {{1080, 960}, 1.0f, {1080, 960}},     // landscape-ish: height limits, the width grows
      {{540, 1920}, 1.0f, {540, 1920}},     // tall: width limits
      {{270, 480}, 0.5f, {540, 960}},
  };
  ui_testing::CanvasScene s;
  for (const Case& c : cases) {
    s.display.framebufferSize = c.framebuffer;
    EXPECT_FLOAT_EQ(s.canvas->ScaleFor(s.display), c.scale) << c.framebuffer.x << "x" << c.framebuffer.y;
    EXPECT_EQ(s.canvas->Bounds(s.display).max, c.bounds);
  }
}

TEST(CanvasTest, DrawsInFramebufferPixelsWithYDown) {
  ui_testing::CanvasScene s;
  s.display.windowSize = {540, 960};
  s.display.framebufferSize = {1080, 1920};
  engine::Node* n = s.Add("Box", {0, 0}, {100, 50});
  auto* r = n->GetBehaviour<UiRect>();
  r->anchorMin = r->anchorMax = r->pivot = {0, 1};  // hangs from the top-left corner
  // Negative y moves down from the top edge. At scale 2 the corner lands at (20, 40) in pixels,
  // and 100 x 50 units become 200 x 100 pixels, ending at (220, 140).
  r->anchoredPosition = {10, -20};
  n->AddBehaviour<engine::ImageWidget>();
  const engine::OverlayList out = s.Build();
  ASSERT_EQ(out.quads.size(), 1u);
  EXPECT_EQ(out.quads[0].min, glm::vec2(20, 40));
  EXPECT_EQ(out.quads[0].max, glm::vec2(220, 140));
  EXPECT_EQ(s.canvas->ScreenBox(s.display, *n).min, glm::vec2(20, 40));
}

TEST(CanvasTest, NodeScaleGrowsTheSubtreeAboutThePivot) {
  ui_testing::CanvasScene s;
  engine::Node* n = s.Add("Score", {0, 0}, {100, 50});
  // Only the parent gets a scale, so the child's box shows both its offset and its size going
  // through it.
  engine::Node* child = s.Add("Inner", {25, 0}, {10, 10}, n);
  n->SetLocalScale({2, 2, 1});
  // Centred at (270, 480): 200 x 100 about the centre; the child 20 x 20, 50 px right of it.
  const UiBox box = s.canvas->ScreenBox(s.display, *n);
  EXPECT_EQ(box.min, glm::vec2(170, 430));
  EXPECT_EQ(box.max, glm::vec2(370, 530));
  const UiBox inner = s.canvas->ScreenBox(s.display, *child);
  EXPECT_EQ(inner.min, glm::vec2(310, 470));
  EXPECT_EQ(inner.max, glm::vec2(330, 490));
}

TEST(CanvasTest, HiddenNodesAndDisabledWidgetsDrawNothingLaterSiblingsDrawOnTop) {
  ui_testing::CanvasScene s;
  auto* a = s.Add("A", {0, 0}, {10, 10})->AddBehaviour<engine::ImageWidget>();
  auto* b = s.Add("B", {0, 0}, {10, 10})->AddBehaviour<engine::ImageWidget>();
  auto* c = s.Add("C", {0, 0}, {10, 10})->AddBehaviour<engine::ImageWidget>();
  a->colour = {1, 0, 0, 1};
  b->colour = {0, 1, 0, 1};
  c->colour = {0, 0, 1, 1};
  auto out = s.Build();
  ASSERT_EQ(out.quads.size(), 3u);
  // The list is in drawing order, so the last quad is the one on top.
  EXPECT_EQ(out.quads[2].colour, glm::vec4(0, 0, 1, 1));
  // Two separate ways to stop drawing: B's whole node is hidden, while C's node stays shown with
  // only its widget disabled.
  b->GetNode()->SetShown(false);
  c->SetEnabled(false);
  out = s.Build();
  ASSERT_EQ(out.quads.size(), 1u);
  EXPECT_EQ(out.quads[0].colour, glm::vec4(1, 0, 0, 1));
}

// A scroll area 100 high at the canvas centre with a list of five 40-high rows, 10 apart.
struct SongList : ui_testing::CanvasScene {
  engine::Node* area = nullptr;
  engine::Node* content = nullptr;
  engine::ScrollArea* scroll = nullptr;
  engine::VerticalList* list = nullptr;
  std::vector<engine::Node*> rows;
  SongList() {
    area = Add("Area", {0, 0}, {200, 100});
    scroll = area->AddBehaviour<engine::ScrollArea>();
    // The zero size is deliberate: the anchors below stretch the content over the area's full
    // width, and the list sets its height. With the pivot on the top edge, the content grows
    // downwards as rows are added.
    content = Add("Content", {0, 0}, {0, 0}, area);
    auto* r = content->GetBehaviour<UiRect>();
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    list = content->AddBehaviour<engine::VerticalList>();
    list->spacing = 10;
    list->paddingTop = 5;
    scroll->SetContent(content);
    for (int i = 0; i < 5; ++i) {
      rows.push_back(Add("Row" + std::to_string(i), {0, 0}, {180, 40}, content));
      rows.back()->AddBehaviour<engine::ImageWidget>();
    }
  }
};

TEST(VerticalListTest, StacksShownRowsFromTheTopAndFitsItsHeight) {
  SongList s;
  // A hidden row takes no space and no gap, so row 2 moves up into the slot at 485 that row 1
  // would have had.
  s.rows[1]->SetShown(false);
  // The quads are dropped; the build is there so that the rows are stacked before their boxes are
  // read.
  s.Build();
  // Area top is at y = 480 - 50 = 430 (framebuffer); rows at 5, 55, 105, 155 below it.
  const float tops[] = {435, -1, 485, 535, 585};
  // Row 1 is left out of the loop, so its -1 in the table is never compared.
  for (int i : {0, 2, 3, 4}) EXPECT_EQ(s.canvas->ScreenBox(s.display, *s.rows[i]).min.y, tops[i]) << i;
  // Top padding, four shown rows and the three gaps between them: 195. The hidden row adds
  // nothing, and no gap follows the last row.
  EXPECT_FLOAT_EQ(s.content->GetBehaviour<UiRect>()->size.y, 5 + 4 * 40 + 3 * 10);
}

TEST(ScrollAreaTest, ClipsItsContentAndScrollsWithinBounds) {
  SongList s;
  engine::OverlayList out = s.Build();
  ASSERT_EQ(out.quads.size(), 5u);
  // The clip is the area's own box, as left, top, right, bottom. Rows 2 to 4 start at 535 or
  // lower, below its bottom edge at 530, yet still give quads: cutting them off is left to the
  // clip.
  for (const auto& q : out.quads) EXPECT_EQ(q.clip, glm::vec4(170, 430, 370, 530));
  // Content 5 + 5*40 + 4*10 = 245 high, view 100: offsets 0..145.
  s.scroll->ScrollBy(-30);
  EXPECT_FLOAT_EQ(s.scroll->Offset(), 0);
  // Ends at 100 and not 70, because the part of the earlier -30 that went past the top was
  // discarded, not saved up.
  s.scroll->ScrollBy(100);
  EXPECT_FLOAT_EQ(s.scroll->Offset(), 100);
  // The row's top was at 435 and moves up by the offset, with no new build in between.
  EXPECT_EQ(s.canvas->ScreenBox(s.display, *s.rows[0]).min.y, 335);
  s.scroll->ScrollBy(1000);
  EXPECT_FLOAT_EQ(s.scroll->Offset(), 145);
  // A drag upwards of 40 window units scrolls on by 40.
  s.scroll->ScrollBy(-145);
  // Pointer y counts downwards, so going from 500 to 460 is an upward drag, and it raises the
  // offset by the full 40.
  s.Drag({270, 500}, {270, 460});
  EXPECT_FLOAT_EQ(s.scroll->Offset(), 40);
}

TEST(ScrollAreaTest, ContentThatIsDestroyedIsNoLongerScrolled) {
  SongList s;
  s.Build();
  s.scene.Destroy(s.content);
  // From here on s.content and s.rows point to destroyed nodes, so the test goes through the
  // scroll area and the canvas only. The rows went with their parent, which is why the last build
  // gives no quads.
  s.scene.FlushDestroyed();
  EXPECT_EQ(s.scroll->Content(), nullptr);
  s.scroll->ScrollBy(10);
  EXPECT_FLOAT_EQ(s.scroll->Offset(), 0);
  EXPECT_TRUE(s.Build().quads.empty());
}

}  // namespace
