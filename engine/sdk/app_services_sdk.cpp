/*
 * Answers a dependency check with preset results: what was set before CheckAndFixDependenciesAsync
 * is copied into the task, so later changes or a Reset do not touch a task already handed out.
 */
#include "engine/sdk/app_services_sdk.h"

#include <utility>  // move

#include "engine/app/runtime.h"  // the main thread's queue
#include "engine/core/errors.h"  // failures

namespace engine {

int DependencyTask::Status() const {
  if (failure_) throw InvalidOperationError("the dependency check failed: " + *failure_);
  return status_;
}

AppServicesSdk& AppServicesSdk::Main() {
  static AppServicesSdk sdk;
  return sdk;
}

std::shared_ptr<DependencyTask> AppServicesSdk::CheckAndFixDependenciesAsync() {
  // A failed start raises here with no task made, while a failed check travels in the task and
  // raises once Status() is read.
  if (startFailure_) throw InvalidOperationError(*startFailure_);
  return std::make_shared<DependencyTask>(status_, checkFailure_);
}

void AppServicesSdk::ContinueOnMainThread(std::shared_ptr<DependencyTask> task,
                                          std::function<void(const DependencyTask&)> done) {
  if (!task) throw ArgumentNullError("task");
  Runtime& runtime = Runtime::Current();
  runtime.RunOnMainThread([task = std::move(task), done = std::move(done)] {
    if (done) done(*task);
  });
}

void AppServicesSdk::Reset() {
  status_ = 0;
  startFailure_.reset();
  checkFailure_.reset();
}

}  // namespace engine
