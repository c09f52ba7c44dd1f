// PlatformUtil: the game's one door to the phone — vibration and a few device facts — with
// neutral answers of its own; Platform_Android answers through the Java bridge, Platform_PC
// with fixed desktop values, Platform_Web as the desktop but vibrating through the page. No
// operation ever reaches its caller as a failure.
//
// getInstance() makes, on first use, the variant of the platform the program was built for
// (platform_for_build.cpp holds that choice) without calling init; the game controller calls
// init while the game loads. The instance is the current runtime's. Main thread only; no lock.
#pragma once

#include <cstdint>   // 64-bit memory size
#include <memory>    // the single instance
#include <optional>  // a text answer may be Java's null
#include <string>    // text answers

class PlatformUtil {
public:
  virtual ~PlatformUtil() = default;

  static PlatformUtil* getInstance();
  // Puts `variant` in the single slot in place of whatever was there (the song import's trial
  // run uses the quiet base, so playing a level through never vibrates the phone).
  static void Use(std::unique_ptr<PlatformUtil> variant);

  virtual void init() {}
  virtual void vibrate() {}
  virtual int64_t getTotalRam() { return 8000000000LL; }
  virtual std::optional<std::string> getCountryZipCode() { return "US"; }
  virtual std::optional<std::string> getCPUInfo() { return "0_0"; }
  virtual std::optional<std::string> getDeviceModel() { return "unknown"; }
  virtual int32_t getApiLevel() { return 0; }
  virtual void getREADPHONESTATE() {}
  virtual bool checkREADPHONESTATE() { return true; }
  virtual bool isBlueToothHeadConnected() { return false; }
  // Whether the player surely has keys to press (a desktop window): the screens name a key
  // only then, never on a phone or in a page that may be on one.
  virtual bool hasKeyboard() { return false; }

  // The last total-memory answer of a variant's getTotalRam.
  int64_t s_totalRam = 0;

private:
  static std::unique_ptr<PlatformUtil>& s_instance();
};

// The variant for the platform of this build: Platform_Android in a phone build, Platform_Web
// in a browser build, else Platform_PC.
std::unique_ptr<PlatformUtil> MakePlatformForBuild();
