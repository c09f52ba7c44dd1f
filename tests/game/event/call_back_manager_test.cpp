// The callback registry: callbacks bound by text id, called in binding order.
#include <string>  // ids
#include <vector>  // received values

#include <gtest/gtest.h>  // tests

#include "engine/core/errors.h"                      // failure kinds
#include "game/framework/event/call_back_manager.h"  // under test
#include "game/support/game_runtime.h"                    // scene for the manager

namespace {

TEST(CallBackManager, CallsEveryBindingOfTheExactIdInOrder) {
  testing_support::GameRuntime rt;
  CallBackManager* m = CallBackManager::ins();
  std::vector<std::string> got;
  auto record = [&](const char* who) { return [&got, who](const engine::Value& v) { got.push_back(who + v.ToString()); }; };
  m->BindCallBack("1", record("a"));
  m->BindCallBack("1", record("b"));
  m->BindCallBack("A", record("upper"));
  m->CallBack("1", engine::Value(7));
  m->CallBack("a", engine::Value(8));      // ids are exact texts
  m->CallBack("never", engine::Value(9));  // nothing bound: nothing happens
  EXPECT_EQ(got, (std::vector<std::string>{"a7", "b7"}));
}

TEST(CallBackManager, FailuresEndTheWalk) {
  testing_support::GameRuntime rt;
  CallBackManager* m = CallBackManager::ins();
  int later = 0;
  m->BindCallBack("f", [](const engine::Value&) { throw engine::FormatError("bad"); });
  m->BindCallBack("f", [&](const engine::Value&) { ++later; });
  EXPECT_THROW(m->CallBack("f", engine::Value()), engine::FormatError);
  m->BindCallBack("empty", nullptr);
  EXPECT_THROW(m->CallBack("empty", engine::Value()), engine::ArgumentNullError);
  m->BindCallBack("grow", [&](const engine::Value&) { m->BindCallBack("grow", [](const engine::Value&) {}); });
  EXPECT_THROW(m->CallBack("grow", engine::Value()), engine::InvalidOperationError);
  EXPECT_EQ(later, 0);
}

}  // namespace
