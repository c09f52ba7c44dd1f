// Platform_PC: the device bridge of a desktop build — fixed desktop answers, no device calls.
#pragma once

#include "game/platform/platform_util.h"  // base

class Platform_PC : public PlatformUtil {
public:
  void init() override;
  void vibrate() override {}
  int64_t getTotalRam() override;
  std::optional<std::string> getCountryZipCode() override { return "US"; }
  std::optional<std::string> getCPUInfo() override { return "4-1300000"; }
  std::optional<std::string> getDeviceModel() override { return "PC"; }
  int32_t getApiLevel() override { return 27; }
  void getREADPHONESTATE() override {}
  bool checkREADPHONESTATE() override { return true; }
  bool isBlueToothHeadConnected() override { return false; }
  bool hasKeyboard() override { return true; }
};
