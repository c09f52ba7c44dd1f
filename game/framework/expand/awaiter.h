// Awaiter: a one-shot completion signal that code can wait on, by callback or by co_await.
//
// Does: report IsCompleted once Complete() ran; keep one continuation (a newer OnCompleted
// replaces the older) and run it on every Complete(); work as a C++20 awaitable, resuming an
// awaiting coroutine from inside Complete(). A coroutine is handed its resumption once: a
// second Complete() must not resume a coroutine that has run on (and perhaps ended and freed
// its frame), so that continuation is dropped as it runs.
// Does not: carry a result (T only tells awaiters apart), run a continuation when it is set
// (even after completion), lock, or reset.
#pragma once

#include <coroutine>   // std::coroutine_handle for co_await
#include <functional>  // std::function continuation
#include <utility>     // std::move

template <class T>
class Awaiter {
public:
  Awaiter() = default;
  // One signal, one object: a copy would complete on its own and strand whoever waits on it.
  Awaiter(const Awaiter&) = delete;
  Awaiter& operator=(const Awaiter&) = delete;
  virtual ~Awaiter() = default;

  // Stores the continuation, replacing an earlier one, whether or not already completed.
  virtual void OnCompleted(std::function<void()> continuation) {
    continuation_ = std::move(continuation);
    resumesCoroutine_ = false;
  }
  virtual bool IsCompleted() const { return completed_; }
  virtual Awaiter& GetAwaiter() { return *this; }
  virtual void GetResult() {}
  // Marks completion, then runs the stored continuation (a callback is kept, so a second
  // Complete runs it again; a coroutine's resumption is taken out first). It runs from a copy,
  // so it may replace the continuation or destroy this awaiter.
  virtual void Complete() {
    completed_ = true;
    std::function<void()> continuation = continuation_;
    if (resumesCoroutine_) {
      continuation_ = nullptr;
      resumesCoroutine_ = false;
    }
    if (continuation) continuation();
  }

  // co_await support.
  bool await_ready() const { return IsCompleted(); }
  void await_suspend(std::coroutine_handle<> handle) {
    OnCompleted([handle] { handle.resume(); });
    resumesCoroutine_ = true;
  }
  void await_resume() { GetResult(); }

  // co_await goes through this small handle rather than the awaiter itself: GCC 12 copies an
  // awaited object that comes from a call returning a reference (co_await a.GetAwaiter()),
  // and the coroutine would then wait on the copy. The handle is a new value, so nothing is
  // copied, and the deleted copy above turns any other such copy into a compile error.
  class Await {
  public:
    explicit Await(Awaiter& awaiter) : awaiter_(&awaiter) {}
    bool await_ready() const { return awaiter_->await_ready(); }
    void await_suspend(std::coroutine_handle<> handle) { awaiter_->await_suspend(handle); }
    void await_resume() { awaiter_->await_resume(); }

  private:
    Awaiter* awaiter_;
  };
  Await operator co_await() { return Await(*this); }

private:
  bool completed_ = false;
  bool resumesCoroutine_ = false;  // continuation_ resumes a coroutine: run it once only
  std::function<void()> continuation_;
};
