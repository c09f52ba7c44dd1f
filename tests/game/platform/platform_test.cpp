// Device bridge: the answers of the variants, the Android variant's calls through a scripted
// Java side, its fallbacks and its log lines; the browser variant's vibration.
#include <cstdint>     // vibration lengths
#include <functional>  // operations in tables
#include <memory>      // the bridge
#include <optional>    // text answers
#include <string>      // names, lines
#include <vector>      // tables

#include <gtest/gtest.h>  // tests

#include "engine/bridge/desktop_java_bridge.h"  // a build without a Java side
#include "engine/bridge/fake_java_bridge.h"     // the scripted Java side
#include "engine/core/log.h"                    // captured lines
#include "game/platform/platform_android.h"     // under test
#include "game/platform/platform_pc.h"          // under test
#include "game/platform/platform_web.h"         // under test
#include "game/support/game_runtime.h"          // a runtime holds the single instance

namespace {

using engine::JavaKind;
using engine::JavaValue;
using Texts = std::vector<std::string>;

constexpr const char* kTools = "quillmere.mylibrary.AndroidTools";

// Every answer of a variant, as text, in slot order (init and the two without result left out).
std::vector<std::string> Answers(PlatformUtil& p) {
  auto text = [](const std::optional<std::string>& s) { return s ? *s : std::string("<null>"); };
  return {std::to_string(p.getTotalRam()),  text(p.getCountryZipCode()),
          text(p.getCPUInfo()),             text(p.getDeviceModel()),
          std::to_string(p.getApiLevel()),  p.checkREADPHONESTATE() ? "true" : "false",
          p.isBlueToothHeadConnected() ? "true" : "false"};
}

TEST(PlatformUtil, BaseAndDesktopAnswers) {
  PlatformUtil base;
  engine::LogCapture log;
  base.init();
  base.vibrate();
  base.getREADPHONESTATE();
  EXPECT_EQ(Answers(base), (Texts{"8000000000", "US", "0_0", "unknown", "0", "true", "false"}));
  EXPECT_EQ(base.s_totalRam, 0);  // only the variants keep the answer

  Platform_PC pc;
  pc.init();
  pc.vibrate();
  pc.getREADPHONESTATE();
  EXPECT_EQ(Answers(pc), (Texts{"8000000000", "US", "4-1300000", "PC", "27", "true", "false"}));
  EXPECT_EQ(pc.s_totalRam, 8000000000LL);
  EXPECT_EQ(log.Texts(), Texts{"Platform_PC.init"});
  EXPECT_EQ(log.Errors(), Texts{});
}

// The browser's variant: the desktop's answers, its own start-up line, and each vibration
// handed to the page as 70 ms, quiet where the page has none.
TEST(PlatformUtil, BrowserAnswersAsTheDesktopAndVibratesThroughThePageFor70Milliseconds) {
  std::vector<int32_t> calls;
  Platform_Web web([&calls](int32_t ms) { calls.push_back(ms); });
  Platform_PC pc;
  engine::LogCapture log;
  web.init();
  EXPECT_TRUE(calls.empty());  // starting up vibrates nothing
  web.vibrate();
  web.vibrate();
  web.getREADPHONESTATE();
  EXPECT_EQ(calls, (std::vector<int32_t>{70, 70}));
  EXPECT_EQ(Answers(web), Answers(pc));
  EXPECT_EQ(web.s_totalRam, 8000000000LL);
  EXPECT_EQ(log.Texts(), Texts{"Platform_Web.init"});
}

TEST(PlatformUtil, BrowserWithoutVibrationOnThePageVibrateIsQuiet) {
  Platform_Web web(nullptr);
  engine::LogCapture log;
  web.vibrate();
  web.init();
  web.vibrate();
  EXPECT_EQ(log.Texts(), Texts{"Platform_Web.init"});
}

TEST(PlatformUtil, OneInstanceOfTheBuildsVariantMadeWithoutInit) {
  testing_support::GameRuntime rt;
  engine::LogCapture log;
  PlatformUtil* first = PlatformUtil::getInstance();
  EXPECT_EQ(PlatformUtil::getInstance(), first);
  EXPECT_NE(dynamic_cast<Platform_PC*>(first), nullptr);  // this is a desktop build
  EXPECT_EQ(log.Texts(), Texts{});  // init is the game controller's call
}

class AndroidBridge : public ::testing::Test {
protected:
  AndroidBridge() {
    activity = java->NewObject();
    java->SetStaticField(engine::kJavaPlayerClass, "currentActivity", activity);
    using K = JavaKind;
    java->AddMethod(kTools, "vibrate", {K::Object, K::Int32}, K::None, JavaValue{});
    java->AddMethod(kTools, "getTotalRam", {K::Object}, K::Int64, JavaValue(int64_t{5000000000LL}));
    java->AddMethod(kTools, "getCountryZipCode", {K::Object}, K::Text, JavaValue(std::string("DE")));
    java->AddMethod(kTools, "getCPUInfo", {}, K::Text, JavaValue(std::string("8-2400000")));
    java->AddMethod(kTools, "getDeviceModel", {}, K::Text, JavaValue(std::string("Pixel 7")));
    java->AddMethod(kTools, "getApiLevel", {}, K::Int32, JavaValue(int32_t{33}));
    java->AddMethod(kTools, "getREADPHONESTATE", {K::Object}, K::None, JavaValue{});
    java->AddMethod(kTools, "checkREADPHONESTATE", {K::Object}, K::Boolean, JavaValue(true));
    java->AddMethod(kTools, "isBlueToothHeadConnected", {}, K::Boolean, JavaValue(true));
  }
  void Everything() {
    platform.vibrate();
    platform.getREADPHONESTATE();
    answers = Answers(platform);
  }

