// StateBroadcast: a list of callbacks taking a state, called in the order they were added, each
// tagged with the object that added it so that object can take it out again.
//
// Starts with one callback that does nothing (untagged), so calling it is always safe. Calls
// run over a copy of the list: a callback that adds or removes entries changes the next call.
#pragma once

#include <cstddef>     // counts
#include <functional>  // callbacks
#include <utility>     // moves
#include <vector>      // the list

#include "game/framework/imagestate/image_state_enums.h"  // the argument

namespace Vantro::ImageState {

class StateBroadcast {
public:
  using Callback = std::function<void(ImageState)>;

  StateBroadcast() { entries_.push_back({nullptr, [](ImageState) {}}); }

  void Add(const void* owner, Callback callback) { entries_.push_back({owner, std::move(callback)}); }
  // Takes out the last callback `owner` added (none: nothing happens).
  void Remove(const void* owner) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->owner == owner && owner != nullptr) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }
  void operator()(ImageState state) const {
    const std::vector<Entry> now = entries_;
    for (const Entry& e : now) e.callback(state);
  }
  std::size_t Count() const { return entries_.size(); }
  // The owners in call order, the do-nothing entry's as null.
  std::vector<const void*> Owners() const {
    std::vector<const void*> owners;
    for (const Entry& e : entries_) owners.push_back(e.owner);
    return owners;
  }

private:
  struct Entry {
    const void* owner;
    Callback callback;
  };
  std::vector<Entry> entries_;
};

}  // namespace Vantro::ImageState
