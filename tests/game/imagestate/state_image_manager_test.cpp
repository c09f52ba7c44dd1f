// The text-keyed switcher: exact key match, the last of several matches, resizing to the
// texture's pixels, records left alone; and the registered names content uses.
#include <memory>  // sprites
#include <string>  // keys

#include <gtest/gtest.h>  // tests

#include "engine/reflect/enum_registry.h"                      // enumeration names
#include "engine/reflect/type_registry.h"                      // class names
#include "engine/scene/node.h"                                 // image nodes
#include "engine/ui/image_widget.h"                            // the switched images
#include "engine/ui/sprite.h"                                  // candidates
#include "engine/ui/ui_rect.h"                                 // resized rectangles
#include "game/framework/imagestate/image_state_record.h"      // records
#include "game/framework/imagestate/state_image_manager.h"     // under test
#include "game/support/game_runtime.h"                         // scene, registry

namespace {

// A sprite showing the left half of a w x h texture, so texture and shown sizes differ.
std::shared_ptr<engine::Sprite> HalfOf(int w, int h) {
  auto s = std::make_shared<engine::Sprite>();
  s->image = std::make_shared<engine::OverlayImage>();
  s->image->width = w;
  s->image->height = h;
  s->uvMax = {0.5f, 1.0f};
  return s;
}

struct Rig {
  testing_support::GameRuntime rt;
  StateImageManager* manager = rt.Scene().CreateNode("Switcher")->AddBehaviour<StateImageManager>();
  engine::ImageWidget* Image(const std::string& name) {
    engine::Node* node = rt.Scene().CreateNode(name);
    node->AddBehaviour<engine::UiRect>()->size = {7.0f, 9.0f};
    return node->AddBehaviour<engine::ImageWidget>();
  }
  static glm::vec2 SizeOf(const engine::ImageWidget* image) { return image->GetNode()->GetBehaviour<engine::UiRect>()->size; }
};

TEST(StateImageManager, SwitchesMatchingRecordsAndResizesToTheTexture) {
  Rig rig;
  auto upper = HalfOf(40, 20), lower = HalfOf(8, 4), first = HalfOf(1, 1), last = HalfOf(64, 32);
  engine::ImageWidget* a = rig.Image("A");
  engine::ImageWidget* b = rig.Image("B");
  engine::ImageWidget* untouched = rig.Image("Untouched");
  auto kept = HalfOf(2, 2);
  untouched->sprite = kept;
  rig.manager->imageStates = {
      {a, {}, {{upper, "Lock"}, {lower, "lock"}}},
      {b, {}, {{first, "Lock"}, {lower, "Other"}, {last, "Lock"}}},
      {untouched, {}, {{lower, "Other"}}},
      {nullptr, {}, {{lower, "Lock"}}},  // no image: skipped
  };

  rig.manager->Changestate(std::string("Lock"));
  EXPECT_EQ(a->sprite, upper);
  EXPECT_EQ(Rig::SizeOf(a), glm::vec2(40.0f, 20.0f));  // the texture's pixels, not the shown half
  EXPECT_EQ(b->sprite, last);                          // the last match stays
  EXPECT_EQ(Rig::SizeOf(b), glm::vec2(64.0f, 32.0f));
  EXPECT_EQ(untouched->sprite, kept);
  EXPECT_EQ(Rig::SizeOf(untouched), glm::vec2(7.0f, 9.0f));

  rig.manager->SwitchImage("lock");  // case-sensitive: another entry
  EXPECT_EQ(a->sprite, lower);
  EXPECT_EQ(Rig::SizeOf(a), glm::vec2(8.0f, 4.0f));
  EXPECT_EQ(b->sprite, last);

  rig.manager->SwitchImage("Nobody");
  rig.manager->Changestate();  // the base's requests do nothing
  EXPECT_EQ(a->sprite, lower);
  EXPECT_EQ(b->sprite, last);
}

TEST(ImageStateTypes, ContentNamesBothImageStatesInFull) {
  testing_support::GameRuntime rt;
  const auto& reg = engine::TypeRegistry::Main();
  const engine::ClassEntry* record = reg.FindByFullName("ImageState");
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->isRecord);
  ASSERT_NE(record->FindField("Sprites"), nullptr);
  EXPECT_NE(reg.FindByFullName("ImageItem"), nullptr);
  const engine::ClassEntry* component = reg.FindByFullName("Vantro.ImageState.ImageComponent");
  ASSERT_NE(component, nullptr);
  EXPECT_TRUE(component->isBehaviour);
  EXPECT_NE(component->FindMethod("ChangeState", 2), nullptr);
  ASSERT_NE(component->FindField("StateDic"), nullptr);
  EXPECT_NE(reg.FindByFullName("Vantro.ImageState.ImageComponentManager"), nullptr);
  const engine::ClassEntry* switcher = reg.FindByFullName("StateImageManager");
  ASSERT_NE(switcher, nullptr);
  EXPECT_EQ(switcher->base, reg.FindByFullName("ChangeState"));
  EXPECT_NE(switcher->FindMethod("Changestate", 1), nullptr);
  EXPECT_NE(switcher->FindMethod("Changestate", 0), nullptr);
  const engine::EnumTable* states = engine::EnumRegistry::Main().Find("Vantro.ImageState.ImageState");
  ASSERT_NE(states, nullptr);
  EXPECT_EQ(states->members.size(), 5u);
  EXPECT_NE(engine::EnumRegistry::Main().Find("Vantro.ImageState.Size"), nullptr);
}

}  // namespace
