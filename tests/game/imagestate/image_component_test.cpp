// State-switched images: what a component shows when it is created, the manager's A/B keys and
// broadcast (enabled components only, held state untouched), constant images, states without a
// sprite, a second component on one node, and ChangeComponent.
#include <memory>  // sprites
#include <string>  // node names
#include <vector>  // expected orders

#include <gtest/gtest.h>  // tests

#include "engine/core/log.h"                                     // failure lines
#include "engine/scene/node.h"                                   // image nodes
#include "engine/ui/image_widget.h"                              // the switched image
#include "engine/ui/sprite.h"                                    // table values
#include "game/framework/imagestate/image_component.h"           // under test
#include "game/framework/imagestate/image_component_manager.h"
#include "game/support/game_runtime.h"                           // scene, keyboard

namespace Vantro::ImageState {
namespace {

// A scene whose image nodes carry a template sprite and a lock and an unlock sprite.
struct Rig {
  testing_support::GameRuntime rt;
  std::shared_ptr<engine::Sprite> templ = std::make_shared<engine::Sprite>();
  std::shared_ptr<engine::Sprite> lock = std::make_shared<engine::Sprite>();
  std::shared_ptr<engine::Sprite> unlock = std::make_shared<engine::Sprite>();

  // An image node, built hidden so the table is filled before the component is created.
  ImageComponent* Image(const std::string& name, bool constant = false) {
    engine::Node* node = rt.Scene().CreateNode(name);
    node->SetShown(false);
    node->AddBehaviour<engine::ImageWidget>()->sprite = templ;
    auto* c = node->AddBehaviour<ImageComponent>();
    c->StateDic = {{ImageState::Lock, lock}, {ImageState::UnLock, unlock}};
    c->IsConstant = constant;
    node->SetShown(true);
    return c;
  }
  static std::shared_ptr<engine::Sprite> Shown(const ImageComponent* c) { return c->Image->sprite; }
  void Keys(std::vector<int> keys) {
    for (int k : keys) {
      rt.Runtime().GetInput().SetKey(k, true);
      rt.Runtime().GetInput().SetKey(k, false);
    }
    rt.Runtime().Frame(0.016f);
  }
};

TEST(ImageComponent, TakesTheManagersStateWhenCreated) {
  Rig rig;
  ImageComponent* early = rig.Image("Early");
  EXPECT_EQ(rig.Shown(early), rig.templ);  // state None: the template sprite stays
  EXPECT_EQ(early->NowState(), ImageState::None);
  ASSERT_EQ(early->Image, early->GetNode()->GetBehaviour<engine::ImageWidget>());

  rig.Keys({'A'});
  EXPECT_EQ(ImageComponentManager::ins()->State, ImageState::Lock);
  ImageComponent* late = rig.Image("Late");
  EXPECT_EQ(rig.Shown(late), rig.lock);
  EXPECT_EQ(late->NowState(), ImageState::Lock);
  EXPECT_EQ(ImageComponentManager::ins()->Find(late->GetNode()), late);
  EXPECT_EQ(ImageComponentManager::ins()->ImageList.size(), 2u);
}

TEST(ImageComponent, KeysBroadcastToEnabledComponentsOnly) {
  Rig rig;
  ImageComponent* a = rig.Image("A");
  ImageComponent* b = rig.Image("B");
  ImageComponent* fixed = rig.Image("Fixed", true);
  auto& all = ImageComponentManager::ins()->ChangeAllState;
  EXPECT_EQ(all.Owners(), (std::vector<const void*>{nullptr, a, b, fixed}));  // enabling order

  rig.Keys({'A', 'B'});  // both in one frame: B is checked last
  EXPECT_EQ(ImageComponentManager::ins()->State, ImageState::UnLock);
  EXPECT_EQ(rig.Shown(a), rig.unlock);
  EXPECT_EQ(rig.Shown(b), rig.unlock);
  EXPECT_EQ(rig.Shown(fixed), rig.templ);       // constant: never switched
  EXPECT_EQ(a->NowState(), ImageState::None);  // a broadcast does not touch the held state

  b->SetEnabled(false);
  EXPECT_EQ(all.Owners(), (std::vector<const void*>{nullptr, a, fixed}));
  rig.Keys({'A'});
  EXPECT_EQ(rig.Shown(a), rig.lock);
  EXPECT_EQ(rig.Shown(b), rig.unlock);  // disabled: keeps its sprite
  b->SetEnabled(true);
  EXPECT_EQ(all.Owners(), (std::vector<const void*>{nullptr, a, fixed, b}));
  EXPECT_EQ(rig.Shown(b), rig.unlock);  // re-enabling alone does not catch up
  rig.Keys({});                         // no key: nothing happens
  EXPECT_EQ(rig.Shown(a), rig.lock);
}

TEST(ImageComponent, NowStateAppliesOnlyChanges) {
  Rig rig;
  ImageComponent* c = rig.Image("C");
  rig.Keys({'A'});
  ASSERT_EQ(rig.Shown(c), rig.lock);
  c->SetNowState(ImageState::None);  // held state was None already: nothing happens
  EXPECT_EQ(rig.Shown(c), rig.lock);

  c->SetNowState(ImageState::Own);  // no sprite for Own: the sprite stays, the state is held
  EXPECT_EQ(rig.Shown(c), rig.lock);
  EXPECT_EQ(c->NowState(), ImageState::Own);
  c->SetNowState(ImageState::UnLock);
  EXPECT_EQ(rig.Shown(c), rig.unlock);
  c->ChangeState(ImageState::Lock, Size::Height);  // the size is ignored; the held state stays
  EXPECT_EQ(rig.Shown(c), rig.lock);
  EXPECT_EQ(c->NowState(), ImageState::UnLock);
}

TEST(ImageComponentManager, ASecondComponentOnANodeTakesNoPart) {
  Rig rig;
  ImageComponent* first = rig.Image("Twice");
  engine::LogCapture log;
  auto* second = first->GetNode()->AddBehaviour<ImageComponent>();
  second->StateDic = {{ImageState::Lock, rig.lock}};
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("\"Twice\" is listed already"), std::string::npos) << log.Errors()[0];
  EXPECT_FALSE(second->Registered());
  auto& manager = *ImageComponentManager::ins();
  EXPECT_EQ(manager.ImageList.size(), 1u);
  EXPECT_EQ(manager.Find(first->GetNode()), first);
  EXPECT_EQ(manager.ChangeAllState.Owners(), (std::vector<const void*>{nullptr, first}));
}

TEST(ImageComponentManager, ChangeComponentAppliesTheManagersOwnState) {
  Rig rig;
  ImageComponent* c = rig.Image("C");
  auto& manager = *ImageComponentManager::ins();
  manager.State = ImageState::Lock;
  manager.ChangeComponent(c->GetNode(), ImageState::UnLock);  // the argument takes no part
  EXPECT_EQ(c->NowState(), ImageState::Lock);
  EXPECT_EQ(rig.Shown(c), rig.lock);

  engine::Node* stranger = rig.rt.Scene().CreateNode("Stranger");
  EXPECT_THROW(manager.ChangeComponent(stranger, ImageState::Lock), std::invalid_argument);
  rig.rt.Scene().Destroy(c->GetNode());
  rig.rt.Runtime().Frame(0.016f);
  EXPECT_EQ(manager.ImageList.size(), 1u);  // entries stay after their nodes are gone
  EXPECT_EQ(manager.ChangeAllState.Owners(), (std::vector<const void*>{nullptr}));
}

}  // namespace
}  // namespace Vantro::ImageState
