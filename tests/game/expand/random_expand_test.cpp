/*
 * Draws random items from small lists and checks only what holds for every outcome: the size, the
 * membership and the failures. The last argument allows repeats; without it, items count as
 * repeats by value, not by position.
 */
#include "game/framework/expand/random_expand.h"

#include <gtest/gtest.h>  // tests

#include <algorithm>  // std::sort, std::count
#include <string>     // failure message
#include <vector>     // lists

#include "engine/core/errors.h"  // IndexOutOfRangeError

namespace {

using Expand::RandomExpand;

TEST(RandomExpand, WithoutRepeatsDrawsEveryItemOnce) {
  std::vector<int> drawn = RandomExpand::Random(std::vector<int>{1, 2, 3}, 3, false);
  // The draw order is random, so sort before comparing.
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3}));
}

TEST(RandomExpand, WithRepeatsDrawsCountItemsFromTheList) {
  const std::vector<int> list{4, 4, 9};
  const std::vector<int> drawn = RandomExpand::Random(list, 3, true);
  ASSERT_EQ(drawn.size(), 3u);
  for (int item : drawn) EXPECT_TRUE(item == 4 || item == 9) << item;
}

TEST(RandomExpand, CountBeyondTheListFailsWithAnEmptyMessage) {
  try {
    // Four from three items fails even though repeats are allowed.
    RandomExpand::Random(std::vector<int>{1, 2, 3}, 4, true);
    FAIL() << "no failure";
  } catch (const engine::IndexOutOfRangeError& e) {
    EXPECT_EQ(std::string(e.what()), "");
  }
}

TEST(RandomExpand, FewerDifferentItemsThanCountFailsWithoutRepeats) {
  // The list holds two different values, 1 and 2, so a count of 3 cannot be met although it equals
  // the list's size.
  EXPECT_THROW(RandomExpand::Random(std::vector<int>{1, 1, 2}, 3, false), engine::IndexOutOfRangeError);
  EXPECT_EQ(RandomExpand::Random(std::vector<int>{1, 1, 2}, 2, false).size(), 2u);
}

TEST(RandomExpand, NoCountGivesNothing) {
  EXPECT_TRUE(RandomExpand::Random(std::vector<int>{1, 2}, 0, false).empty());
  // A negative count must be compared as signed: as an unsigned size, -1 would exceed any list and
  // throw.
  EXPECT_TRUE(RandomExpand::Random(std::vector<int>{}, -1, true).empty());
}

}  // namespace
