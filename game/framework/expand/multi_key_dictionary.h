// MultiKeyDictionary: a map from a first key to maps from a second key to values.
//
// Does: act as an unordered map T1 -> (T2 -> T3) with the full map interface; reading a new
// first key with operator[] creates, stores and returns an empty inner map; ContainsKey(key1,
// key2) asks for a pair without creating anything. Keys hash through Expand::HashCode.
// Does not: keep insertion order, or remove inner maps that become empty.
#pragma once

#include <unordered_map>  // outer and inner maps

#include "game/framework/expand/hash_code.h"  // Expand::HashCodeHasher for the keys

template <class T1, class T2, class T3>
class MultiKeyDictionary
    : public std::unordered_map<T1, std::unordered_map<T2, T3, Expand::HashCodeHasher>, Expand::HashCodeHasher> {
public:
  using Inner = std::unordered_map<T2, T3, Expand::HashCodeHasher>;
  using Base = std::unordered_map<T1, Inner, Expand::HashCodeHasher>;
  using Base::Base;

  bool ContainsKey(const T1& key1, const T2& key2) const {
    const auto outer = this->find(key1);
    return outer != this->end() && outer->second.contains(key2);
  }
};
