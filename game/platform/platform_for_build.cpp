// The one place that picks the device bridge for the platform the program was built for.
// A phone build (the compiler defines __ANDROID__) answers through the engine's Java bridge;
// every other build gets the fixed desktop answers. The browser build joins here.
#include "game/platform/platform_util.h"

#if defined(__ANDROID__)
#include "engine/bridge/open_java_bridge.h"   // the build's Java bridge
#include "game/platform/platform_android.h"  // the phone variant
#else
#include "game/platform/platform_pc.h"  // the desktop variant
#endif

std::unique_ptr<PlatformUtil> MakePlatformForBuild() {
#if defined(__ANDROID__)
  return std::make_unique<Platform_Android>(engine::OpenJavaBridge());
#else
  return std::make_unique<Platform_PC>();
#endif
}
