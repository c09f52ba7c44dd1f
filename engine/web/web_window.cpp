#include "engine/web/web_window.h"

#include <emscripten/emscripten.h>  // EM_JS
#include <emscripten/html5.h>       // the page's events, the WebGL context

#include <cmath>   // rounding the drawing buffer's size
#include <string>  // key names

#include "engine/app/runtime.h"  // input, display, application events
#include "engine/core/log.h"     // why no context was made

// The audio contexts the compiler's OpenAL made, resumed if suspended. Called inside a user
// gesture's event handler, where browsers allow sound to start.
EM_JS(void, beatskate_resume_sound, (), {
  if (typeof AL === 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    var c = AL.contexts[id];
    if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
  }
});

// The first game pad the page's Gamepad API lists, into `out`: the left stick's x and y, then
// south, start and the d-pad's left, right, up and down as 1 or 0 (the standard layout's
// buttons 0, 9, 14, 15, 12, 13). Answers 0, leaving `out` alone, when no pad is connected.
EM_JS(int, beatskate_read_pad, (float* out), {
  var pads = navigator.getGamepads ? navigator.getGamepads() : [];
  for (var i = 0; i < pads.length; ++i) {
    var p = pads[i];
    if (!p || !p.connected) continue;
    var axis = function(n) { return p.axes && p.axes.length > n ? p.axes[n] : 0; };
    var button = function(n) { var b = p.buttons ? p.buttons[n] : null; return b && (b.pressed || b.value > 0.5) ? 1 : 0; };
    var values = [axis(0), axis(1), button(0), button(9), button(14), button(15), button(12), button(13)];
    for (var k = 0; k < values.length; ++k) HEAPF32[(out >> 2) + k] = values[k];
    return 1;
  }
  return 0;
});

namespace engine {
namespace {
constexpr const char* kCanvasSelector = "#canvas";

// Letters map to their upper-case code whatever Shift does, so 'a' and 'A' are the same key and a
// release matches its press. Named keys go to the engine's constants; anything else, including a
// non-ASCII letter, which takes more than one byte in UTF-8, gives -1.
int MapKey(const EmscriptenKeyboardEvent& e) {
  const std::string key = e.key;
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return 'A' + (c - 'a');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
    return -1;
  }
  if (key == "Escape") return KeyEscape;
  if (key == "Enter") return KeyEnter;
  if (key == "ArrowLeft") return KeyLeft;
  if (key == "ArrowRight") return KeyRight;
  if (key == "ArrowUp") return KeyUp;
  if (key == "ArrowDown") return KeyDown;
  if (key == "Backspace") return KeyBackspace;
  return -1;
}

WebWindow& Of(void* user) { return *static_cast<WebWindow*>(user); }

glm::vec2 At(long x, long y) { return {static_cast<float>(x), static_cast<float>(y)}; }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  if (e->button != 0) return EM_FALSE;
  Input& input = Of(user).GetRuntime().GetInput();
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    WebWindow::ResumeSound();
    input.SetPointer(true, At(e->targetX, e->targetY), e->timestamp / 1000.0);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    if (input.PointerHeld()) input.SetPointer(false, input.PointerPosition());
  }
  return EM_FALSE;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* user) {
  Of(user).GetRuntime().GetInput().MovePointer(At(e->targetX, e->targetY));
  return EM_FALSE;
}

// Every changed touch goes to the input by its id. Handled (default prevented): the page does
// not scroll or zoom, and the browser makes no mouse events of its own from the touch.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  Input& input = Of(user).GetRuntime().GetInput();
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) WebWindow::ResumeSound();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const int id = static_cast<int>(t.identifier);
    const glm::vec2 at = At(t.targetX, t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: input.TouchDown(id, at, e->timestamp / 1000.0); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: input.TouchMove(id, at); break;
      default: input.TouchUp(id); break;  // end and cancel
    }
  }
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  const int k = MapKey(*e);
  // Unmapped keys stay with the browser, and auto-repeat is dropped so a held key is reported down
  // once.
  if (k < 0 || e->repeat) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) WebWindow::ResumeSound();
  Of(user).GetRuntime().GetInput().SetKey(k, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  Of(user).GetRuntime().Pause(e->hidden != 0);
  return EM_FALSE;
}

// The pad is polled once a frame (the Gamepad API has no events for its buttons): all up and
// centred when there is none.
void PollPad(Input& input) {
  float v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  beatskate_read_pad(v);
  input.SetPadStick({v[0], v[1]});
  const PadButton order[] = {PadSouth, PadStart, PadDpadLeft, PadDpadRight, PadDpadUp, PadDpadDown};
  for (int i = 0; i < 6; ++i) input.SetPadButton(order[i], v[2 + i] > 0.5f);
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
  Of(user).GetRuntime().Focus(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}
}  // namespace

void WebWindow::ResumeSound() { beatskate_resume_sound(); }

std::unique_ptr<WebWindow> WebWindow::Open(Runtime& runtime) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.antialias = EM_TRUE;  // multisampled edges; the browser gives none where it cannot
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvasSelector, &attrs);
  if (context <= 0) {
    Log::Error("window: this browser gives no WebGL 2 context on " + std::string(kCanvasSelector));
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  return std::unique_ptr<WebWindow>(new WebWindow(runtime, static_cast<int>(context)));
}

WebWindow::WebWindow(Runtime& runtime, int context) : runtime_(runtime), context_(context) {
  // Events carry their timeStamp, on the clock of performance.now().
  runtime.GetInput().eventClock = [] { return emscripten_get_now() / 1000.0; };
  emscripten_set_mousedown_callback(kCanvasSelector, this, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(kCanvasSelector, this, EM_FALSE, OnMouseMove);
  emscripten_set_touchstart_callback(kCanvasSelector, this, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvasSelector, this, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvasSelector, this, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvasSelector, this, EM_FALSE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
  UpdateSizes();
}

WebWindow::~WebWindow() {
  // Listeners go first, since they point at this object; the call removes every html5.h listener
  // on the page, not just this window's.
  emscripten_html5_remove_all_event_listeners();
  emscripten_webgl_destroy_context(context_);
}

void WebWindow::UpdateSizes() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvasSelector, &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = static_cast<int>(std::lround(cssW * ratio)), h = static_cast<int>(std::lround(cssH * ratio));
  int bufW = 0, bufH = 0;
  emscripten_get_canvas_element_size(kCanvasSelector, &bufW, &bufH);
  // Setting a canvas's size clears it even when the value is the same, so it is set only on a
  // change. A canvas measured as zero keeps its old buffer. 400 by 300 CSS pixels at ratio 1.5
  // want 600 by 450.
  if (w > 0 && h > 0 && (w != bufW || h != bufH)) emscripten_set_canvas_element_size(kCanvasSelector, w, h);
  Display& d = runtime_.GetDisplay();
  d.windowSize = {static_cast<float>(cssW), static_cast<float>(cssH)};
  d.framebufferSize = {static_cast<float>(w > 0 ? w : bufW), static_cast<float>(h > 0 ? h : bufH)};
}

// The page's events arrive between frames through the callbacks; here the sizes, which change
// with the layout (rotation, the address bar, full screen) without an event of ours, and the
// game pad.
void WebWindow::PollEvents() {
  UpdateSizes();
  PollPad(runtime_.GetInput());
}

}  // namespace engine
