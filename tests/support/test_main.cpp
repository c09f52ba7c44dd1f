// Shared main of the test programs: fills and seals the type registry, then runs the tests.
#include <algorithm>  // stable_sort by priority
#include <utility>    // pair
#include <vector>     // registration list

#include <gtest/gtest.h>  // test runner

#include "engine/app/engine_setup.h"  // the engine's own classes
#include "support/fixture_types.h"      // fixture registrations

namespace testing_support {
namespace {
std::vector<std::pair<int, std::function<void(engine::TypeRegistry&)>>>& Registrations() {
  static std::vector<std::pair<int, std::function<void(engine::TypeRegistry&)>>> list;
  return list;
}
}  // namespace

bool AddRegistration(int priority, std::function<void(engine::TypeRegistry&)> registration) {
  Registrations().emplace_back(priority, std::move(registration));
  return true;
}

void RunRegistrations(engine::TypeRegistry& registry) {
  auto& list = Registrations();
  std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& r : list) r.second(registry);
}

}  // namespace testing_support

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::RegisterEngineTypes(engine::TypeRegistry::Main());
  testing_support::RunRegistrations(engine::TypeRegistry::Main());
  engine::TypeRegistry::Main().Seal();
  return RUN_ALL_TESTS();
}
