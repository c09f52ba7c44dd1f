// The buff manager: acquisition rules (layers, separate objects, series exclusion), the timer
// pass over frames, and removal.
#include <algorithm>  // min, max
#include <cstdint>    // limits, attack
#include <memory>     // buffs, definitions, owner
#include <string>     // case names
#include <vector>     // expiry order

#include <gtest/gtest.h>  // tests

#include "engine/core/log.h"                     // no failures, no messages
#include "engine/scene/scene.h"                  // frames
#include "game/framework/buff/add_attack_buff.h" // layer count
#include "game/framework/buff/attack_holder.h"   // owner
#include "game/framework/buff/buff_manager.h"    // under test

namespace Vantro::Buff {
namespace {

// Runs the buff manager on a scene node and reads the outcome from the hero's attack value, the
// buffs' states and the manager's dictionary. Each test acquires buffs through the rig, then
// advances frames by hand, so expiry falls on a known frame. The tests hold their own pointers to
// buffs, because the manager lets go of a buff when it ends.
class Hero : public engine::Object, public IAttackHolder {};

// One limit fills both EffectCount and InstanceCount, so the same argument caps layers or objects,
// whichever overlay is chosen.
std::shared_ptr<BuffData> Data(BuffType type, OverlayType overlay, float continueTime, int32_t limit = 1,
                               int32_t series = 0) {
  auto d = std::make_shared<BuffData>();
  d->Type = type;
  d->OverlayType = overlay;
  d->ContinueTime = continueTime;
  d->EffectCount = limit;
  d->InstanceCount = limit;
  d->Series = series;
  return d;
}

// A scene with one character node carrying the manager, and a hero as the buffs' owner.
struct Rig {
  // Declaration order matters: the log must exist before the scene starts working, and the node
  // and manager are made from the members above them.
  engine::LogCapture log;
  engine::Scene scene;
  engine::Node* node = scene.CreateNode("Hero");
  BuffManager* manager = node->AddBehaviour<BuffManager>();
  std::shared_ptr<Hero> hero = std::make_shared<Hero>();

  // The scene logs what a frame pass raises instead of throwing it.
  ~Rig() { EXPECT_EQ(log.Errors(), std::vector<std::string>{}); }

