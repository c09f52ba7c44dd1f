// Tweens: the start read when a tween first runs, frame-time steps with the default OutQuad
// ease, local and world targets, shortest-way rotations, two tweens on one node, sequences,
// and tweens whose node dies or whose completion call fails.
#include <memory>  // handles
#include <string>  // log texts

#include <glm/glm.hpp>             // targets
#include <glm/gtc/quaternion.hpp>  // orientations

#include <gtest/gtest.h>  // tests

#include "engine/core/errors.h"   // sequence misuse, failing completion calls
#include "engine/core/log.h"      // logged failures
#include "engine/scene/scene.h"   // nodes
#include "engine/tween/ease.h"    // under test
#include "engine/tween/tweens.h"  // under test

namespace {

// Degrees between two orientations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

void ExpectNearTween(const glm::vec3& got, const glm::vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class TweenTest : public ::testing::Test {
protected:
  engine::Scene scene;
  engine::Tweens& tweens = scene.System<engine::Tweens>();
  engine::Node* node = scene.CreateNode("Rig");
};

TEST(Ease, ShapesMapZeroToZeroAndOneToOne) {
  using engine::Ease;
  struct Case {
    Ease ease;
    float half;
  } cases[] = {{Ease::Linear, 0.5f},   {Ease::InQuad, 0.25f},     {Ease::OutQuad, 0.75f}, {Ease::InOutQuad, 0.5f},
               {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f}, {Ease::InOutCubic, 0.5f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(engine::ApplyEase(c.ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(engine::ApplyEase(c.ease, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(engine::ApplyEase(c.ease, 0.5f), c.half);
    EXPECT_FLOAT_EQ(engine::ApplyEase(c.ease, 7.0f), 1.0f);
  }
}

TEST_F(TweenTest, MovesByFrameTimeWithOutQuadAndCompletesOnce) {
  node->SetLocalPosition({1.0f, 0.0f, 0.0f});
  int completions = 0;
  auto t = tweens.Move(*node, {5.0f, 0.0f, 0.0f}, 0.8f);
  t->OnComplete([&] { ++completions; });
  node->SetLocalPosition({2.0f, 0.0f, 0.0f});  // moved before the tween stage: the start is read there
  tweens.Step(0.016f);                            // the frame it was made in: start read, no time yet
  ExpectNearTween(node->LocalPosition(), {2.0f, 0.0f, 0.0f});
  tweens.Step(0.4f);
  ExpectNearTween(node->LocalPosition(), {2.0f + 3.0f * 0.75f, 0.0f, 0.0f});
  EXPECT_TRUE(t->IsPlaying());
  tweens.Step(0.4f);
  ExpectNearTween(node->LocalPosition(), {5.0f, 0.0f, 0.0f});
  EXPECT_TRUE(t->IsComplete());
  EXPECT_EQ(tweens.Count(), 0u);
  tweens.Step(0.4f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, WorldTargetsUnderATurnedScaledParent) {
  engine::Node* parent = scene.CreateNode("Parent");
  parent->SetPosition({10.0f, 0.0f, 0.0f});
  parent->SetEulerAngles({0.0f, 90.0f, 0.0f});
  parent->SetLocalScale(glm::vec3(2.0f));
  node->SetParent(parent, false);
  tweens.Move(*node, {10.0f, 4.0f, 0.0f}, 1.0f, engine::TweenSpace::World)->SetEase(engine::Ease::Linear);
  tweens.Rotate(*node, glm::vec3(0.0f, 180.0f, 0.0f), 1.0f, engine::TweenSpace::World);
  tweens.Step(0.0f);
  tweens.Step(0.5f);
  ExpectNearTween(node->Position(), {10.0f, 2.0f, 0.0f});
  tweens.Step(0.5f);
  ExpectNearTween(node->Position(), {10.0f, 4.0f, 0.0f});
  ExpectNearTween(node->LocalPosition(), {0.0f, 2.0f, 0.0f});
  EXPECT_LT(AngleBetween(node->Rotation(), engine::EulerToRotation({0.0f, 180.0f, 0.0f})), 0.01f);
}

TEST_F(TweenTest, RotationsTakeTheShortestWayUnlessAskedForEulerNumbers) {
  // After a somersault the model sits at pitch 350; turning to pitch 10 is a 20-degree turn.
  node->SetLocalEulerAngles({350.0f, 0.0f, 0.0f});
  auto shortest = tweens.Rotate(*node, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f);
  shortest->SetEase(engine::Ease::Linear);
  tweens.Step(0.0f);
  tweens.Step(0.5f);
  EXPECT_LT(AngleBetween(node->LocalRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
  tweens.Step(0.5f);
  EXPECT_NEAR(node->LocalEulerAngles().x, 10.0f, 1e-3f);
  // A full turn's worth of Euler target converts to the same orientation: no spin at all.
  tweens.Rotate(*node, glm::vec3(370.0f, 0.0f, 0.0f), 1.0f);
  tweens.Step(0.0f);
  tweens.Step(0.5f);
  EXPECT_NEAR(node->LocalEulerAngles().x, 10.0f, 1e-3f);
  tweens.Step(0.5f);
  // Euler numbers: 350 to 10 goes back through 180.
  node->SetLocalEulerAngles({0.0f, 350.0f, 0.0f});
  tweens.Rotate(*node, glm::vec3(0.0f, 10.0f, 0.0f), 1.0f, engine::TweenSpace::Local, engine::RotateMode::EulerAngles)
      ->SetEase(engine::Ease::Linear);
  tweens.Step(0.0f);
  tweens.Step(0.5f);
  EXPECT_NEAR(node->LocalEulerAngles().y, 180.0f, 1e-3f);
}

TEST_F(TweenTest, TwoTweensOnOneNodeBothRunAndTheLaterWriteWins) {
  auto first = tweens.Move(*node, {10.0f, 0.0f, 0.0f}, 1.0f);
  first->SetEase(engine::Ease::Linear);
  tweens.Step(0.0f);
  tweens.Step(0.25f);
  auto second = tweens.Move(*node, {0.0f, 5.0f, 0.0f}, 0.2f);  // a second glide during the first
  second->SetEase(engine::Ease::Linear);
  tweens.Step(0.25f);  // first writes x 5; second reads that as its start and writes it back
  ExpectNearTween(node->LocalPosition(), {5.0f, 0.0f, 0.0f});
  tweens.Step(0.1f);
  ExpectNearTween(node->LocalPosition(), {2.5f, 2.5f, 0.0f});  // the second's write wins
  EXPECT_TRUE(first->IsPlaying());
  tweens.Step(0.1f);
  ExpectNearTween(node->LocalPosition(), {0.0f, 5.0f, 0.0f});
  EXPECT_TRUE(second->IsComplete());
  tweens.Step(0.1f);  // the first ran all along and writes on alone
  ExpectNearTween(node->LocalPosition(), {8.0f, 0.0f, 0.0f});
  tweens.Step(0.2f);
  ExpectNearTween(node->LocalPosition(), {10.0f, 0.0f, 0.0f});
  EXPECT_TRUE(first->IsComplete());
}

TEST_F(TweenTest, SequencesRunInOrderAndCarryLeftoverTime) {
  auto pulse = tweens.NewSequence();
  pulse->Append(tweens.Scale(*node, glm::vec3(1.2f), 0.1f)).AppendInterval(0.05f).Append(tweens.Scale(*node, glm::vec3(1.0f), 0.1f));
  EXPECT_FLOAT_EQ(pulse->Duration(), 0.25f);
  EXPECT_EQ(tweens.Count(), 1u);
  tweens.Step(0.0f);
  tweens.Step(0.05f);
  EXPECT_NEAR(node->LocalScale().x, 1.0f + 0.2f * 0.75f, 1e-5f);
  tweens.Step(0.075f);  // 0.025 into the pause: at 1.2
  EXPECT_NEAR(node->LocalScale().x, 1.2f, 1e-5f);
  tweens.Step(0.075f);  // the pause's end, then 0.05 of the second scale
  EXPECT_NEAR(node->LocalScale().x, 1.2f - 0.2f * 0.75f, 1e-5f);
  bool done = false;
  pulse->OnComplete([&] { done = true; });
  tweens.Step(0.5f);
  EXPECT_NEAR(node->LocalScale().x, 1.0f, 1e-5f);
  EXPECT_TRUE(done);
  EXPECT_EQ(tweens.Count(), 0u);

  // Only a tween that has not run may join a sequence.
  auto ran = tweens.Move(*node, glm::vec3(1.0f), 1.0f);
  tweens.Step(0.0f);
  EXPECT_THROW(tweens.NewSequence()->Append(ran), engine::InvalidOperationError);
}

TEST_F(TweenTest, ADeadNodeEndsItsTweensAndFailingCallsAreLogged) {
  bool completed = false;
  tweens.Move(*node, glm::vec3(3.0f), 0.5f)->OnComplete([&] { completed = true; });
  tweens.Step(0.0f);
  scene.Destroy(node);
  tweens.Step(0.5f);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens.Count(), 0u);

  engine::Node* other = scene.CreateNode("Other");
  tweens.Scale(*other, glm::vec3(2.0f), 0.1f)->OnComplete([] { throw engine::ArgumentError("no score text"); });
  engine::Node* chained = nullptr;
  tweens.Move(*other, glm::vec3(1.0f), 0.1f)->OnComplete([&] {
    chained = other;
    tweens.Move(*other, glm::vec3(9.0f), 0.1f);  // made by a completion call: reads its start now
  });
  engine::LogCapture log;
  tweens.Step(0.0f);
  tweens.Step(0.1f);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "TWEEN: a completion call failed: ArgumentError: no score text");
  EXPECT_EQ(chained, other);
  ExpectNearTween(other->LocalPosition(), glm::vec3(1.0f));
  tweens.Step(0.1f);
  ExpectNearTween(other->LocalPosition(), glm::vec3(9.0f));
  // Killing stops a tween where it is.
  auto t = tweens.Move(*other, glm::vec3(0.0f), 1.0f);
  tweens.Step(0.0f);
  tweens.Step(0.5f);
  tweens.KillAll(*other);
  const glm::vec3 at = other->LocalPosition();
  tweens.Step(0.5f);
  ExpectNearTween(other->LocalPosition(), at);
  EXPECT_FALSE(t->IsPlaying());
}

}  // namespace
