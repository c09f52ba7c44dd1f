#include "game/platform/firebase_util.h"

#include <exception>  // failures while starting
#include <string>     // log lines

#include "engine/core/errors.h"          // failure text
#include "engine/core/log.h"             // the lines
#include "engine/sdk/app_services_sdk.h"  // the SDK

void FirebaseUtil::OnFirstFrame() {
  engine::Log::Info("FirebaseUtil 开始初始化");
  FirebaseInit();
}

void FirebaseUtil::FirebaseInit() {
  engine::Log::Info("FirebaseUtil.init");
  try {
    auto& sdk = engine::AppServicesSdk::Main();
    sdk.ContinueOnMainThread(sdk.CheckAndFixDependenciesAsync(), Completion());
  } catch (...) {
    engine::Log::Info("FirebaseUtil.init exception:" + engine::FailureText(std::current_exception()));
  }
}

const std::function<void(const engine::DependencyTask&)>& FirebaseUtil::Completion() {
  // Reading the status of a check that failed raises; the main-thread queue logs that.
  static const std::function<void(const engine::DependencyTask&)> completion = [](const engine::DependencyTask& task) {
    engine::Log::Info(task.Status() == 0 ? "FirebaseUtil.init success" : "FirebaseUtil.init fail");
  };
  return completion;
}