  void Get(const std::shared_ptr<BuffData>& data) { manager->GetBuff(data, hero.get()); }
  // The clock moves before the passes, so a buff acquired just before Frame(0.25f) already stands
  // at 0.25 s afterwards.
  void Frame(float dt) {
    scene.Clock().Advance(dt);
    scene.RunFirstFrames();
    scene.RunFrames();
  }
  // Find gives null for a kind that holds no buffs, which counts as 0 here.
  std::size_t Count(BuffType type) const {
    const auto* list = manager->Find(type);
    return list ? list->size() : 0;
  }
  // Returns a copy of the list, so its shared pointers keep the buffs readable after the manager
  // has dropped them.
  BuffManager::BuffList Buffs(BuffType type) const {
    const auto* list = manager->Find(type);
    return list ? *list : BuffManager::BuffList{};
  }
  std::shared_ptr<BuffBase> First(BuffType type) const {
    const auto buffs = Buffs(type);
    return buffs.empty() ? nullptr : buffs.front();
  }
};

// Both kinds used here change the hero's attack, 1 per attack layer and 10 per hp layer or object,
// so one field can show the effect of either.
struct LimitCase {
  const char* name;
  BuffType type;
  OverlayType overlay;
  int32_t limit;
  int acquisitions;
  std::size_t objects;
  int32_t attack;          // while active
  int32_t attackAfterEnd;  // once every buff ended
};

// Layers share one object, while instances are separate objects that each undo their own effect.
// Two hp layers give 20 but their single end takes off 10, leaving 10; two hp instances also give
// 20, and their two ends bring it back to 0.
TEST(BuffManager, AcquisitionsStopAtTheLimitAndEndingUndoesTheEffect) {
  const LimitCase cases[] = {
      {"attack layers stop at EffectCount", BuffType::AddAttack, OverlayType::EffectOverlay, 3, 5, 1, 3, 0},
      {"EffectCount 0 still makes one layer", BuffType::AddAttack, OverlayType::EffectOverlay, 0, 3, 1, 1, 0},
      {"EffectCount 1 makes one layer", BuffType::AddAttack, OverlayType::EffectOverlay, 1, 3, 1, 1, 0},
      {"hp layers add 10 each, end takes 10 once", BuffType::AddHp, OverlayType::EffectOverlay, 3, 2, 1, 20, 10},
      {"InstanceCount caps the objects", BuffType::AddHp, OverlayType::InstanceOverlay, 2, 3, 2, 20, 0},
      {"InstanceCount 0 admits the first only", BuffType::AddHp, OverlayType::InstanceOverlay, 0, 2, 1, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    const auto data = Data(c.type, c.overlay, 1.0f, c.limit);
    for (int i = 0; i < c.acquisitions; ++i) rig.Get(data);

    ASSERT_EQ(rig.Count(c.type), c.objects);
    EXPECT_EQ(rig.hero->attack, c.attack);
    const auto buffs = rig.Buffs(c.type);
    for (const auto& buff : buffs) EXPECT_EQ(buff->State, BuffState::BuffGet);
    if (c.overlay == OverlayType::EffectOverlay) {
      // The first acquisition counts even at limit 0, and fewer acquisitions than the limit give
      // fewer layers: limit 0 with 3 acquisitions expects 1, limit 3 with 2 expects 2.
      EXPECT_EQ(buffs.front()->BuffOverlayNum, std::min(std::max(c.limit, 1), c.acquisitions));
    }

    // The step equals ContinueTime, so a single pass ends every buff of the case.
    rig.Frame(1.0f);
    EXPECT_TRUE(rig.manager->BuffDic.empty());
    EXPECT_EQ(rig.hero->attack, c.attackAfterEnd);
    for (const auto& buff : buffs) EXPECT_EQ(buff->State, BuffState::BuffEnd);
  }
}

// The acquisitions come at 0, 0.25, 0.5, 0.75 and 1.0 s, and the limit stops them at three layers.
// The 5 s count from the first one, so the buff ends on the twentieth frame; a restart at the last
// acquisition would move that to 6 s. Steps of 0.25 add up exactly in binary floating point, so
// the frame count is sharp.
TEST(BuffManager, LayersDoNotRestartTheTimer) {
  Rig rig;
  const auto data = Data(BuffType::AddAttack, OverlayType::EffectOverlay, 5.0f, 3);
  int frames = 0;
  for (; frames < 5; ++frames) {  // five acquisitions within the first second
    rig.Get(data);
    rig.Frame(0.25f);
  }
  const auto buff = std::dynamic_pointer_cast<AddAttackBuff>(rig.First(BuffType::AddAttack));
  ASSERT_NE(buff, nullptr);
  EXPECT_EQ(buff->num, 3);
  EXPECT_EQ(rig.hero->attack, 3);

  for (; frames < 19; ++frames) rig.Frame(0.25f);
  EXPECT_EQ(rig.Count(BuffType::AddAttack), 1u);  // 4.75 s after the first acquisition
  rig.Frame(0.25f);
  EXPECT_TRUE(rig.manager->BuffDic.empty());
  EXPECT_EQ(buff->State, BuffState::BuffEnd);
  EXPECT_EQ(buff->BuffTime, 0.0f);
  EXPECT_EQ(rig.hero->attack, 0);
}

// The second instance starts half a second after the first, so they end on different frames and
// the attack falls from 20 to 10 to 0.
TEST(BuffManager, InstancesRunTheirOwnTimersAndTheNextStillAdvancesWhenOneExpires) {
  Rig rig;
  const auto data = Data(BuffType::AddHp, OverlayType::InstanceOverlay, 1.0f, 2);
  rig.Get(data);
  rig.Frame(0.5f);
  rig.Get(data);
  const auto buffs = rig.Buffs(BuffType::AddHp);
  ASSERT_EQ(buffs.size(), 2u);

  rig.Frame(0.5f);
  EXPECT_EQ(buffs[0]->State, BuffState::BuffEnd);
  EXPECT_EQ(rig.Buffs(BuffType::AddHp), BuffManager::BuffList{buffs[1]});
  // The first instance left the list during this very pass; 0.5 shows that the second still got
  // its step.
  EXPECT_EQ(buffs[1]->BuffTime, 0.5f);
  EXPECT_EQ(rig.hero->attack, 10);

  rig.Frame(0.5f);
  EXPECT_TRUE(rig.manager->BuffDic.empty());
  EXPECT_EQ(rig.hero->attack, 0);
}

// Both kinds run out in the same pass, and AddAttack reports first although AddHp was acquired
// first. Each kind loses its only buff, so dictionary entries vanish while the pass is still
// going.
TEST(BuffManager, KindsAreVisitedFromTheLastEntryAndAnEmptiedKindDoesNotStopTheWalk) {
  Rig rig;
  rig.Get(Data(BuffType::AddHp, OverlayType::InstanceOverlay, 0.5f));
  rig.Get(Data(BuffType::AddAttack, OverlayType::EffectOverlay, 0.5f));
  ASSERT_EQ(rig.manager->BuffDic.size(), 2u);
  std::vector<BuffType> expired;
  // Every kind holds exactly one buff here, so hooking the front one covers them all.
  for (auto& entry : rig.manager->BuffDic)
    entry.second.front()->OnBuffTimeOver.push_back([&](BuffBase& b) { expired.push_back(b.BuffData->Type); });

  rig.Frame(0.5f);
  EXPECT_EQ(expired, (std::vector<BuffType>{BuffType::AddAttack, BuffType::AddHp}));
  EXPECT_TRUE(rig.manager->BuffDic.empty());
  EXPECT_EQ(rig.hero->attack, 0);
}

// A zero duration does not mean endless: the effect applies at acquisition and lasts until the
// next pass.
TEST(BuffManager, ZeroContinueTimeEndsInTheFirstPass) {
  Rig rig;
  rig.Get(Data(BuffType::AddHp, OverlayType::EffectOverlay, 0.0f));
  EXPECT_EQ(rig.hero->attack, 10);
  rig.Frame(0.02f);
  EXPECT_TRUE(rig.manager->BuffDic.empty());
  EXPECT_EQ(rig.hero->attack, 0);
}

// The held kind is AddHp in every row; heldEnds tells whether the new acquisition should push it
// out.
struct SeriesCase {
  const char* name;
  int32_t heldSeries;
  BuffType newType;
  int32_t newSeries;
  bool heldEnds;
};

// No frame runs and the buffs last 10 s, so only the series rule can end them. The limit of 3
// leaves room for one more object beside the two held, which the same-kind row needs: 2 + 1 = 3.
TEST(BuffManager, SeriesEndsTheOtherKindsOfTheSameNonZeroSeries) {
  const SeriesCase cases[] = {
      {"same series, other kind", 7, BuffType::AddAttack, 7, true},
      {"series 0 on both", 0, BuffType::AddAttack, 0, false},
      {"other series", 7, BuffType::AddAttack, 8, false},
      {"held kind has series 0", 0, BuffType::AddAttack, 7, false},
      {"same kind", 7, BuffType::AddHp, 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    const auto held = Data(BuffType::AddHp, OverlayType::InstanceOverlay, 10.0f, 3, c.heldSeries);
    rig.Get(held);
    rig.Get(held);
    const auto heldBuffs = rig.Buffs(BuffType::AddHp);
    bool timeOverRan = false;
    for (const auto& buff : heldBuffs) buff->OnBuffTimeOver.push_back([&](BuffBase&) { timeOverRan = true; });

    rig.Get(Data(c.newType, OverlayType::InstanceOverlay, 10.0f, 3, c.newSeries));
    const std::size_t newOnes = c.newType == BuffType::AddHp ? 1 : 0;
    EXPECT_EQ(rig.Count(BuffType::AddHp), (c.heldEnds ? 0u : 2u) + newOnes);
    for (const auto& buff : heldBuffs)
      EXPECT_EQ(buff->State, c.heldEnds ? BuffState::BuffEnd : BuffState::BuffGet);
    // Buffs ended by the series rule reach BuffEnd without their time-over callbacks running.
    EXPECT_FALSE(timeOverRan);
  }
}

// The last acquisition adds no object, since AddHp is already at its limit of 1, yet its series 7
// still ends the attack buff. The hero's attack goes from 11 to 10.
TEST(BuffManager, DroppedInstanceAcquisitionStillEndsItsSeries) {
  Rig rig;
  rig.Get(Data(BuffType::AddHp, OverlayType::InstanceOverlay, 10.0f, 1, 0));
  rig.Get(Data(BuffType::AddAttack, OverlayType::EffectOverlay, 10.0f, 1, 7));
  const auto attackBuff = rig.First(BuffType::AddAttack);
  ASSERT_NE(attackBuff, nullptr);

  rig.Get(Data(BuffType::AddHp, OverlayType::InstanceOverlay, 10.0f, 1, 7));  // at its limit
  EXPECT_EQ(rig.Count(BuffType::AddHp), 1u);
  EXPECT_EQ(rig.manager->Find(BuffType::AddAttack), nullptr);
  EXPECT_EQ(attackBuff->State, BuffState::BuffEnd);
  EXPECT_EQ(rig.hero->attack, 10);
}

// Such a kind leaves neither an empty entry in the dictionary nor a log message of any level.
TEST(BuffManager, KindWithoutEffectClassMakesNoBuffSilently) {
  for (OverlayType overlay : {OverlayType::EffectOverlay, OverlayType::InstanceOverlay}) {
    Rig rig;
    rig.Get(Data(BuffType::AddSpeed, overlay, 1.0f));
    EXPECT_TRUE(rig.manager->BuffDic.empty());
    EXPECT_EQ(rig.log.Texts(), std::vector<std::string>{});
  }
}

// GameTime takes the length of the latest frame, not a running total: the preset 3 survives a
// frame without buffs, then becomes 0.25 instead of 3.25.
TEST(BuffManager, GameTimeFollowsTheFrameOnlyWhileBuffsAreActive) {
  Rig rig;
  rig.manager->set_GameTime(3.0f);
  rig.Frame(0.5f);
  EXPECT_EQ(rig.manager->GameTime(), 3.0f);
  rig.Get(Data(BuffType::AddHp, OverlayType::EffectOverlay, 1.0f));
  rig.Frame(0.25f);
  EXPECT_EQ(rig.manager->GameTime(), 0.25f);
  ASSERT_NE(rig.First(BuffType::AddHp), nullptr);
  EXPECT_EQ(rig.First(BuffType::AddHp)->BuffTime, 0.25f);
}

// Removal only takes the buff off the list. Its state stays BuffGet and its effect stays on the
// hero, hence the 20 at the end; the kind's entry goes with its last buff.
TEST(BuffManager, RemoveBuffTakesOneOutWithoutEndingIt) {
  Rig rig;
  const auto data = Data(BuffType::AddHp, OverlayType::InstanceOverlay, 1.0f, 2);
  rig.Get(data);
  rig.Get(data);
  const auto buffs = rig.Buffs(BuffType::AddHp);
  ASSERT_EQ(buffs.size(), 2u);

  rig.manager->RemoveBuff(*buffs[0]);
  rig.manager->RemoveBuff(*buffs[0]);  // no longer there: nothing
  EXPECT_EQ(rig.Buffs(BuffType::AddHp), BuffManager::BuffList{buffs[1]});
  rig.manager->RemoveBuff(*buffs[1]);
  EXPECT_TRUE(rig.manager->BuffDic.empty());
  EXPECT_EQ(buffs[0]->State, BuffState::BuffGet);
  EXPECT_EQ(rig.hero->attack, 20);
}

// The local pointer keeps the buff alive, and Update is called directly because no manager pass is
// left to drive it. The full second makes it expire with its owner already gone.
TEST(BuffManager, BuffOutlivingItsManagerAndOwnerStillEnds) {
  Rig rig;
  rig.Get(Data(BuffType::AddHp, OverlayType::EffectOverlay, 1.0f));
  const auto buff = rig.First(BuffType::AddHp);
  ASSERT_NE(buff, nullptr);
  rig.scene.Destroy(rig.manager);
  rig.hero.reset();

  buff->Update(1.0f);
  EXPECT_EQ(buff->State, BuffState::BuffEnd);
}

}  // namespace
}  // namespace Vantro::Buff