  std::shared_ptr<engine::FakeJavaBridge> java = std::make_shared<engine::FakeJavaBridge>();
  engine::JavaRef activity;
  Platform_Android platform{java};
  std::vector<std::string> answers;
};

TEST_F(AndroidBridge, BeforeInitEveryAnswerIsTheFallbackWithoutACallOrALine) {
  engine::LogCapture log;
  Everything();
  EXPECT_EQ(answers, (Texts{"2000000000", "US", "0-0", "unknown-android", "0", "false", "false"}));
  EXPECT_TRUE(java->Calls().empty());
  EXPECT_EQ(log.Texts(), Texts{});
}

TEST_F(AndroidBridge, AfterInitEveryOperationCallsThePluginAndAnswersUnchanged) {
  engine::LogCapture log;
  platform.init();
  EXPECT_EQ(platform.qonActivity, activity);
  Everything();
  EXPECT_EQ(answers, (Texts{"5000000000", "DE", "8-2400000", "Pixel 7", "33", "true", "true"}));
  EXPECT_EQ(platform.s_totalRam, 5000000000LL);
  EXPECT_EQ(log.Texts(), (Texts{"Platform_Android.init", "TotalRam = 5000000000", "countryZipCode = DE",
                                "getCPUInfo = 8-2400000", "getDeviceModel = Pixel 7", "getApiLevel = 33"}));

  // Who gets the activity: exactly the methods that take it, always first; vibrate adds 70.
  struct Expected {
    std::string method;
    std::vector<JavaValue> args;
  };
  const JavaValue act(activity);
  const std::vector<Expected> expected = {
      {"vibrate", {act, JavaValue(int32_t{70})}}, {"getREADPHONESTATE", {act}}, {"getTotalRam", {act}},
      {"getCountryZipCode", {act}},               {"getCPUInfo", {}},           {"getDeviceModel", {}},
      {"getApiLevel", {}},                        {"checkREADPHONESTATE", {act}}, {"isBlueToothHeadConnected", {}}};
  ASSERT_EQ(java->Calls().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(java->Calls()[i].cls, kTools);
    EXPECT_EQ(java->Calls()[i].method, expected[i].method);
    EXPECT_EQ(java->Calls()[i].args, expected[i].args) << expected[i].method;
  }

  // A null or empty text comes back as it is.
  java->AddMethod(kTools, "getCountryZipCode", {JavaKind::Object}, JavaKind::Text, JavaValue{});
  java->AddMethod(kTools, "getDeviceModel", {}, JavaKind::Text, JavaValue(std::string()));
  log.Clear();
  EXPECT_EQ(platform.getCountryZipCode(), std::nullopt);
  EXPECT_EQ(platform.getDeviceModel(), std::string());
  EXPECT_EQ(log.Texts(), (Texts{"countryZipCode = ", "getDeviceModel = "}));
}

TEST_F(AndroidBridge, AFailedCallLogsItsPrefixAndTheFailureAndAnswersTheFallback) {
  struct Case {
    std::string method;
    std::function<std::string(Platform_Android&)> call;
    std::string answer;
    std::string prefix;
  };
  auto none = [](std::function<void(Platform_Android&)> f) {
    return [f](Platform_Android& p) { f(p); return std::string("-"); };
  };
  auto text = [](std::optional<std::string> s) { return s ? *s : std::string("<null>"); };
  const std::vector<Case> cases = {
      {"vibrate", none([](auto& p) { p.vibrate(); }), "-", "Platform_Android.vibrate异常----"},
      {"getTotalRam", [](auto& p) { return std::to_string(p.getTotalRam()); }, "2000000000",
       "Platform_Android.getTotalRam----"},
      {"getCountryZipCode", [&](auto& p) { return text(p.getCountryZipCode()); }, "US",
       "Platform_Android.getCountryZipCode----"},
      {"getCPUInfo", [&](auto& p) { return text(p.getCPUInfo()); }, "0-0", "Platform_Android.getCPUInfo----"},
      {"getDeviceModel", [&](auto& p) { return text(p.getDeviceModel()); }, "unknown-android",
       "Platform_Android.getDeviceModel----"},
      {"getApiLevel", [](auto& p) { return std::to_string(p.getApiLevel()); }, "0", "Platform_Android.getApiLevel----"},
      {"getREADPHONESTATE", none([](auto& p) { p.getREADPHONESTATE(); }), "-",
       "Platform_Android.getREADPHONESTATE异常----"},
      {"checkREADPHONESTATE", [](auto& p) { return p.checkREADPHONESTATE() ? "true" : "false"; }, "false",
       "Platform_Android.checkREADPHONESTATE----"},
      {"isBlueToothHeadConnected", [](auto& p) { return p.isBlueToothHeadConnected() ? "true" : "false"; }, "false",
       "Platform_Android.isBlueToothHeadConnected----"},
  };
  {
    engine::LogCapture quiet;
    platform.init();
  }
  for (const auto& c : cases) java->FailMethod(kTools, c.method, "java.lang.SecurityException: denied");
  for (const auto& c : cases) {
    engine::LogCapture log;
    EXPECT_EQ(c.call(platform), c.answer) << c.method;
    EXPECT_EQ(log.Texts(), Texts{c.prefix + "JavaError: java.lang.SecurityException: denied"}) << c.method;
    EXPECT_EQ(log.Errors(), Texts{}) << c.method;  // ordinary lines
  }
  EXPECT_EQ(platform.s_totalRam, 0);  // a failed answer is not kept

  // A plugin method with another signature fails the same way.
  java->AddMethod(kTools, "getApiLevel", {}, JavaKind::Int64, JavaValue(int64_t{33}));
  engine::LogCapture log;
  EXPECT_EQ(platform.getApiLevel(), 0);
  EXPECT_EQ(log.Texts(), Texts{"Platform_Android.getApiLevel----JavaError: no static method getApiLevel() -> int in "
                               "quillmere.mylibrary.AndroidTools"});
}

TEST_F(AndroidBridge, InitFailuresLeaveAUsableBridgeAndAnotherInitReplacesTheHandles) {
  {  // No Java side at all.
    Platform_Android desktop{std::make_shared<engine::DesktopJavaBridge>()};
    engine::LogCapture log;
    desktop.init();
    EXPECT_EQ(log.Texts(), (Texts{"Platform_Android.init",
                                  "Platform_Android.init:JavaError: class quillmere.mylibrary.AndroidTools not "
                                  "found: this desktop build has no Java side"}));
    EXPECT_EQ(desktop.getApiLevel(), 0);
  }
  {  // The player class is missing: the plugin class found before the failure stays.
    auto partial = std::make_shared<engine::FakeJavaBridge>();
    const engine::JavaRef tools = partial->AddClass(kTools);
    Platform_Android p{partial};
    engine::LogCapture log;
    p.init();
    EXPECT_EQ(p.androidUtils, tools);
    EXPECT_TRUE(p.qonActivity.IsNone());
    EXPECT_EQ(log.Texts(), (Texts{"Platform_Android.init", std::string("Platform_Android.init:JavaError: class ") +
                                                                engine::kJavaPlayerClass + " not found"}));
  }
  // No activity: one line at init, then silent fallbacks.
  java->SetStaticField(engine::kJavaPlayerClass, "currentActivity", engine::JavaRef{});
  engine::LogCapture log;
  platform.init();
  Everything();
  EXPECT_EQ(log.Texts(), (Texts{"Platform_Android.init", "qonActivity == null"}));
  EXPECT_EQ(answers, (Texts{"2000000000", "US", "0-0", "unknown-android", "0", "false", "false"}));
  EXPECT_TRUE(java->Calls().empty());

  // The activity appears: init again finds it and calls go through.
  java->SetStaticField(engine::kJavaPlayerClass, "currentActivity", activity);
  platform.init();
  EXPECT_EQ(platform.getApiLevel(), 33);
}

}  // namespace
