// Trigger contacts: who hears a contact begin and how often, hidden nodes, swept feet at a low
// frame rate, callbacks that hide or destroy what they touched, and colliders from templates.
#include <filesystem>  // the runtime's data folder
#include <string>  // recorded contacts
#include <vector>  // recorded contacts

#include <gtest/gtest.h>  // tests

#include "engine/app/runtime.h"               // the frame order
#include "engine/core/log.h"                  // no error lines
#include "engine/physics/collider.h"          // under test
#include "engine/physics/contact_world.h"     // under test
#include "engine/reflect/class_builder.h"     // fixture registration
#include "engine/resources/resource_store.h"  // colliders from templates
#include "engine/scene/scene.h"               // nodes
#include "support/fixture_types.h"            // registration before the seal

namespace {

std::vector<std::string>* gHeard = nullptr;

// Notes "<node> met <other node> (<other tag>)"; can hide or destroy what it meets.
class ContactLog : public engine::Behaviour {
public:
  bool hideOther = false;
  bool destroyOther = false;
  int frames = 0;

protected:
  void OnFrame() override { ++frames; }
  void OnContactBegin(engine::Collider& other) override {
    engine::Node* node = other.GetNode();
    if (gHeard) gHeard->push_back(GetNode()->Name() + " met " + node->Name() + " (" + node->Tag() + ")");
    if (hideOther) node->SetShown(false);
    if (destroyOther) GetScene().Destroy(node);
  }
};

const bool registeredContactFixtures = testing_support::AddRegistration(1, [](engine::TypeRegistry& r) {
  engine::RegisterClass<ContactLog>(r, "ContactLog", "PhysicsFixture");
});

class ContactWorldTest : public ::testing::Test {
protected:
  void SetUp() override { gHeard = &heard; }
  void TearDown() override { gHeard = nullptr; }

  engine::ContactWorld& World() { return scene.System<engine::ContactWorld>(); }
  void Step() { World().Step(scene); }
  std::vector<std::string> TakeHeard() {
    auto out = std::move(heard);
    heard.clear();
    return out;
  }

  engine::SphereCollider* Foot(const std::string& name, glm::vec3 at, float radius = 0.1f) {
    engine::Node* n = scene.CreateNode(name);
    n->SetTag("Foot");
    n->SetPosition(at);
    auto* c = n->AddBehaviour<engine::SphereCollider>();
    c->radius = radius;
    c->SetMoving(true);
    n->AddBehaviour<ContactLog>();
    return c;
  }
  engine::BoxCollider* Cube(const std::string& name, glm::vec3 at, const std::string& tag = "short",
                            engine::Node* parent = nullptr) {
    engine::Node* n = scene.CreateNode(name, parent);
    n->SetTag(tag);
    n->SetPosition(at);
    auto* c = n->AddBehaviour<engine::BoxCollider>();
    c->size = glm::vec3(0.25f);
    n->AddBehaviour<ContactLog>();
    return c;
  }

