// SDK start-up: the log lines of both behaviours for each outcome of the two SDK stand-ins.
#include <string>  // lines
#include <vector>  // lines

#include <gtest/gtest.h>  // tests

#include "engine/core/log.h"              // captured lines
#include "engine/sdk/app_services_sdk.h"  // the stand-in told to fail
#include "engine/sdk/social_sdk.h"        // the stand-in told to fail
#include "game/platform/fb_util.h"        // under test
#include "game/platform/firebase_util.h"  // under test
#include "game/support/game_runtime.h"    // a running engine

namespace {

using Texts = std::vector<std::string>;

class SdkStartup : public ::testing::Test {
protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    engine::SocialSdk::Main().Reset();
    engine::AppServicesSdk::Main().Reset();
  }
  template <class T>
  T* Start() {
    T* t = rt.Scene().CreateNode("Sdk")->AddBehaviour<T>();
    rt.Runtime().Frame(0.02f);
    return t;
  }
  testing_support::GameRuntime rt;
};

TEST_F(SdkStartup, SocialSdkStartsOnTheFirstFrameAndReportsItsFlag) {
  {
    engine::LogCapture log;
    Start<FBUtil>();
    rt.Runtime().Frame(0.02f);  // acts once
    EXPECT_EQ(log.Texts(), (Texts{"facebook 开始初始化", "facebook 初始化完毕==True"}));
  }
  engine::SocialSdk::Main().SetFailInit(true);
  engine::LogCapture log;
  Start<FBUtil>();
  EXPECT_EQ(log.Texts(), (Texts{"facebook 开始初始化", "facebook 初始化完毕==False"}));
}

TEST_F(SdkStartup, DependencyCheckOutcomes) {
  struct Case {
    std::string name;
    void (*arrange)();
    Texts lines;
    std::size_t errors;
  };
  const Case cases[] = {
      {"available", [] {}, {"FirebaseUtil 开始初始化", "FirebaseUtil.init", "FirebaseUtil.init success"}, 0},
      {"a problem", [] { engine::AppServicesSdk::Main().SetStatus(3); },
       {"FirebaseUtil 开始初始化", "FirebaseUtil.init", "FirebaseUtil.init fail"}, 0},
      {"cannot start", [] { engine::AppServicesSdk::Main().FailStart("no services on this device"); },
       {"FirebaseUtil 开始初始化", "FirebaseUtil.init",
        "FirebaseUtil.init exception:InvalidOperationError: no services on this device"},
       0},
      // The status of a failed check cannot be read: no line of ours, the engine's error line.
      {"check failed", [] { engine::AppServicesSdk::Main().FailCheck("timed out"); },
       {"FirebaseUtil 开始初始化", "FirebaseUtil.init"}, 1},
  };
  for (const auto& c : cases) {
    Reset();
    c.arrange();
    engine::LogCapture log;
    Start<FirebaseUtil>();
    std::vector<std::string> ordinary;
    for (auto& line : log.Lines())
      if (!line.error) ordinary.push_back(line.text);
    EXPECT_EQ(ordinary, c.lines) << c.name;
    EXPECT_EQ(log.Errors().size(), c.errors) << c.name;
  }
}

TEST_F(SdkStartup, FirebaseInitAgainStartsAnotherCheck) {
  engine::LogCapture log;
  FirebaseUtil* f = Start<FirebaseUtil>();
  log.Clear();
  f->FirebaseInit();
  rt.Runtime().Frame(0.02f);
  EXPECT_EQ(log.Texts(), (Texts{"FirebaseUtil.init", "FirebaseUtil.init success"}));
}

}  // namespace
