// Drawing several items at random from a list.
//
// Does: draw `count` items with uniform indices, with or without repeats; a fresh
// clock-seeded generator per call.
// Does not: shuffle the list or keep the list's order in the result. Without repeats, items
// that compare equal count as one item.
#pragma once

#include <cstddef>  // size_t
#include <vector>   // list and result

#include "engine/core/errors.h"  // IndexOutOfRangeError
#include "engine/core/random.h"  // engine::Random

namespace Expand {

class RandomExpand {
public:
  // Fails with IndexOutOfRangeError (empty message) when the list is shorter than count;
  // count <= 0 gives an empty result. Without repeats, a drawn item equal to one already
  // taken is drawn again.
  template <class T>
  static std::vector<T> Random(const std::vector<T>& list, int count, bool allowRepeat) {
    if (static_cast<long long>(list.size()) < count) throw engine::IndexOutOfRangeError("");
    std::vector<T> result;
    if (count <= 0) return result;
    // Our choice: without repeats, fewer different items than count could never be drawn
    // and the loop would not end, so that fails up front with IndexOutOfRangeError too.
    if (!allowRepeat && !HasDistinct(list, static_cast<std::size_t>(count)))
      throw engine::IndexOutOfRangeError("fewer different items than the count to draw");

    engine::Random random;
    const int size = static_cast<int>(list.size());
    result.reserve(static_cast<std::size_t>(count));
    while (result.size() < static_cast<std::size_t>(count)) {
      const T& item = list[static_cast<std::size_t>(random.Range(0, size))];
      if (allowRepeat || !Contains(result, item)) result.push_back(item);
    }
    return result;
  }

private:
  template <class T>
  static bool Contains(const std::vector<T>& items, const T& item) {
    for (const T& each : items) {
      if (each == item) return true;
    }
    return false;
  }

  // True when the list holds at least `wanted` items that differ from each other. Needs only
  // equality, so it works for items that cannot be hashed or ordered.
  template <class T>
  static bool HasDistinct(const std::vector<T>& list, std::size_t wanted) {
    std::vector<const T*> seen;
    for (const T& item : list) {
      bool isNew = true;
      for (const T* other : seen) {
        if (*other == item) {
          isNew = false;
          break;
        }
      }
      if (isNew) {
        seen.push_back(&item);
        if (seen.size() >= wanted) return true;
      }
    }
    return false;
  }
};

}  // namespace Expand
