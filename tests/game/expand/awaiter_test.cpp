#include "game/framework/expand/awaiter.h"

#include <gtest/gtest.h>  // tests

#include <coroutine>  // the test's coroutine type
#include <exception>  // std::terminate
#include <string>     // step names
#include <vector>     // step log

namespace {

struct LoadDone {};  // tag: what the awaiter waits for

// Smallest coroutine that runs eagerly and frees itself when it ends.
struct FireAndForget {
  struct promise_type {
    FireAndForget get_return_object() { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
};

using Waiter = FireAndForget (*)(Awaiter<LoadDone>&, std::vector<std::string>&);

FireAndForget AwaitDirectly(Awaiter<LoadDone>& awaiter, std::vector<std::string>& steps) {
  steps.push_back("before");
  co_await awaiter;
  steps.push_back("after");
}

// The awaited object comes from a call returning a reference; it must still be this awaiter.
FireAndForget AwaitGetAwaiter(Awaiter<LoadDone>& awaiter, std::vector<std::string>& steps) {
  steps.push_back("before");
  co_await awaiter.GetAwaiter();
  steps.push_back("after");
}

const Waiter kWaiters[] = {AwaitDirectly, AwaitGetAwaiter};

TEST(Awaiter, CoroutineAwaitingBeforeCompleteResumesInsideComplete) {
  for (Waiter wait : kWaiters) {
    Awaiter<LoadDone> awaiter;
    std::vector<std::string> steps;
    wait(awaiter, steps);
    EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(awaiter.IsCompleted());

    awaiter.Complete();
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
  }
}

TEST(Awaiter, CoroutineAwaitingAfterCompleteGoesOn) {
  for (Waiter wait : kWaiters) {
    Awaiter<LoadDone> awaiter;
    awaiter.Complete();
    std::vector<std::string> steps;
    wait(awaiter, steps);
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
  }
}

// The coroutine ends (and frees its frame) when resumed; completing again must not resume it.
TEST(Awaiter, ASecondCompleteNeverResumesACoroutineAgain) {
  for (Waiter wait : kWaiters) {
    Awaiter<LoadDone> awaiter;
    std::vector<std::string> steps;
    wait(awaiter, steps);
    awaiter.Complete();
    awaiter.Complete();
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
    int later = 0;
    awaiter.OnCompleted([&] { ++later; });  // a callback set afterwards keeps the repeat rule
    EXPECT_EQ(later, 0);  // and is not run for the completion that came before it
    awaiter.Complete();
    awaiter.Complete();
    EXPECT_EQ(later, 2);
  }
}

TEST(Awaiter, CompleteRunsTheLatestContinuationEveryTime) {
  Awaiter<LoadDone> awaiter;
  int first = 0;
  int latest = 0;
  awaiter.OnCompleted([&] { ++first; });
  awaiter.OnCompleted([&] { ++latest; });
  awaiter.Complete();
  awaiter.Complete();
  EXPECT_TRUE(awaiter.IsCompleted());
  EXPECT_EQ(first, 0);
  EXPECT_EQ(latest, 2);
}

}  // namespace
