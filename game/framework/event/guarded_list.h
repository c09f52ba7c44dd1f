// GuardedList<T>: an append-only list that may not change while it is walked.
//
// The event bus and the callback registry both walk a list of subscribers that a subscriber
// could extend during the walk; like an enumerated list, that ends the walk with
// InvalidOperationError when the walk resumes.
#pragma once

#include <string>   // failure text
#include <utility>  // move
#include <vector>   // the items

#include "engine/core/errors.h"  // InvalidOperationError

namespace Vantro::Event {

template <class T>
class GuardedList {
public:
  void Add(T item) {
    items_.push_back(std::move(item));
    ++version_;
  }
  const std::vector<T>& Items() const { return items_; }
  // The stored item, to update a note it keeps (the list itself stays as it is).
  T& At(std::size_t i) { return items_.at(i); }

  // Calls visit with a copy of each item in order; `what` names the list in the failure.
  template <class F>
  void Walk(const std::string& what, F&& visit) {
    const unsigned version = version_;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      Check(version, what);
      T item = items_[i];  // the list may grow (and move) during the call
      visit(item, i);
    }
    Check(version, what);
  }

private:
  void Check(unsigned version, const std::string& what) const {
    if (version_ != version) throw engine::InvalidOperationError(what + " changed during the walk");
  }
  std::vector<T> items_;
  unsigned version_ = 0;
};

}  // namespace Vantro::Event
