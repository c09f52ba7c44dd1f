// Object pools: reuse before making, the reclaim of self-hidden copies, and pool lists.
#include <gtest/gtest.h>  // tests

#include "engine/core/log.h"                      // pool errors
#include "engine/resources/resource_store.h"      // the template
#include "game/framework/pool/pool.h"             // under test
#include "game/framework/pool/pool_manager.h"
#include "game/support/game_runtime.h"            // scene and assets

namespace {
using Vantro::Pool::Pool;
using Vantro::Pool::PoolManager;

class PoolTest : public ::testing::Test {
protected:
  const engine::Template& Burst() { return *rt.Runtime().Resources().LoadTemplate("Prefabs/Effect/Burst"); }
  testing_support::GameRuntime rt;
};

TEST_F(PoolTest, FullPoolRefusesAndAGivenBackCopyIsReused) {
  Pool pool(2, false);
  int spawned = 0;
  auto count = [&] { ++spawned; };
  engine::Node* a = pool.Spawn(Burst(), count);
  engine::Node* b = pool.Spawn(Burst(), count);
  ASSERT_TRUE(a && b && a != b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(a->Position(), glm::vec3(1, 2, 3));  // the template's transform
  engine::LogCapture log;
  EXPECT_EQ(pool.Spawn(Burst(), count), nullptr);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"This Pool is Full"}));
  EXPECT_EQ(spawned, 2);
  pool.Despawn(a);
  EXPECT_FALSE(a->ShownSelf());
  EXPECT_EQ(pool.Spawn(Burst()), a);
  EXPECT_TRUE(a->ShownSelf());
}

TEST_F(PoolTest, GrowingPoolRaisesItsCapacity) {
  Pool pool(1, true);
  for (int i = 0; i < 3; ++i) pool.Spawn(Burst());
  EXPECT_EQ(pool.Count(), 3);
  EXPECT_EQ(pool.SpawnedCount(), 3u);
}

TEST_F(PoolTest, OnlyTheOldestSelfHiddenCopyIsReclaimed) {
  Pool pool(10, false);
  engine::Node* a = pool.Spawn(Burst());
  engine::Node* b = pool.Spawn(Burst());
  b->SetShown(false);  // hides itself while not the oldest: stays handed out
  engine::Node* c = pool.Spawn(Burst());
  EXPECT_NE(c, b);
  EXPECT_TRUE(pool.ContainPrefab(b));
  a->SetShown(false);  // the oldest hides itself: the next spawn takes it back and reuses it
  EXPECT_EQ(pool.Spawn(Burst()), a);
}

TEST_F(PoolTest, DespawnAllReusesTheLastHandedOutFirst) {
  Pool pool(10, false);
  engine::Node* a = pool.Spawn(Burst());
  engine::Node* b = pool.Spawn(Burst());
  engine::Node* c = pool.Spawn(Burst());
  pool.DespawnAll();
  EXPECT_EQ(pool.Spawn(Burst()), c);
  EXPECT_EQ(pool.Spawn(Burst()), b);
  EXPECT_EQ(pool.Spawn(Burst()), a);
}

// Copies the scene destroyed are never handed out again and never fill a pool that cannot grow.
TEST_F(PoolTest, DestroyedCopiesAreForgottenAndFreeTheirPlace) {
  Pool pool(3, false);
  engine::Node* a = pool.Spawn(Burst());
  engine::Node* b = pool.Spawn(Burst());
  engine::Node* c = pool.Spawn(Burst());
  pool.Despawn(a);
  pool.Despawn(b);
  rt.Scene().Destroy(a);  // waiting for reuse, at the front
  rt.Scene().Destroy(c);  // handed out, at the back
  engine::LogCapture log;
  EXPECT_EQ(pool.Spawn(Burst()), b);
  engine::Node* d = pool.Spawn(Burst());  // made new: the two destroyed places are free
  ASSERT_NE(d, nullptr);
  EXPECT_NE(d, b);
  EXPECT_NE(pool.Spawn(Burst()), nullptr);
  EXPECT_EQ(pool.Spawn(Burst()), nullptr);  // three live copies out: now it is full
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"This Pool is Full"}));
  EXPECT_EQ(pool.SpawnedCount(), 3u);
  EXPECT_EQ(pool.WaitingCount(), 0u);
}

TEST_F(PoolTest, SpawnOfABehaviourTheCopyLacksIsLogged) {
  Pool pool(5, false);
  engine::LogCapture log;
  EXPECT_EQ(pool.Spawn<PoolManager>(Burst()), nullptr);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"This GameObject Don't Have"}));
  EXPECT_EQ(pool.SpawnedCount(), 1u);  // the copy stays handed out
}

TEST_F(PoolTest, PoolListsPlaceCopiesUnderTheirNode) {
  PoolManager* manager = PoolManager::ins();
  auto list = manager->CreatePool(std::string("particlePool"));
  engine::Node* poolNode = list->DefaultParent();
  ASSERT_TRUE(poolNode);
  EXPECT_EQ(poolNode->Name(), "particlePool_Pool");
  EXPECT_EQ(poolNode->Parent(), manager->GetNode());

  engine::Node* copy = list->Spawn(Burst(), glm::vec3(5, 0, -2));
  EXPECT_EQ(copy->Parent(), poolNode);
  EXPECT_EQ(copy->Position(), glm::vec3(5, 0, -2));
  list->Despawn(copy);
  list->Despawn(copy);  // a second give-back does nothing
  list->Despawn(poolNode);  // not a copy: left alone
  EXPECT_TRUE(poolNode->ShownSelf());
  EXPECT_EQ(list->Spawn(Burst()), copy);
  EXPECT_EQ(list->Spawn(Burst()) == copy, false);

  EXPECT_EQ(manager->CreatePool(std::string(""))->DefaultParent()->Name(), "_Pool");
  engine::Node* holder = rt.Scene().CreateNode("holder");
  auto bare = manager->CreatePool(holder, std::nullopt);
  EXPECT_EQ(bare->DefaultParent(), holder);
  EXPECT_EQ(holder->ChildCount(), 0u);
  EXPECT_EQ(bare->Spawn(Burst())->Parent(), holder);
}

}  // namespace
