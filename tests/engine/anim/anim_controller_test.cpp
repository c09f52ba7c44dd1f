// The controller component: play calls and the current-state query, time held on the frame of
// a play call, states that loop, move on or hold, layers that override only what their clip
// keys, weights, the shown flag and a widget's tint, and faults that log one line.
#include <cmath>   // expected angles
#include <memory>  // assets
#include <string>  // state names
#include <vector>  // keys, tracks

#include <glm/glm.hpp>  // poses

#include <gtest/gtest.h>  // tests

#include "engine/anim/anim_controller.h"        // under test
#include "engine/anim/anim_controller_asset.h"  // what it plays
#include "engine/anim/anim_system.h"            // the animation step
#include "engine/anim/clip.h"                   // tracks
#include "engine/core/log.h"                    // fault lines
#include "engine/scene/scene.h"                 // nodes
#include "engine/scene/tinted.h"                // a widget stand-in

namespace {

using engine::AnimChannel;
using engine::ClipTrack;
using engine::CurveKey;

// Keys joined by straight lines.
std::vector<CurveKey> Line(std::vector<std::pair<float, float>> points) {
  std::vector<CurveKey> keys;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::size_t j = i + 1 < points.size() ? i + 1 : i;
    const std::size_t h = i + 1 < points.size() ? i : (i > 0 ? i - 1 : i);
    const float dt = points[j].first - points[h].first;
    const float slope = dt > 0 ? (points[j].second - points[h].second) / dt : 0.0f;
    keys.push_back({points[i].first, points[i].second, slope, slope});
  }
  return keys;
}

ClipTrack Track(std::string path, AnimChannel channel, std::size_t component, std::vector<CurveKey> keys) {
  ClipTrack t;
  t.path = std::move(path);
  t.channel = channel;
  t.keys[component] = std::move(keys);
  return t;
}

std::shared_ptr<const engine::AnimClip> Clip(float length, std::vector<ClipTrack> tracks) {
  return std::make_shared<engine::AnimClip>(length, std::move(tracks));
}

engine::AnimState State(std::string name, std::shared_ptr<const engine::AnimClip> clip, bool loop = false, int next = -1) {
  engine::AnimState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  s.loop = loop;
  s.next = next;
  return s;
}

class TintProbe : public engine::Behaviour, public engine::Tinted {
public:
  glm::vec4 Tint() const override { return colour; }
  void SetTint(const glm::vec4& rgba) override { colour = rgba; }
  glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
};

// Destroys a node when its own node is hidden: game code that a shown-flag write runs.
class DestroyOnHide : public engine::Behaviour {
public:
  engine::Node* victim = nullptr;

protected:
  void OnDisable() override {
    if (victim) GetScene().Destroy(victim);
  }
};

