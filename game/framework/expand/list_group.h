// Group and ListGroup: an ordered list of key/value pairs where keys may repeat.
//
// Does: keep pairs in the order they were added, with full list access; remove every pair
// whose key (or value) has the same hash code as a given one, keeping the others in order.
// Does not: look keys up or keep them unique. Removal matches by hash code, not equality, so
// two different keys with equal hash codes are removed together.
#pragma once

#include <cstddef>  // size_t hash codes
#include <utility>  // std::move
#include <vector>   // the list itself; std::erase_if keeps the order of what stays

#include "game/framework/expand/hash_code.h"  // Expand::HashCode

namespace Expand {

template <class T1, class T2>
struct Group {
  Group(T1 key, T2 value) : Key(std::move(key)), Value(std::move(value)) {}
  T1 Key;
  T2 Value;
};

template <class T1, class T2>
class ListGroup : public std::vector<Group<T1, T2>> {
public:
  using std::vector<Group<T1, T2>>::vector;

  void Add(T1 t1, T2 t2) { this->emplace_back(std::move(t1), std::move(t2)); }

  void RemoveByKey(const T1& t1) {
    const std::size_t hash = HashCode(t1);
    std::erase_if(*this, [hash](const Group<T1, T2>& g) { return HashCode(g.Key) == hash; });
  }

  void RemoveByValue(const T2& t2) {
    const std::size_t hash = HashCode(t2);
    std::erase_if(*this, [hash](const Group<T1, T2>& g) { return HashCode(g.Value) == hash; });
  }
};

}  // namespace Expand
