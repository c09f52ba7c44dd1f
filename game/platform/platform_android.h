// Platform_Android: the device bridge of a phone build. Each operation calls the static method
// of the same name of the game's Java plugin class quillmere.mylibrary.AndroidTools through the
// engine's Java bridge, passing the current activity first where the method takes it.
//
// init looks up the plugin class and the activity (the static field "currentActivity" of the
// engine's Java player class). While there is no activity, every operation answers its fallback
// at once without a call or a log line. A failed call logs its fixed prefix followed directly
// by the failure's text and answers the fallback; some successes log the answer. All lines are
// ordinary log lines. The fallbacks differ from the base answers in three places: "0-0",
// "unknown-android" and false for checkREADPHONESTATE.
#pragma once

#include <memory>  // the bridge

#include "engine/bridge/java_bridge.h"     // Java calls
#include "game/platform/platform_util.h"  // base

class Platform_Android : public PlatformUtil {
public:
  explicit Platform_Android(std::shared_ptr<engine::JavaBridge> bridge);

  void init() override;
  void vibrate() override;
  int64_t getTotalRam() override;
  std::optional<std::string> getCountryZipCode() override;
  std::optional<std::string> getCPUInfo() override;
  std::optional<std::string> getDeviceModel() override;
  int32_t getApiLevel() override;
  void getREADPHONESTATE() override;
  bool checkREADPHONESTATE() override;
  bool isBlueToothHeadConnected() override;

  engine::JavaRef androidUtils;  // the plugin class
  engine::JavaRef qonActivity;   // the current activity; none until init finds it

private:
  // Calls the plugin's method; on failure logs `failurePrefix` and the failure's text and
  // answers nothing.
  std::optional<engine::JavaValue> Call(const char* method, bool withActivity, std::vector<engine::JavaValue> extra,
                                        engine::JavaKind result, const char* failurePrefix);
  // A text operation: the fallback without an activity or after a failure, else the answer,
  // logged after `answerLine`.
  std::optional<std::string> AskText(const char* method, bool withActivity, const char* fallback,
                                     const char* answerLine, const char* failurePrefix);

  std::shared_ptr<engine::JavaBridge> bridge_;
  engine::JavaRef playerClass_;  // the engine's Java player class, used by init
};
