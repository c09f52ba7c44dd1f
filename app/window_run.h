// The game (or the engine's demo) in a window: the GL renderer over the scene, the start scene
// loaded, and the app loop run until the window closes or a frame limit. A load that fails
// shows the error screen (the log has the same line) instead of closing the window. With a
// level, the autopilot or a script, the session drives the run through the pointer, so a
// windowed run can be steered for screenshots and tests.
#pragma once

#include <chrono>      // the start of the process
#include <cstdint>     // frames
#include <filesystem>  // the screenshot
#include <memory>      // the drawing and the loop
#include <optional>    // the level asked for
#include <string>      // the screenshot moment
#include <vector>      // scripted input, frame times

#include "app/shot_list.h"             // the shot list's lines
#include "engine/app/headless_loop.h"  // scripted input events

namespace engine {
class AppLoop;
class CanvasOverlay;
class FrameSystem;
class GlRenderer;
class SceneRenderer;
class Window;
}  // namespace engine
class GameSession;
class TimedRenderer;

struct WindowRunOptions {
  bool demo = false;
  std::optional<int> level;  // none: the saved level
  int section = 0;           // a practice of the level from this section (driven runs only)
  bool autoplay = false;
  std::vector<engine::InputEvent> script;  // frames count from the start of the run
  int64_t maxFrames = 0;                   // 0: until the window closes (or the screenshot)
  std::filesystem::path screenshot;
  // When the screenshot is taken: empty, after maxFrames (default 1); "end", half a second
  // after the run's end screen (win or fail) shows.
  std::string screenshotAt;
  std::vector<ShotLine> shots;  // a shot list (app/shot_list.h): pictures at moments of the run
  float frameTime = 0;  // > 0: each frame advances this much (screenshots: 1/60 unless told)
  bool timings = false;
  std::chrono::steady_clock::time_point processStart;
  double argsMs = 0;   // for --timings: parsing the arguments
  double setupMs = 0;  // ... and the engine with its type registry
  double windowMs = 0; // opening the window and its context
  std::string importProgram;  // the program run to import a dropped song; empty: drops are passed over
};

// One windowed run of a session, from the first frame to the window's close.
class WindowRun {
public:
  // Sets up the drawing and the loop on the open window; nothing is loaded yet.
  WindowRun(GameSession& session, engine::Window& window, WindowRunOptions options);
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // Runs the window until it closes; the process's exit code: 0, or 1 when the game did not
  // load, the level asked for is not in the listing, a screenshot asked for was not written or
  // a line of the shot list was not done.
  // A level that fails to load later (the next level, one picked in the song list) shows the
  // game's level error screen, from which the player goes back; the window stays.
  int Run();

private:
  // The game (or the demo) loaded and its run set up; false when the level asked for is not
  // there (the line is printed). A load that fails is on the error screen.
  bool Start();
  void BeforeFrame(float dt);
  // True to end the loop.
  bool AfterFrame(float dt);
  void PrintFirstFrame(std::chrono::steady_clock::time_point sceneStart, std::chrono::steady_clock::time_point frameStart) const;
  void PrintFrameTimes() const;

  GameSession& session_;
  engine::Window& window_;
  const WindowRunOptions options_;
  const bool endShot_;  // the screenshot waits for the run's end screen
  std::unique_ptr<engine::GlRenderer> gl_;
  std::unique_ptr<TimedRenderer> timed_;
  std::unique_ptr<engine::SceneRenderer> sceneRenderer_;
  std::unique_ptr<engine::CanvasOverlay> canvases_;
  std::unique_ptr<engine::AppLoop> loop_;
  std::unique_ptr<engine::FrameSystem> songDrop_;  // songs dropped on the window, while the game is loaded
  std::unique_ptr<ShotList> shots_;                // with a shot list
  bool loaded_ = true;
  bool driving_ = false;  // the session drives a run (level, autopilot, script, end shot)
  int chooseLevel_ = 0;   // without a driven run: the level to choose before the second frame
  bool reported_ = false;
  bool endShotWritten_ = false;
  std::vector<double> draws_;  // each frame's GL draw, for --timings
  std::vector<int> drawCalls_; // and its draw calls
  int64_t frame_ = 0;
};
