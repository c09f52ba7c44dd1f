/*
 * Opens a GLFW window with an OpenGL ES context and turns what happens to it into calls on one
 * Runtime. Open sets up the library, window and context, then the constructor installs callbacks
 * that find their object through the window's user pointer. PollEvents runs those callbacks and
 * samples the game pad, so input reaches the runtime between frames. Size changes flow through
 * UpdateSizes into the runtime's Display, and Present swaps buffers and judges by timing whether
 * the display held it up.
 */
#include "engine/app/window_glfw.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>  // the window and its context

#include <chrono>  // how long a swap took
#include <string>  // error text

#include "engine/app/runtime.h"  // input, display, application events
#include "engine/core/log.h"     // why no window opened

namespace engine {
namespace {
// Letters and digits become their ASCII codes, letters in upper case whether or not shift is held:
// GLFW_KEY_C gives 'A' + 2 = 'C'. Keys without a mapping give -1, which the key callback discards.
int MapKey(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return 'A' + (key - GLFW_KEY_A);
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return '0' + (key - GLFW_KEY_0);
  switch (key) {
    case GLFW_KEY_SPACE: return ' ';
    case GLFW_KEY_ESCAPE: return KeyEscape;
    case GLFW_KEY_ENTER: return KeyEnter;
    case GLFW_KEY_LEFT: return KeyLeft;
    case GLFW_KEY_RIGHT: return KeyRight;
    case GLFW_KEY_UP: return KeyUp;
    case GLFW_KEY_DOWN: return KeyDown;
    case GLFW_KEY_BACKSPACE: return KeyBackspace;
    default: return -1;
  }
}

// The first joystick the window library knows as a game pad, fed to the input; all up and
// centred when there is none (a pad unplugged mid-run lets go of what it held).
void PollPad(Input& input) {
  GLFWgamepadstate state{};
  bool found = false;
  for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST && !found; ++jid)
    found = glfwJoystickIsGamepad(jid) && glfwGetGamepadState(jid, &state);
  // Clears whatever the failed queries left, so the calls below report a centred stick and
  // released buttons.
  if (!found) state = GLFWgamepadstate{};
  input.SetPadStick({state.axes[GLFW_GAMEPAD_AXIS_LEFT_X], state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]});
  const auto held = [&](int b) { return state.buttons[b] == GLFW_PRESS; };
  input.SetPadButton(PadSouth, held(GLFW_GAMEPAD_BUTTON_A));
  input.SetPadButton(PadStart, held(GLFW_GAMEPAD_BUTTON_START));
  input.SetPadButton(PadDpadLeft, held(GLFW_GAMEPAD_BUTTON_DPAD_LEFT));
  input.SetPadButton(PadDpadRight, held(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT));
  input.SetPadButton(PadDpadUp, held(GLFW_GAMEPAD_BUTTON_DPAD_UP));
  input.SetPadButton(PadDpadDown, held(GLFW_GAMEPAD_BUTTON_DPAD_DOWN));
}

std::string& LastGlfwError() {
  static std::string text;
  return text;
}
}  // namespace

// GLFW callbacks are plain function pointers and cannot capture, so the object is found through
// the window. Valid only once the constructor has set the user pointer.
GlfwWindow& GlfwWindow::Of(GLFWwindow* w) { return *static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w)); }

std::unique_ptr<GlfwWindow> GlfwWindow::Open(Runtime& runtime, const WindowConfig& config) {
  // Installed before glfwInit, which GLFW allows, so that a failed start also leaves its message
  // for the log.
  glfwSetErrorCallback([](int, const char* text) { LastGlfwError() = text ? text : "unknown error"; });
  if (!glfwInit()) {
    Log::Error("window: cannot start GLFW: " + LastGlfwError());
    return nullptr;
  }
  // Hints persist in the library between windows, so start from the defaults.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, config.resizable ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_VISIBLE, config.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  // The size asked for is in window units: on a double-density X11 or Windows screen the
  // window gets twice the pixels, as it does on macOS and Wayland by themselves.
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  // Negative counts become 0; GLFW would read -1 as "don't care" rather than none.
  glfwWindowHint(GLFW_SAMPLES, config.samples > 0 ? config.samples : 0);
  GLFWwindow* w = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
  if (!w && config.samples > 0) {
    Log::Info("window: no " + std::to_string(config.samples) + "-sample framebuffer (" + LastGlfwError() +
              "); opening the window without multisampling");
    // Only the sample count changes; the other hints still hold for the second try.
    glfwWindowHint(GLFW_SAMPLES, 0);
    w = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
  }
  if (!w) {
    Log::Error("window: cannot open a " + std::to_string(config.width) + "x" + std::to_string(config.height) +
               " OpenGL ES 3.0 window: " + LastGlfwError());
    // No GlfwWindow exists yet whose destructor would shut GLFW down, so it is done here.
    glfwTerminate();
    return nullptr;
  }
  // The swap interval applies to the current context, so this must come first.
  glfwMakeContextCurrent(w);
  glfwSwapInterval(config.vsync ? 1 : 0);
  std::unique_ptr<GlfwWindow> window(new GlfwWindow(runtime, w));
  // Only a positive rate replaces the initial value, because Present divides by it.
  if (const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor()); mode && mode->refreshRate > 0)
    window->refreshRate_ = mode->refreshRate;
  return window;
}

