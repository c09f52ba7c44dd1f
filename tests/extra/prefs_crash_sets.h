// The two value sets of the prefs kill test, shared by its writer and its driver.
//
// Does: fill a store with the complete set of one generation (even generations use set A,
// odd ones set B, each with its own 2000 keys; every value names its set, generation and
// index) and check that a store holds exactly one such complete set.
// Does not: touch files itself; the store loads and saves.
#pragma once

#include <cstdio>     // snprintf for zero-padded keys
#include <stdexcept>  // what stoll raises on a bad generation
#include <string>     // keys, values, problem text
#include <vector>     // key lists

#include "engine/prefs/pref_store.h"  // the store under test

namespace prefs_crash {

constexpr int kKeysPerSet = 2000;

inline char SetOf(long long generation) { return generation % 2 == 0 ? 'A' : 'B'; }

// "A/0042": zero-padded so the store's sorted key order is index order.
inline std::string Key(char set, int index) {
  char text[16];
  std::snprintf(text, sizeof text, "%c/%04d", set, index);
  return text;
}

// "A:17:42:aaaa...": long enough that one save is a sizeable file.
inline std::string Value(char set, long long generation, int index) {
  return std::string(1, set) + ":" + std::to_string(generation) + ":" + std::to_string(index) + ":" +
         std::string(48, set == 'A' ? 'a' : 'b');
}

inline void FillSet(engine::PrefStore& store, long long generation) {
  const char set = SetOf(generation);
  store.DeleteAll();
  for (int i = 0; i < kKeysPerSet; ++i) store.SetString(Key(set, i), Value(set, generation, i));
}

// Empty when `store` holds exactly one complete set (its generation goes to `generation`);
// otherwise says what is wrong.
inline std::string CheckCompleteSet(const engine::PrefStore& store, long long& generation) {
  const std::vector<std::string> keys = store.Keys();
  if (keys.size() != static_cast<size_t>(kKeysPerSet))
    return "holds " + std::to_string(keys.size()) + " keys instead of " + std::to_string(kKeysPerSet);
  const std::string first = store.GetString(keys[0]);
  const size_t colon = first.find(':', 2);
  try {
    generation = std::stoll(first.substr(2, colon == std::string::npos ? 0 : colon - 2));
  } catch (const std::exception&) {
    return "first value \"" + first + "\" names no generation";
  }
  const char set = SetOf(generation);
  for (int i = 0; i < kKeysPerSet; ++i) {
    const std::string key = keys[static_cast<size_t>(i)];
    if (key != Key(set, i)) return "key " + key + " does not belong to set " + set + " at " + std::to_string(i);
    const std::string value = store.GetString(key);
    if (value != Value(set, generation, i))
      return "value of " + key + " is \"" + value + "\", not generation " + std::to_string(generation);
  }
  return "";
}

}  // namespace prefs_crash
