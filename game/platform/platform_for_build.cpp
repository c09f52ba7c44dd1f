// The one place that picks the device bridge for the platform the program was built for.
// A phone build (the compiler defines __ANDROID__) answers through the engine's Java bridge;
// a browser build (the compiler defines __EMSCRIPTEN__) vibrates through the page and answers
// the rest as the desktop; every other build gets the fixed desktop answers.
#include "game/platform/platform_util.h"

#if defined(__ANDROID__)
#include "engine/bridge/open_java_bridge.h"   // the build's Java bridge
#include "game/platform/platform_android.h"  // the phone variant
#elif defined(__EMSCRIPTEN__)
#include "game/platform/platform_web.h"  // the browser variant
#else
#include "game/platform/platform_pc.h"  // the desktop variant
#endif

std::unique_ptr<PlatformUtil> MakePlatformForBuild() {
#if defined(__ANDROID__)
  return std::make_unique<Platform_Android>(engine::OpenJavaBridge());
#elif defined(__EMSCRIPTEN__)
  return std::make_unique<Platform_Web>(PageVibrate);
#else
  return std::make_unique<Platform_PC>();
#endif
}
