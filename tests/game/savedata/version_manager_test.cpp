// Version upgrades: steps run in number order for versions above the recorded one and not
// above the application's.
#include <string>  // versions
#include <vector>  // steps run

#include <gtest/gtest.h>  // tests

#include "engine/core/errors.h"                         // failure kinds
#include "engine/reflect/class_builder.h"               // fixture registration
#include "game/framework/savedata/version_attribute.h"  // marks
#include "game/game_types.h"                             // the game's own catalogue
#include "game/framework/savedata/version_manager.h"    // under test
#include "support/fixture_types.h"                      // registration hook

namespace {
std::vector<std::string> ran;

// Steps at "1.9", "1.10" and "1.015"; "1.10" is 1.1, so it sorts between the other two.
class Steps : public VersionManager {
public:
  void Nine() { ran.push_back("1.9"); }
  void Ten() { ran.push_back("1.10"); }
  void Small() { ran.push_back("1.015"); }
  void Broken() { throw engine::FormatError("step failed"); }
};
class BrokenSteps : public VersionManager {
public:
  void Broken() { throw engine::FormatError("step failed"); }
};
class TwoMarks : public VersionManager {
public:
  void Both() {}
};

engine::AttributeList V(std::initializer_list<const char*> versions) {
  engine::AttributeList out;
  for (auto* v : versions) out.push_back(std::make_shared<VersionAttribute>(engine::Value("version"), v));
  return out;
}

const bool registeredVersionFixtures = testing_support::AddRegistration(1, [](engine::TypeRegistry& r) {
  engine::RegisterClass<Steps>(r, "Steps", "VersionFixture")
      .Base<VersionManager>()
      .Method("Nine", &Steps::Nine, V({"1.9"}))
      .Method("Ten", &Steps::Ten, V({"1.10"}))
      .Method("Small", &Steps::Small, V({"1.015"}));
  engine::RegisterClass<BrokenSteps>(r, "BrokenSteps", "VersionFixture")
      .Base<VersionManager>()
      .Method("Broken", &BrokenSteps::Broken, V({"1.005"}));
  engine::RegisterClass<TwoMarks>(r, "TwoMarks", "VersionFixture")
      .Base<VersionManager>()
      .Method("Both", &TwoMarks::Both, V({"2.0", "2.1"}));
});

const engine::ClassEntry& Entry(std::type_index t) { return engine::TypeRegistry::Main().Require(t); }

std::vector<std::string> Keys(const VersionManager& m) {
  std::vector<std::string> out;
  for (auto& [k, v] : m._versionsDic) out.push_back(k);
  return out;
}

TEST(VersionManager, CollectsTheGamesTwoStepsInOrder) {
  // The game's catalogue alone (this test program's one also holds the fixtures below).
  engine::TypeRegistry game;
  RegisterGameTypes(game);
  game.Seal();
  VersionManager m;
  m.VersionAllInit(game);
  ASSERT_EQ(m._versionsDic.size(), 2u);
  EXPECT_EQ(m._versionsDic[0].first, "1.01");
  EXPECT_EQ(m._versionsDic[0].second->name, "Up1");
  EXPECT_EQ(m._versionsDic[1].first, "1.02");
  EXPECT_EQ(m._versionsDic[1].second->name, "Up2");
}

TEST(VersionManager, RunsTheStepsBetweenTheRecordedAndTheApplicationVersion) {
  // Application version is the build's, 1.02 here; the fixture steps sit around it.
  ASSERT_EQ(VersionManager::ApplicationVersion(), "1.02");
  struct Case {
    const char* recorded;
    std::vector<std::string> expected;
  } cases[] = {
      {"1.00", {"1.015"}},   // 1.015 <= 1.02 < 1.1
      {"1.015", {}},
      {"1.02", {}},
      {"0.5", {"1.015"}},
  };
  for (const auto& c : cases) {
    Steps m;
    m.VersionTypeInit(Entry(typeid(Steps)));
    EXPECT_EQ(Keys(m), (std::vector<std::string>{"1.01", "1.015", "1.02", "1.10", "1.9"}));
    ran.clear();
    m._version = c.recorded;
    m.VersionUpgrade();
    EXPECT_EQ(ran, c.expected) << c.recorded;
    EXPECT_EQ(m._version, "1.02");
    ran.clear();
    m.VersionUpgrade();  // a second run right after a complete one runs nothing
    EXPECT_TRUE(ran.empty());
  }
}

TEST(VersionManager, FailuresLeaveTheRecordedVersion) {
  Steps fresh;
  fresh.VersionTypeInit(Entry(typeid(Steps)));
  EXPECT_THROW(fresh.VersionUpgrade(), engine::ArgumentNullError);  // nothing recorded yet
  EXPECT_FALSE(fresh._version.has_value());
  VersionManager empty;
  empty.VersionUpgrade();  // no steps: only records the version
  EXPECT_EQ(empty._version, "1.02");

  BrokenSteps broken;
  broken.VersionTypeInit(Entry(typeid(BrokenSteps)));
  broken._version = "1.00";
  EXPECT_THROW(broken.VersionUpgrade(), engine::InvocationError);
  EXPECT_EQ(broken._version, "1.00");

  EXPECT_THROW(broken.VersionTypeInit(Entry(typeid(BrokenSteps))), engine::DuplicateKeyError);
  TwoMarks two;
  EXPECT_THROW(two.VersionTypeInit(Entry(typeid(TwoMarks))), engine::AmbiguousMatchError);
}

}  // namespace