// A runner: root / Body / FootL, FootR, Trail and a Label widget; three layers shaped like the
// game's: 0 the sway (x of Body, foot roll), 1 speed-up (y of Body only), 2 flight (scale).
class AnimControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = scene.CreateNode("Runner");
    body = scene.CreateNode("Body", root);
    footL = scene.CreateNode("FootL", body);
    trail = scene.CreateNode("Trail", body);
    label = scene.CreateNode("Label", root);
    body->SetLocalPosition({0.0f, 0.5f, 7.0f});
    tint = label->AddBehaviour<TintProbe>();

    auto sway = Clip(1.0f, {Track("Body", AnimChannel::Position, 0, Line({{0, -1.3f}, {1, 1.3f}})),
                            Track("Body/FootL", AnimChannel::Rotation, 2, Line({{0, -10}, {1, 10}}))});
    auto speedUp = Clip(0.5f, {Track("Body", AnimChannel::Position, 1, Line({{0, 0.5f}, {0.5f, 1.5f}}))});
    auto speedUp2 = Clip(0.5f, {Track("Body", AnimChannel::Position, 1, Line({{0, 1.5f}, {0.5f, 0.5f}}))});
    auto fly = Clip(1.0f, {Track("", AnimChannel::Scale, 1, Line({{0, 1}, {1, 2}})),
                           Track("Body/Trail", AnimChannel::Shown, 0, {{0, 0, 0, 0}, {0.5f, 1, 0, 0}}),
                           Track("Label", AnimChannel::Alpha, 0, Line({{0, 0}, {1, 1}}))});
    std::vector<engine::AnimLayer> layers(3);
    layers[0].name = "Base";
    layers[0].states = {State("skating", sway)};
    layers[1].name = "Speed";
    layers[1].states = {State("null", nullptr), State("speedUp", speedUp, true), State("speedUp2", speedUp2, false, 0)};
    layers[2].name = "Fly";
    layers[2].states = {State("null", nullptr), State("fly", fly), State("flyEnd", Clip(0.25f, {}), false, 0)};
    asset = std::make_shared<engine::AnimControllerAsset>(std::move(layers));
    ani = root->AddBehaviour<engine::AnimController>();
    ani->SetController(asset);
  }
  void Step(float dt) { scene.System<engine::AnimSystem>().Step(dt); }

  engine::Scene scene;
  engine::Node *root, *body, *footL, *trail, *label;
  TintProbe* tint;
  std::shared_ptr<engine::AnimControllerAsset> asset;
  engine::AnimController* ani;
};

TEST_F(AnimControllerTest, PlayAtANormalizedTimeShowsThatTimeThenAdvances) {
  EXPECT_EQ(ani->CurrentState(0), "skating");
  EXPECT_EQ(ani->CurrentState(1), "null");
  EXPECT_EQ(ani->CurrentState(7), "");
  ani->Play("skating", 0, 0.75f);
  Step(0.1f);  // held on the frame of the play call
  EXPECT_NEAR(body->LocalPosition().x, 0.65f, 1e-5f);
  EXPECT_NEAR(footL->LocalEulerAngles().z, 5.0f, 1e-3f);
  EXPECT_FLOAT_EQ(ani->NormalizedTime(0), 0.75f);
  Step(0.1f);  // then frame time moves it on
  EXPECT_NEAR(ani->NormalizedTime(0), 0.85f, 1e-6f);
  EXPECT_NEAR(body->LocalPosition().x, 0.91f, 1e-5f);
  Step(0.5f);  // played through without a next state: holds the end
  EXPECT_EQ(ani->CurrentState(0), "skating");
  EXPECT_FLOAT_EQ(ani->NormalizedTime(0), 1.0f);
  EXPECT_NEAR(body->LocalPosition().x, 1.3f, 1e-5f);
  // The last play call of a frame decides; the state changes at once for queries.
  ani->Play("skating", 0, 0.0f);
  ani->Play("speedUp", 1);
  EXPECT_EQ(ani->CurrentState(1), "speedUp");
  ani->Play("skating", 0, 2.0f);  // clamped for a state that does not loop
  Step(0.1f);
  EXPECT_NEAR(body->LocalPosition().x, 1.3f, 1e-5f);
}

TEST_F(AnimControllerTest, ItsWritesReachTheWorldPoseOfWhatHangsBelow) {
  root->SetLocalPosition({0.0f, 0.0f, 10.0f});
  EXPECT_NEAR(footL->Position().x, 0.0f, 1e-5f);  // read once, before the step writes Body
  EXPECT_NEAR(footL->Up().x, 0.0f, 1e-5f);
  ani->Play("skating", 0, 0.75f);
  Step(0.1f);
  EXPECT_NEAR(footL->Position().x, 0.65f, 1e-5f);
  EXPECT_NEAR(footL->Position().z, 17.0f, 1e-5f);
  EXPECT_NEAR(footL->Up().x, -std::sin(glm::radians(5.0f)), 1e-5f);  // its own roll, written too
  Step(0.1f);
  EXPECT_NEAR(footL->Position().x, 0.91f, 1e-5f);
}

