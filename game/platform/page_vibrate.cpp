// The page's side of the browser bridge's vibration (browser build only).
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>  // EM_JS

#include "game/platform/platform_web.h"

// Browsers without vibration (desktop Safari, Firefox on the desktop) have no navigator.vibrate;
// one that refuses (no tap on the page yet) answers false. Both are quiet.
EM_JS(void, beatskate_page_vibrate, (int milliseconds), {
  try {
    if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function")
      navigator.vibrate(milliseconds);
  } catch (e) {
  }
});

void PageVibrate(int32_t milliseconds) { beatskate_page_vibrate(milliseconds); }
#endif