GlfwWindow::GlfwWindow(Runtime& runtime, GLFWwindow* window) : runtime_(runtime), window_(window) {
  // Set before any callback is installed, since they reach the object through it. GLFW keeps this
  // address, so the object must not move.
  glfwSetWindowUserPointer(window_, this);
  glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    GlfwWindow& self = Of(w);
    self.runtime_.GetInput().SetPointer(action == GLFW_PRESS, self.ToUnits(x, y));
  });
  glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
    GlfwWindow& self = Of(w);
    self.runtime_.GetInput().MovePointer(self.ToUnits(x, y));
  });
  glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) {
    const int k = MapKey(key);
    // Repeats must be dropped: they are not GLFW_PRESS, so the next line would report a held key
    // as let go.
    if (k < 0 || action == GLFW_REPEAT) return;
    Of(w).runtime_.GetInput().SetKey(k, action == GLFW_PRESS);
  });
  glfwSetWindowIconifyCallback(window_, [](GLFWwindow* w, int iconified) {
    GlfwWindow& self = Of(w);
    // Repeated reports of the same state are ignored, so Pause is sent only on a change.
    if (self.iconified_ == (iconified != 0)) return;
    self.iconified_ = iconified != 0;
    self.runtime_.Pause(self.iconified_);
  });
  glfwSetDropCallback(window_, [](GLFWwindow* w, int count, const char** paths) {
    for (int i = 0; i < count; ++i)
      if (paths[i]) Of(w).runtime_.GetInput().DropFile(paths[i]);
  });
  glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) { Of(w).runtime_.Focus(focused != 0); });
  // Any of the three sizes can change alone, such as the scale on moving to another monitor, so
  // each callback rereads them all. The call after them fills Display for the opening size, before
  // any change is reported.
  glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int, int) { Of(w).UpdateSizes(); });
  glfwSetWindowSizeCallback(window_, [](GLFWwindow* w, int, int) { Of(w).UpdateSizes(); });
  glfwSetWindowContentScaleCallback(window_, [](GLFWwindow* w, float, float) { Of(w).UpdateSizes(); });
  UpdateSizes();
}

GlfwWindow::~GlfwWindow() {
  // The context goes with the window, so objects that need it must be released earlier.
  // glfwTerminate then ends GLFW for the whole process, which allows for one GlfwWindow at a time.
  glfwDestroyWindow(window_);
  glfwTerminate();
}

void GlfwWindow::UpdateSizes() {
  int ww = 0, wh = 0, fw = 0, fh = 0;
  float sx = 1, sy = 1;
  glfwGetWindowSize(window_, &ww, &wh);
  glfwGetFramebufferSize(window_, &fw, &fh);
  glfwGetWindowContentScale(window_, &sx, &sy);
  // A minimised window reports zero sizes: keep the last ones.
  if (ww <= 0 || wh <= 0 || fw <= 0 || fh <= 0) return;
  const glm::vec2 platform{static_cast<float>(ww), static_cast<float>(wh)};
  unitsPerCoordinate_ = Display::UnitsPerPlatformCoordinate(platform, {static_cast<float>(fw), static_cast<float>(fh)}, {sx, sy});
  Display& d = runtime_.GetDisplay();
  // With a factor of 0.5, a window of 1080x1920 platform coordinates is 540x960 units; the
  // framebuffer size stays in pixels.
  d.windowSize = platform * unitsPerCoordinate_;
  d.framebufferSize = {static_cast<float>(fw), static_cast<float>(fh)};
}

void GlfwWindow::PollEvents() {
  // Callbacks run inside this call, on the calling thread. Pads have no button or stick callbacks,
  // so their state is read afterwards.
  glfwPollEvents();
  PollPad(runtime_.GetInput());
}

// At 60 Hz the limit is 0.5 / 60, about 8.3 ms: a 12 ms swap counts as having waited, a 1 ms swap
// does not. The steady clock keeps system time changes out of the measurement.
bool GlfwWindow::Present() {
  const auto start = std::chrono::steady_clock::now();
  glfwSwapBuffers(window_);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A swap that waits for the display takes a good part of a refresh interval.
  return took > 0.5 / refreshRate_;
}

// The close button only sets this flag; the window stays open until the destructor runs.
bool GlfwWindow::CloseRequested() const { return glfwWindowShouldClose(window_) != 0; }

}  // namespace engine
