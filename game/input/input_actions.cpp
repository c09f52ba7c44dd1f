#include "game/input/input_actions.h"

#include <algorithm>  // finding a source
#include <utility>    // the source kept
#include <vector>     // the sources

#include "engine/app/runtime.h"   // the sources' slot
#include "game/input/steering.h"  // the rate a stick aims at

namespace {

// The devices added to a runtime, the pointer first.
struct AddedSources {
  std::vector<std::shared_ptr<const ActionSource>> list;
};

// A press heard by several devices counts once, at the earliest.
void Merge(PressAction& into, const PressAction& from) {
  if (!from.given) return;
  into.age = into.given ? std::max(into.age, from.age) : from.age;
  into.given = true;
}

}  // namespace

InputActions ReadActions(engine::Runtime& runtime) {
  InputActions actions;
  if (const AddedSources* added = runtime.Slots().Find<AddedSources>()) {
    for (const auto& source : added->list) {
      InputActions more;
      source->AddActions(runtime, more);
      actions.steer.held = actions.steer.held || more.steer.held;
      actions.steer.began = actions.steer.began || more.steer.began;
      actions.steer.sway += more.steer.sway;
      actions.steer.rate += more.steer.rate;
      if (more.steer.aimed) {  // a later device's aim wins (one pad aims)
        actions.steer.aimed = true;
        actions.steer.target = more.steer.target;
      }
      Merge(actions.confirm, more.confirm);
      Merge(actions.start, more.start);
      Merge(actions.back, more.back);
      Merge(actions.pause, more.pause);
      actions.menu.across += more.menu.across;
      actions.menu.down += more.menu.down;
    }
  }
  return actions;
}

float SwayChange(const SteerAction& steer, float dt, float current) {
  float change = steer.sway + steer.rate * dt;
  if (steer.aimed) {
    const float step = Steering::LaidRate * dt;
    change += std::clamp(steer.target - (current + change), -step, step);
  }
  return change;
}

void AddActionSource(engine::Runtime& runtime, std::shared_ptr<const ActionSource> source) {
  runtime.Slots().Get<AddedSources>().list.push_back(std::move(source));
}

void RemoveActionSource(engine::Runtime& runtime, const ActionSource* source) {
  AddedSources* added = runtime.Slots().Find<AddedSources>();
  if (!added) return;
  auto& list = added->list;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == source; }), list.end());
}