TEST_F(AnimControllerTest, ALayerOverridesOnlyWhatItsClipKeys) {
  ani->Play("skating", 0, 0.25f);
  ani->Play("speedUp", 1);
  Step(1 / 60.0f);
  // The sway's x and the foot stay with layer 0; layer 1 takes y; nobody keys z.
  EXPECT_NEAR(body->LocalPosition().x, -0.65f, 1e-5f);
  EXPECT_NEAR(body->LocalPosition().y, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(body->LocalPosition().z, 7.0f);
  EXPECT_NEAR(footL->LocalEulerAngles().z, 355.0f, 1e-3f);
  for (int frame = 0; frame < 15; ++frame) {  // the sway keeps being played while speed-up runs
    ani->Play("skating", 0, 0.75f);
    body->SetLocalPosition({body->LocalPosition().x, body->LocalPosition().y, 9.0f});  // the game's own write
    Step(1 / 60.0f);
  }
  EXPECT_NEAR(body->LocalPosition().x, 0.65f, 1e-5f);
  EXPECT_NEAR(body->LocalPosition().y, 0.5f + 2.0f * 15 / 60.0f, 1e-4f);
  EXPECT_FLOAT_EQ(body->LocalPosition().z, 9.0f);
  // A layer in a state without a clip overrides nothing.
  ani->Play("null", 1);
  body->SetLocalPosition({body->LocalPosition().x, 3.0f, 9.0f});
  Step(1 / 60.0f);
  EXPECT_FLOAT_EQ(body->LocalPosition().y, 3.0f);
  EXPECT_NEAR(body->LocalPosition().x, 0.65f + 2.6f / 60.0f, 1e-4f);
}

TEST_F(AnimControllerTest, StatesLoopMoveOnOrHold) {
  ani->Play("speedUp", 1, 0.5f);
  Step(0.0f);
  Step(0.375f);  // 0.5 + 0.75 wraps to 0.25
  EXPECT_EQ(ani->CurrentState(1), "speedUp");
  EXPECT_NEAR(ani->NormalizedTime(1), 0.25f, 1e-5f);
  ani->Play("speedUp2", 1);
  Step(0.0f);
  Step(0.4f);
  EXPECT_EQ(ani->CurrentState(1), "speedUp2");
  Step(0.1f);  // played through: its end pose written, back to the idle state
  EXPECT_EQ(ani->CurrentState(1), "null");
  EXPECT_NEAR(body->LocalPosition().y, 0.5f, 1e-5f);
  body->SetLocalPosition({0.0f, 2.0f, 7.0f});
  Step(0.1f);  // the idle state keys nothing
  EXPECT_FLOAT_EQ(body->LocalPosition().y, 2.0f);
  // A clip that keys nothing still takes its length before moving on.
  ani->Play("flyEnd", 2);
  Step(0.0f);
  EXPECT_EQ(ani->CurrentState(2), "flyEnd");
  Step(0.25f);
  EXPECT_EQ(ani->CurrentState(2), "null");
}

TEST_F(AnimControllerTest, WeightsBlendFromTheRestValue) {
  ani->Play("skating", 0, 0.5f);  // x 0 on layer 0
  ani->Play("speedUp2", 1, 0.0f);  // y 1.5 on layer 1, over a rest y of 0.5
  ani->SetLayerWeight(1, 0.5f);
  EXPECT_FLOAT_EQ(ani->LayerWeight(1), 0.5f);
  Step(0.0f);
  EXPECT_NEAR(body->LocalPosition().y, 1.0f, 1e-5f);
  ani->Play("speedUp2", 1, 0.0f);
  Step(0.0f);  // no drift from frame to frame
  EXPECT_NEAR(body->LocalPosition().y, 1.0f, 1e-5f);
  ani->SetLayerWeight(1, 0.0f);
  body->SetLocalPosition({0.0f, 0.2f, 7.0f});
  Step(0.0f);
  EXPECT_FLOAT_EQ(body->LocalPosition().y, 0.2f);  // a weight of 0 keys nothing
  ani->SetLayerWeight(1, 4.0f);
  EXPECT_FLOAT_EQ(ani->LayerWeight(1), 1.0f);
  EXPECT_EQ(ani->LayerIndex("Fly"), 2);
  EXPECT_EQ(ani->LayerIndex("Nope"), -1);
}

TEST_F(AnimControllerTest, DrivesShownFlagScaleAndAWidgetTint) {
  tint->colour = {0.2f, 0.4f, 0.6f, 1.0f};
  ani->Play("fly", 2);
  Step(0.0f);
  EXPECT_FALSE(trail->ShownSelf());
  EXPECT_FLOAT_EQ(root->LocalScale().y, 1.0f);
  EXPECT_FLOAT_EQ(root->LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(tint->colour.a, 0.0f);
  EXPECT_FLOAT_EQ(tint->colour.r, 0.2f);  // alpha only: the colour is the widget's own
  Step(0.5f);
  EXPECT_TRUE(trail->ShownSelf());
  EXPECT_NEAR(root->LocalScale().y, 1.5f, 1e-5f);
  EXPECT_NEAR(tint->colour.a, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(tint->colour.g, 0.4f);
}

TEST_F(AnimControllerTest, FaultsLogOneLineAndChangeNothing) {
  engine::LogCapture log;
  ani->Play("speedUp", 1);
  ani->Play("warp", 1);
  ani->Play("skating", 5);
  EXPECT_EQ(ani->CurrentState(1), "speedUp");
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "ANIM: [Runner] no state \"warp\" on layer 1");
  EXPECT_EQ(errors[1], "ANIM: [Runner] no layer 5 to play \"skating\" on");

  // A track whose node is missing logs once at binding; the other tracks still play.
  engine::Node* other = scene.CreateNode("Other");
  auto* lone = other->AddBehaviour<engine::AnimController>();
  lone->SetController(asset);
  log.Clear();
  Step(0.1f);
  Step(0.1f);
  const auto lines = log.Errors();
  EXPECT_EQ(lines.size(), 4u) << lines.back();  // Body, Body/FootL, Body/Trail, Label
  EXPECT_EQ(lines.front(), "ANIM: [Other] no node \"Body\" for a position track");
}

TEST_F(AnimControllerTest, OnlyLiveControllersOnShownNodesAnimate) {
  ani->Play("skating", 0, 1.0f);
  root->SetShown(false);
  Step(0.1f);
  EXPECT_FLOAT_EQ(body->LocalPosition().x, 0.0f);
  root->SetShown(true);
  Step(0.1f);
  EXPECT_NEAR(body->LocalPosition().x, 1.3f, 1e-5f);
  // An animated node destroyed under the controller is skipped; the rest still plays.
  scene.Destroy(footL);
  ani->Play("skating", 0, 0.5f);
  Step(0.1f);
  EXPECT_NEAR(body->LocalPosition().x, 0.0f, 1e-5f);
  scene.Destroy(ani);
  scene.FlushDestroyed();
  EXPECT_EQ(scene.System<engine::AnimSystem>().Count(), 0u);
  Step(0.1f);
}

TEST_F(AnimControllerTest, AShownWriteMayDestroyTheAnimatedCharacter) {
  // Hiding Trail runs game code that destroys the whole runner, controller included, in the
  // middle of the controller's writes; the later writes (the label's alpha) are dropped.
  engine::LogCapture log;  // the watcher finds none of its nodes
  trail->SetShown(true);
  trail->AddBehaviour<DestroyOnHide>()->victim = root;
  tint->colour = {1.0f, 1.0f, 1.0f, 0.7f};
  ani->Play("fly", 2);
  engine::Node* watcher = scene.CreateNode("Watcher");
  watcher->AddBehaviour<engine::AnimController>()->SetController(asset);  // stepped after the runner
  scene.System<engine::AnimSystem>().Step(0.0f);
  EXPECT_EQ(scene.FindNode("Runner"), nullptr);
  EXPECT_EQ(scene.System<engine::AnimSystem>().Count(), 1u);
}

}  // namespace
