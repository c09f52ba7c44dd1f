/*
 * Checks a two-level map in which indexing by the first key inserts an empty inner map when there
 * is none, while the two-key lookup leaves both levels unchanged.
 */
#include "game/framework/expand/multi_key_dictionary.h"

#include <gtest/gtest.h>  // tests

#include <string>  // first keys

namespace {

TEST(MultiKeyDictionary, ReadingANewFirstKeyStoresAnEmptyInnerMap) {
  MultiKeyDictionary<std::string, int, float> dictionary;
  EXPECT_TRUE(dictionary["lane"].empty());
  EXPECT_EQ(dictionary.size(), 1u);

  dictionary["lane"][2] = 1.5f;
  EXPECT_EQ(dictionary["lane"].at(2), 1.5f);  // the stored map, not a fresh one
  EXPECT_EQ(dictionary.size(), 1u);
}

TEST(MultiKeyDictionary, ContainsKeyCreatesNothing) {
  MultiKeyDictionary<std::string, int, float> dictionary;
  EXPECT_FALSE(dictionary.ContainsKey("lane", 2));
  EXPECT_EQ(dictionary.size(), 0u);

  // One stored pair makes a miss possible at either level; the sizes afterwards show that neither
  // the absent inner key 3 nor the absent outer key "beat" was added.
  dictionary["lane"][2] = 1.5f;
  EXPECT_TRUE(dictionary.ContainsKey("lane", 2));
  EXPECT_FALSE(dictionary.ContainsKey("lane", 3));
  EXPECT_FALSE(dictionary.ContainsKey("beat", 2));
  EXPECT_EQ(dictionary.size(), 1u);
  EXPECT_EQ(dictionary["lane"].size(), 1u);
}

}  // namespace
