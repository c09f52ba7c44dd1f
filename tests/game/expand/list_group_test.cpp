#include "game/framework/expand/list_group.h"

#include <gtest/gtest.h>  // tests

#include <cstddef>  // size_t
#include <memory>   // shared_ptr keys
#include <string>   // key names
#include <vector>   // expected orders

#include "engine/core/value.h"  // engine::Value keys hash through Hash()

namespace {

// Different keys can share a hash code: the bucket is the hash, the name tells them apart.
struct BucketKey {
  std::string name;
  std::size_t bucket;
  std::size_t Hash() const { return bucket; }
  // Equality by name, so that a match by equality and a match by hash code differ.
  bool operator==(const BucketKey& other) const { return name == other.name; }
};

template <class T1, class T2>
std::vector<T2> ValuesOf(const Expand::ListGroup<T1, T2>& list) {
  std::vector<T2> values;
  for (const auto& group : list) values.push_back(group.Value);
  return values;
}

TEST(ListGroup, RemoveByKeyRemovesEveryKeyWithThatHashAndKeepsOrder) {
  Expand::ListGroup<BucketKey, int> list;
  list.Add({"a", 1}, 10);
  list.Add({"b", 2}, 20);
  list.Add({"c", 1}, 30);
  list.Add({"d", 3}, 40);
  list.RemoveByKey({"other", 1});
  EXPECT_EQ(ValuesOf(list), (std::vector<int>{20, 40}));
  EXPECT_EQ(list[0].Key.name, "b");
}

TEST(ListGroup, RemoveByValueRemovesEveryValueWithThatHashAndKeepsOrder) {
  Expand::ListGroup<std::string, BucketKey> list;
  list.Add("x", {"a", 1});
  list.Add("y", {"b", 2});
  list.Add("z", {"c", 1});
  list.Add("w", {"other", 3});
  list.RemoveByValue({"other", 1});  // equal to none, same hash as two
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Key, "y");
  EXPECT_EQ(list[1].Key, "w");
}

TEST(ListGroup, PointerKeysAreRemovedByIdentity) {
  auto first = std::make_shared<int>(5);
  auto twin = std::make_shared<int>(5);
  Expand::ListGroup<std::shared_ptr<int>, int> list;
  list.Add(first, 1);
  list.Add(twin, 2);
  list.RemoveByKey(first);
  EXPECT_EQ(ValuesOf(list), (std::vector<int>{2}));
}

TEST(ListGroup, ValueKeysHashByKindAndValue) {
  const engine::Value number(3);
  const engine::Value text("3");
  Expand::ListGroup<engine::Value, int> list;
  list.Add(number, 1);
  list.Add(text, 2);
  list.Add(number, 3);
  list.RemoveByKey(engine::Value(3));
  EXPECT_EQ(ValuesOf(list), (std::vector<int>{2}));
}

}  // namespace
