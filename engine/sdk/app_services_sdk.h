// AppServicesSdk: a small stand-in for the app-services SDK whose device-side dependencies the
// game asks to be checked (and repaired where possible) once at start.
//
// Does: start a dependency check, which answers a DependencyTask; continue a task on the main
// thread: the callback runs once, in the frame after the call (Runtime::RunOnMainThread),
// receiving the task. By default the check ends with status 0 (every dependency available).
// Tests can make the start of a check fail, make the check end with another status, or make
// it end in a failure, so that reading its status raises.
// Does not: check anything on the device.
#pragma once

#include <functional>  // continuations
#include <memory>      // shared tasks
#include <optional>    // a check that ended in failure
#include <string>      // failure texts

namespace engine {

// The outcome of one dependency check; Status() raises when the check ended in failure.
class DependencyTask {
public:
  DependencyTask(int status, std::optional<std::string> failure) : status_(status), failure_(std::move(failure)) {}
  bool Failed() const { return failure_.has_value(); }
  int Status() const;  // 0: available; any other value: a problem

private:
  int status_;
  std::optional<std::string> failure_;
};

class AppServicesSdk {
public:
  static AppServicesSdk& Main();

  std::shared_ptr<DependencyTask> CheckAndFixDependenciesAsync();
  // Raises ArgumentNullError when `task` is none, InvalidOperationError when no engine runtime
  // runs the main thread.
  void ContinueOnMainThread(std::shared_ptr<DependencyTask> task, std::function<void(const DependencyTask&)> done);

  // For tests.
  void SetStatus(int status) { status_ = status; }
  void FailStart(std::string text) { startFailure_ = std::move(text); }
  void FailCheck(std::string text) { checkFailure_ = std::move(text); }
  void Reset();

private:
  int status_ = 0;
  std::optional<std::string> startFailure_;
  std::optional<std::string> checkFailure_;
};

}  // namespace engine
