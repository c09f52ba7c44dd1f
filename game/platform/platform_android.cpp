/*
 * Turns each device question into one guarded static Java call. init must run first, because it
 * fills the class and activity references that the other operations read. Those operations test
 * the activity, then go through Call, which turns a thrown failure into an empty optional that
 * they replace with a fallback. Text questions share AskText; number and yes/no questions unpack
 * the answer themselves.
 */
#include "game/platform/platform_android.h"

#include <exception>  // failures of the bridge
#include <string>     // log lines
#include <utility>    // move

#include "engine/core/errors.h"  // failure text
#include "engine/core/log.h"     // the bridge's lines

namespace {
// Resolved as text when init runs, so the C++ build does not check it against the Java class.
constexpr const char* kPluginClass = "quillmere.mylibrary.AndroidTools";
// Goes to the plugin as a 32-bit integer after the activity. The browser variant keeps its own
// constant of 70, so a change here has to be made there too if both are to match.
constexpr int32_t kVibrateArgument = 70;

using engine::JavaKind;
using engine::JavaValue;

// get_if yields a null pointer when the value holds another alternative, so a non-text answer
// becomes an empty optional instead of an exception.
std::optional<std::string> TextOf(const JavaValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return std::nullopt;  // Java's null
}
}  // namespace

// Only stores the bridge, which must not be null because init and Call dereference it directly.
Platform_Android::Platform_Android(std::shared_ptr<engine::JavaBridge> bridge) : bridge_(std::move(bridge)) {}

// The three lookups share one try, so a failure skips those after it. If the plugin class is not
// found on the first run, qonActivity stays none and every operation answers its fallback.
void Platform_Android::init() {
  engine::Log::Info("Platform_Android.init");
  try {
    androidUtils = bridge_->FindClass(kPluginClass);
    playerClass_ = bridge_->FindClass(engine::kJavaPlayerClass);
    // Reads from playerClass_, so that lookup has to come first.
    qonActivity = bridge_->GetStaticObjectField(playerClass_, "currentActivity");
    if (qonActivity.IsNone()) engine::Log::Info("qonActivity == null");
  } catch (...) {
    engine::Log::Info("Platform_Android.init:" + engine::FailureText(std::current_exception()));
  }
}

// An empty optional means the call threw. The arguments follow the Java parameter order, activity
// first: vibrate sends the activity, then 70.
std::optional<JavaValue> Platform_Android::Call(const char* method, bool withActivity, std::vector<JavaValue> extra,
                                                JavaKind result, const char* failurePrefix) {
  std::vector<JavaValue> args;
  if (withActivity) args.emplace_back(qonActivity);
  for (auto& e : extra) args.push_back(std::move(e));
  try {
    return bridge_->CallStatic(androidUtils, method, args, result);
  } catch (...) {
    engine::Log::Info(failurePrefix + engine::FailureText(std::current_exception()));
    return std::nullopt;
  }
}

void Platform_Android::vibrate() {
  if (qonActivity.IsNone()) return;
  Call("vibrate", true, {JavaValue(kVibrateArgument)}, JavaKind::None, "Platform_Android.vibrate异常----");
}

// s_totalRam changes only after a successful call. A fallback of 2000000000 is returned without
// being stored, so the field keeps its earlier value, 0 at the start.
int64_t Platform_Android::getTotalRam() {
  if (qonActivity.IsNone()) return 2000000000LL;
  auto v = Call("getTotalRam", true, {}, JavaKind::Int64, "Platform_Android.getTotalRam----");
  if (!v) return 2000000000LL;
  // std::get throws if the alternative differs, so the type here must match the JavaKind asked for
  // above; the same pairing holds in the other typed operations.
  s_totalRam = std::get<int64_t>(*v);
  engine::Log::Info("TotalRam = " + std::to_string(s_totalRam));
  return s_totalRam;
}

// Java's null is passed on as an empty optional, not replaced by the fallback. For getDeviceModel,
// a thrown failure gives "unknown-android" but a null answer gives no value and logs
// "getDeviceModel = " with nothing after it.
std::optional<std::string> Platform_Android::AskText(const char* method, bool withActivity, const char* fallback,
                                                     const char* answerLine, const char* failurePrefix) {
  if (qonActivity.IsNone()) return fallback;
  auto v = Call(method, withActivity, {}, JavaKind::Text, failurePrefix);
  if (!v) return fallback;
  auto text = TextOf(*v);
  engine::Log::Info(answerLine + text.value_or(""));
  return text;
}

std::optional<std::string> Platform_Android::getCountryZipCode() {
  return AskText("getCountryZipCode", true, "US", "countryZipCode = ", "Platform_Android.getCountryZipCode----");
}

// The Java method takes no activity, yet AskText still answers the fallback while there is none.
std::optional<std::string> Platform_Android::getCPUInfo() {
  return AskText("getCPUInfo", false, "0-0", "getCPUInfo = ", "Platform_Android.getCPUInfo----");
}

std::optional<std::string> Platform_Android::getDeviceModel() {
  return AskText("getDeviceModel", false, "unknown-android", "getDeviceModel = ", "Platform_Android.getDeviceModel----");
}

// 0 stands for no activity or a failed call, so callers should read it as an unknown level.
int32_t Platform_Android::getApiLevel() {
  if (qonActivity.IsNone()) return 0;
  auto v = Call("getApiLevel", false, {}, JavaKind::Int32, "Platform_Android.getApiLevel----");
  if (!v) return 0;
  const int32_t level = std::get<int32_t>(*v);
  engine::Log::Info("getApiLevel = " + std::to_string(level));
  return level;
}

void Platform_Android::getREADPHONESTATE() {
  if (qonActivity.IsNone()) return;
  Call("getREADPHONESTATE", true, {}, JavaKind::None, "Platform_Android.getREADPHONESTATE异常----");
}

// false also covers a missing activity and a failed call, not just Java answering no.
bool Platform_Android::checkREADPHONESTATE() {
  if (qonActivity.IsNone()) return false;
  auto v = Call("checkREADPHONESTATE", true, {}, JavaKind::Boolean, "Platform_Android.checkREADPHONESTATE----");
  return v ? std::get<bool>(*v) : false;
}

bool Platform_Android::isBlueToothHeadConnected() {
  if (qonActivity.IsNone()) return false;
  auto v = Call("isBlueToothHeadConnected", false, {}, JavaKind::Boolean, "Platform_Android.isBlueToothHeadConnected----");
  return v ? std::get<bool>(*v) : false;
}
