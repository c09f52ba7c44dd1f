// The runtime's slots: one value per type and runtime, never shared by two runtimes, ended with
// their runtime (the last made first, while it is still current), what their ends make too.
#include <filesystem>  // data folders
#include <string>      // recorded ends
#include <vector>      // ... in order

#include <unistd.h>  // getpid

#include <gtest/gtest.h>  // tests

#include "engine/app/runtime.h"        // the slots' owner
#include "engine/app/runtime_slots.h"  // under test

namespace runtime_slots_test {

std::vector<std::string> ends;

// Notes its end and which runtime was current then.
struct Noting {
  std::string name;
  engine::Runtime* owner = nullptr;
  ~Noting() {
    if (name.empty()) return;
    ends.push_back(name + (engine::Runtime::TryCurrent() == owner ? " (own runtime current)" : " (another current)"));
  }
};
void Note(Noting& slot, const char* name, engine::Runtime& owner) {
  slot.name = name;
  slot.owner = &owner;
}
struct First : Noting {};
struct Second : Noting {};
// Made after the reader and so ended before it; the reader's end makes it again.
struct Late : Noting {};
struct Reader : Noting {
  ~Reader() {
    Late& again = engine::Runtime::Current().Slots().Get<Late>();
    again.name = "late again";
    again.owner = &engine::Runtime::Current();
  }
};
struct Count {
  int value = 0;
};

engine::RuntimeConfig Config(const char* name) {
  engine::RuntimeConfig c;
  c.paths.persistentData =
      std::filesystem::temp_directory_path() / ("beatskate-slots-" + std::to_string(::getpid()) + "-" + name);
  return c;
}

TEST(RuntimeSlots, TwoRuntimesNeverShareASlot) {
  engine::Runtime player(Config("player"));
  player.Slots().Get<Count>().value = 7;
  {
    engine::Runtime trial(Config("trial"));
    EXPECT_EQ(&engine::Runtime::Current(), &trial);
    EXPECT_EQ(trial.Slots().Find<Count>(), nullptr) << "a new runtime starts with no slots";
    EXPECT_EQ(trial.Slots().Get<Count>().value, 0) << "made empty";
    trial.Slots().Get<Count>().value = 2;
    EXPECT_EQ(player.Slots().Get<Count>().value, 7);
  }
  EXPECT_EQ(&engine::Runtime::Current(), &player);
  EXPECT_EQ(player.Slots().Get<Count>().value, 7);
  EXPECT_EQ(&player.Slots().Get<Count>(), player.Slots().Find<Count>()) << "one slot per type";
}

TEST(RuntimeSlots, EndWithTheirRuntimeTheLastMadeFirstWhileItIsCurrent) {
  ends.clear();
  engine::Runtime outer(Config("outer"));
  {
    engine::Runtime inner(Config("inner"));
    Note(inner.Slots().Get<Reader>(), "reader", inner);
    Note(inner.Slots().Get<Late>(), "late", inner);
    Note(inner.Slots().Get<First>(), "first", inner);
    Note(inner.Slots().Get<Second>(), "second", inner);
    EXPECT_EQ(inner.Slots().Count(), 4u);
    EXPECT_EQ(outer.Slots().Count(), 0u);
  }
  EXPECT_EQ(ends, (std::vector<std::string>{"second (own runtime current)", "first (own runtime current)",
                                            "late (own runtime current)", "reader (own runtime current)",
                                            "late again (own runtime current)"}));
  EXPECT_EQ(outer.Slots().Count(), 0u) << "nothing of the inner runtime reached the outer one";
}

}  // namespace runtime_slots_test