  std::vector<std::string> heard;
  engine::Scene scene;
};

using Heard = std::vector<std::string>;

TEST_F(ContactWorldTest, BothNodesHearABeginOnceWithTheOtherColliderAndTag) {
  auto* foot = Foot("L", {-2, 0, 0});
  auto* cube = Cube("C", {0, 0, 0});
  Step();
  EXPECT_EQ(TakeHeard(), Heard{});

  foot->GetNode()->SetPosition({0.1f, 0, 0});
  Step();
  EXPECT_EQ(TakeHeard(), (Heard{"L met C (short)", "C met L (Foot)"}));
  EXPECT_TRUE(World().InContact(*foot, *cube));

  foot->GetNode()->SetPosition({-0.1f, 0, 0});  // still touching: no second begin
  Step();
  EXPECT_EQ(TakeHeard(), Heard{});

  foot->GetNode()->SetPosition({-2, 0, 0});  // apart, then back: a new contact
  Step();
  EXPECT_FALSE(World().InContact(*foot, *cube));
  foot->GetNode()->SetPosition({0, 0.1f, 0});
  Step();
  EXPECT_EQ(TakeHeard(), (Heard{"L met C (short)", "C met L (Foot)"}));
}

TEST_F(ContactWorldTest, HiddenNodesAndDisabledCollidersTakeNoPart) {
  auto* foot = Foot("L", {0, 0, 0});
  auto* cube = Cube("C", {0, 0, 0});
  cube->GetNode()->SetShown(false);
  Step();
  EXPECT_EQ(TakeHeard(), Heard{});

  cube->GetNode()->SetShown(true);  // shown where the foot already is
  Step();
  EXPECT_EQ(TakeHeard(), (Heard{"L met C (short)", "C met L (Foot)"}));

  foot->GetNode()->SetShown(false);  // leaving ends the contact...
  Step();
  EXPECT_EQ(World().ContactCount(), 0u);
  foot->GetNode()->SetShown(true);  // ...and coming back begins another
  Step();
  EXPECT_EQ(TakeHeard(), (Heard{"L met C (short)", "C met L (Foot)"}));

  foot->SetEnabled(false);
  foot->GetNode()->SetPosition({0.05f, 0, 0});
  Step();
  EXPECT_FALSE(foot->IsInWorld());
  EXPECT_EQ(TakeHeard(), Heard{});

  // A collider under a hidden parent is out too.
  foot->SetEnabled(true);
  engine::Node* group = scene.CreateNode("Group");
  Cube("D", {0, 0, 0}, "diamond", group);
  group->SetShown(false);
  Step();
  EXPECT_EQ(TakeHeard(), (Heard{"L met C (short)", "C met L (Foot)"}));
}

TEST_F(ContactWorldTest, AFootSweptPastACubeBetweenFramesStillMeetsIt) {
  // At 20 frames a second a sway of 4 units per second moves a foot 0.2 per frame: more than
  // the foot (0.1 across) and the cube (0.25) together, so the poses of the two frames miss it.
  auto* foot = Foot("L", {-0.3f, 0, 0}, 0.05f);
  Cube("C", {0, 0, 0});
  Step();
  foot->GetNode()->SetPosition({0.3f, 0, 0});
  Step();
  EXPECT_EQ(TakeHeard(), (Heard{"L met C (short)", "C met L (Foot)"}));
  EXPECT_EQ(World().ContactCount(), 0u);  // passed through: not in contact afterwards

  // A foot carried by its parent along the track is swept the same way.
  engine::Node* body = scene.CreateNode("Body");
  foot->GetNode()->SetParent(body, false);
  foot->GetNode()->SetLocalPosition({0, 0, 0});
  body->SetPosition({0, 0, -5});
  Cube("Far", {0, 0, 5});
  Step();
  body->SetPosition({0, 0, 8});
  Step();
  EXPECT_EQ(TakeHeard(), (Heard{"L met C (short)", "C met L (Foot)", "L met Far (short)", "Far met L (Foot)"}));

  // A jump is not a journey.
  foot->ResetSweep();
  body->SetPosition({0, 0, -8});
  Step();
  EXPECT_EQ(TakeHeard(), Heard{});
}

TEST_F(ContactWorldTest, TwoMovingCollidersMeetEachOther) {
  auto* left = Foot("L", {-1, 0, 0});
  auto* right = Foot("R", {1, 0, 0});
  Step();
  left->GetNode()->SetPosition({1, 0, 0});  // they cross on the way
  right->GetNode()->SetPosition({-1, 0, 0});
  Step();
  EXPECT_EQ(TakeHeard(), (Heard{"L met R (Foot)", "R met L (Foot)"}));
}

// A cube that joins after another left takes the slot it freed, so slot order and joining
// order differ; the contacts of the last step are still found, and each touching cube is met
// once however many steps the foot stays on them.
TEST_F(ContactWorldTest, ACubeInAFreedSlotIsMetOnceAmongOthers) {
  struct Case {
    const char* what;
    int leaving;  // which of the three cubes made first leaves before "N" joins
    bool destroy; // it leaves by being destroyed, else by being hidden
    Heard heard;
  };
  const Case cases[] = {
      {"the first slot, hidden", 0, false, {"L met B (short)", "B met L (Foot)", "L met C (short)", "C met L (Foot)", "L met N (short)", "N met L (Foot)"}},
      {"the first slot, destroyed", 0, true, {"L met B (short)", "B met L (Foot)", "L met C (short)", "C met L (Foot)", "L met N (short)", "N met L (Foot)"}},
      {"the middle slot, hidden", 1, false, {"L met A (short)", "A met L (Foot)", "L met C (short)", "C met L (Foot)", "L met N (short)", "N met L (Foot)"}},
      {"the middle slot, destroyed", 1, true, {"L met A (short)", "A met L (Foot)", "L met C (short)", "C met L (Foot)", "L met N (short)", "N met L (Foot)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Scene own;  // a world of its own per case: slots start from 0
    std::vector<std::string> heardHere;
    gHeard = &heardHere;
    auto put = [&own](const std::string& name, float x, bool moving) {
      engine::Node* n = own.CreateNode(name);
      n->SetTag(moving ? "Foot" : "short");
      n->SetPosition({x, 0, 0});
      if (moving) {
        auto* foot = n->AddBehaviour<engine::SphereCollider>();
        foot->radius = 0.3f;
        foot->SetMoving(true);
      } else {
        n->AddBehaviour<engine::BoxCollider>()->size = glm::vec3(0.25f);
      }
      n->AddBehaviour<ContactLog>();
      return n;
    };
    engine::Node* foot = put("L", -5, true);
    const float xs[] = {-0.2f, 0, 0.2f};
    engine::Node* cubes[] = {put("A", xs[0], false), put("B", xs[1], false), put("C", xs[2], false)};
    auto& world = own.System<engine::ContactWorld>();
    world.Step(own);
    if (c.destroy) {
      own.Destroy(cubes[c.leaving]);
    } else {
      cubes[c.leaving]->SetShown(false);
    }
    put("N", xs[c.leaving], false);
    world.Step(own);
    EXPECT_EQ(world.ColliderCount(), 4u);
    for (int step = 0; step < 4; ++step) {
      foot->SetPosition({0.01f * static_cast<float>(step), 0, 0});  // on all three, a little further each step
      world.Step(own);
      EXPECT_EQ(world.ContactCount(), 3u) << "step " << step;
    }
    EXPECT_EQ(heardHere, c.heard);
  }
  gHeard = &heard;
}

TEST_F(ContactWorldTest, ACubeHiddenOrDestroyedByTheFirstFootIsNotMetByTheSecond) {
  auto* left = Foot("L", {-2, 0, 0});
  auto* right = Foot("R", {2, 0, 0});  // the feet never touch each other here
  left->GetNode()->GetBehaviour<ContactLog>()->hideOther = true;
  right->GetNode()->GetBehaviour<ContactLog>()->hideOther = true;
  Cube("C", {0, 0, 0});
  Step();
  left->GetNode()->SetPosition({-0.15f, 0, 0});
  right->GetNode()->SetPosition({0.15f, 0, 0});
  Step();
  // The cube still hears the contact that hid it.
  EXPECT_EQ(TakeHeard(), (Heard{"L met C (short)", "C met L (Foot)"}));

  left->GetNode()->GetBehaviour<ContactLog>()->destroyOther = true;
  left->GetNode()->GetBehaviour<ContactLog>()->hideOther = false;
  auto* d = Cube("D", {0, 0, 0});
  engine::Ref<engine::BoxCollider> ref(d);
  Step();
  EXPECT_EQ(TakeHeard(), Heard{"L met D (short)"});
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_EQ(World().ColliderCount(), 2u);
  Step();  // nothing of the destroyed cube is left to meet
  EXPECT_EQ(TakeHeard(), Heard{});
}

TEST_F(ContactWorldTest, ARestingColliderIsMetWhereItWasPlacedAfterShowing) {
  auto* foot = Foot("L", {0, 0, 0});
  auto* cube = Cube("C", {5, 0, 0});
  Step();
  // A pool hands a copy out shown, then the builder places it: the same frame, before contacts.
  cube->GetNode()->SetShown(false);
  Step();
  cube->GetNode()->SetShown(true);
  cube->GetNode()->SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(TakeHeard(), (Heard{"L met C (short)", "C met L (Foot)"}));

  // Moving a shown resting collider needs PoseChanged; moved away, its contact ends.
  cube->GetNode()->SetPosition({3, 0, 0});
  cube->PoseChanged();
  Step();
  EXPECT_EQ(World().ContactCount(), 0u);
  foot->GetNode()->SetPosition({3, 0, 0.1f});
  Step();
  EXPECT_EQ(TakeHeard(), (Heard{"L met C (short)", "C met L (Foot)"}));
}

TEST_F(ContactWorldTest, FarCollidersAddNoPairTests) {
  auto* foot = Foot("L", {0, 0, 0}, 0.3f);
  for (int i = 0; i < 5; ++i) Cube("Near" + std::to_string(i), {0.1f * static_cast<float>(i), 0, 0.5f});
  Step();
  foot->GetNode()->SetPosition({0, 0, 1});
  Step();
  const std::size_t nearOnly = World().PairTestsLastStep();
  EXPECT_GE(nearOnly, 5u);

  for (int i = 0; i < 2000; ++i) Cube("Far", {static_cast<float>(i % 3) - 1.0f, 0, 20.0f + 0.5f * static_cast<float>(i)});
  Step();
  foot->GetNode()->SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(World().PairTestsLastStep(), nearOnly);

  // A ground larger than the grid takes part all the same.
  engine::Node* ground = scene.CreateNode("Ground");
  ground->SetTag("road");
  ground->AddBehaviour<engine::BoxCollider>()->size = glm::vec3(40, 0.2f, 2000);
  Step();
  EXPECT_EQ(TakeHeard().back(), "L met Ground (road)");
}

TEST_F(ContactWorldTest, TurnedAndScaledNodesTurnAndScaleTheirColliders) {
  Foot("L", {1.35f, 0, 0}, 0.1f);
  auto* cube = Cube("C", {0, 0, 0});
  cube->size = glm::vec3(1.0f);
  cube->GetNode()->SetLocalScale(glm::vec3(2.0f));  // reaches 1 along its axes, 1.41 to a corner
  cube->PoseChanged();
  Step();
  EXPECT_EQ(TakeHeard(), Heard{});  // the face of the upright cube is out of reach
  cube->GetNode()->SetEulerAngles({0, 45, 0});  // now a corner points at the foot
  cube->PoseChanged();
  Step();
  EXPECT_EQ(TakeHeard(), (Heard{"L met C (short)", "C met L (Foot)"}));
}

TEST(ContactWorldContent, CollidersComeFromTemplatesAndStepAfterTheFrame) {
  const std::string root = BEATSKATE_TEST_FIXTURES "/engine/physics/fixtures";
  engine::RuntimeConfig config;
  config.paths.assets = root;
  config.paths.persistentData = std::filesystem::temp_directory_path() / "beatskate-physics-test";
  engine::Runtime runtime(config);
  std::vector<std::string> heard;
  gHeard = &heard;
  engine::LogCapture log;

  engine::Node* runner = runtime.Resources().Instantiate("Prefabs/Foot");
  engine::Node* cube = runtime.Resources().Instantiate("Prefabs/Cube");
  ASSERT_NE(runner, nullptr);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});

  auto* sphere = runner->FindChild("Root_L")->GetBehaviour<engine::SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->IsMoving());
  EXPECT_FLOAT_EQ(sphere->radius, 0.1f);
  EXPECT_EQ(sphere->center, glm::vec3(0, 0.05f, 0));
  auto* box = cube->GetBehaviour<engine::Collider>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsMoving());
  EXPECT_EQ(dynamic_cast<engine::BoxCollider*>(box)->size, glm::vec3(0.5f, 0.25f, 0.25f));

  // The cube's box: centre (1, 0, 0) in the world, half extents (0.5, 0.25, 0.25).
  cube->SetPosition({0, 0, 10});
  runtime.Frame(0.05f);
  EXPECT_EQ(heard, std::vector<std::string>{});

  // The runner moves in its frame call; the contact arrives in the same frame, after it.
  struct Mover : engine::Behaviour {
    void OnFrame() override { GetNode()->SetPosition({1.4f, 0, 10}); }
  };
  runner->AddBehaviour<Mover>();
  runtime.Frame(0.05f);
  EXPECT_EQ(heard, std::vector<std::string>{"Root_L met Cube (short)"});

  // What animation poses in its stage is where contacts are looked for in the same frame: the
  // foot is swung out of the cube, then back into it.
  struct Swing : engine::FrameSystem {
    engine::Node* foot = nullptr;
    float x = 0.0f;
    void Step(engine::Runtime&, float) override { foot->SetLocalPosition({x, 0, 0}); }
  } swing;
  swing.foot = runner->FindChild("Root_L");
  runtime.AddSystem(engine::FrameStage::Animation, &swing);
  swing.x = -3.0f;
  runtime.Frame(0.05f);
  swing.x = -0.3f;
  heard.clear();
  runtime.Frame(0.05f);
  EXPECT_EQ(heard, std::vector<std::string>{"Root_L met Cube (short)"});
  runtime.RemoveSystem(&swing);
  gHeard = nullptr;
}

}  // namespace
