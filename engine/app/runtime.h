// Runtime: an engine instance — scene, input, resources, preferences, application facts, the
// slots of the code above it — and the frame loop in its single documented order. The newest
// runtime is the current one until it ends (a trial run's beside the player's game).
//
// One frame (Frame):
//   1. clock advance         5. delayed calls that fell due, then posted main-thread work
//   2. (input was fed)       6. frame systems by stage: the program's tasks (an import under
//   3. first-frame calls        way), tweens, animation, trigger contacts, rendering, audio —
//   4. every-frame calls        the mixer steps last, after every system
//                            7. safe point: destroyed nodes unlinked; dirty preferences saved
//                               (after a failed save, only once its back-off wait is over)
// While the scene is held (Scene::SetHeld) its delayed calls wait and the tween and animation
// stages are left out; every other step runs.
// Input is fed by the loop's driver (window backend or headless script) before Frame runs.
// The scene's Tweens and AnimSystem are the first systems of their stages, put there by the
// constructor; other systems of a stage run after them, in the order they were added.
//
// Does: own the engine services, expose the current instance to code that has no other way
// in (singleton bases, resource loads), forward pause, focus and quit to behaviours, keep the
// slots of the code above it (RuntimeSlots: the game's single instances), destroyed with it.
// Does not: open windows; other backends plug in as FrameSystems. The sound backend is the
// one OpenMixer picks for RuntimeConfig::audio.
#pragma once

#include <array>       // systems per stage
#include <functional>  // main-thread work
#include <memory>      // owned services
#include <mutex>       // main-thread work posted from other threads
#include <string>      // the sound device's name
#include <vector>      // system lists

#include "engine/app/app_info.h"  // version, platform, folders
#include "engine/app/display.h"   // window and framebuffer sizes
#include "engine/app/runtime_slots.h"  // the single instances of the code above
#include "engine/audio/open_mixer.h"  // sound output choice
#include "engine/input/input.h"   // pointer and keys
#include "engine/prefs/save_backoff.h"  // when a failed save is tried again
#include "engine/render/render_settings.h"  // fog, skybox, lights
#include "engine/scene/scene.h"   // the world

namespace engine {

class Mixer;
class PrefStore;
class ResourceStore;
class Runtime;

// The stages of a frame's systems, in the order they run. Tasks: the program's own work of a
// frame (a song import followed or run a stage further), after the behaviours and before the
// tweens, so what it changes is drawn in the same frame; a task may run a second runtime
// through whole frames of its own, which ends before the task returns.
enum class FrameStage { Tasks, Tweens, Animation, Contacts, Rendering, Audio, Count };

// A per-frame engine system (tweens, animation, physics, renderer, mixer).
class FrameSystem {
public:
  virtual ~FrameSystem() = default;
  virtual void Step(Runtime& runtime, float dt) = 0;
};

struct RuntimeConfig {
  AppPaths paths = AppPaths::Default();
  AppInfo info;
  // Device: OpenAL Soft's default device, or the headless twin after one log line when none
  // opens. Headless (tests, tools): the twin at once.
  AudioOutput audio = AudioOutput::Headless;
  std::string audioDevice;  // the device to open; empty: the default one
  // When set, this sound backend instead of the one `audio` picks (tests give a mixer whose
  // clock runs apart from the frame clock).
  std::shared_ptr<Mixer> mixer;
  // Assets under this resource path are looked for in the persistent data folder first: the
  // player's own songs ("Music/BGM/<name>.ogg"). Empty: the persistent folder holds no assets.
  std::string persistentAssets = "Music/";
  // The preferences are the file "prefs.json" in the persistent data folder whatever the build
  // keeps them in (the browser: its local storage). A second engine beside the player's (the
  // trial run of an imported song) so keeps its own and leaves the player's alone.
  bool prefsInDataFolder = false;
};

class Runtime {
public:
  explicit Runtime(RuntimeConfig config = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The current instance: the newest runtime that has not ended (when it ends, the one that
  // was current before it is again). Current() raises InvalidOperationError when there is none.
  static Runtime& Current();
  static Runtime* TryCurrent();

  // Makes `runtime` current while it lives (null: leaves the current one), and the runtime that
  // was current before it current again when it ends: a runtime that lives beside another and
  // runs in turns with it (the trial run of an imported song, a few of its frames within each
  // frame of the player's game) is current only for its turns.
  class Turn {
  public:
    explicit Turn(Runtime* runtime);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

  private:
    Runtime* before_;
  };

  Scene& GetScene() { return scene_; }
  Input& GetInput() { return input_; }
  PrefStore& Prefs() { return *prefs_; }
  ResourceStore& Resources() { return *resources_; }
  const AppInfo& Info() const { return config_.info; }
  const AppPaths& Paths() const { return config_.paths; }
  const FrameClock& Clock() const { return scene_.Clock(); }
  // The sound backend; audio sources hold it weakly.
  const std::shared_ptr<Mixer>& AudioMixer() const { return mixer_; }
  // The surface frames are shown on; the window backend keeps it current.
  Display& GetDisplay() { return display_; }
  // The scene-wide look: fog, skybox, ambient light and sun.
  RenderSettings& GetRenderSettings() { return renderSettings_; }
  // The single instances of the code above the engine, one per type and runtime. They are
  // destroyed first when the runtime ends, while it is still current.
  RuntimeSlots& Slots() { return slots_; }

  // Work for the main thread, run after the delayed calls of the frame in progress or, when
  // posted later in a frame, of the next one. Safe to call from any thread (an SDK finishing on
  // its own thread). A failure escaping the work is logged as an error line.
  void RunOnMainThread(std::function<void()> work);

  void AddSystem(FrameStage stage, FrameSystem* system);
  void RemoveSystem(FrameSystem* system);

  // One frame of dt seconds, in the order above.
  void Frame(float dt);

  // Application events.
  void Pause(bool paused);
  void Focus(bool focused);
  void Quit();

private:
  // Saves dirty preferences; `now` ignores the back-off (pause, focus loss, quit).
  void SaveDirtyPrefs(bool now);
  void RunMainThreadWork();

  RuntimeConfig config_;
  std::shared_ptr<Mixer> mixer_;  // before the scene: its sources are freed while it lives
  Scene scene_;
  Input input_;
  Display display_;
  RenderSettings renderSettings_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<ResourceStore> resources_;
  std::array<std::vector<FrameSystem*>, static_cast<std::size_t>(FrameStage::Count)> systems_;
  SaveBackoff saveBackoff_;
  std::unique_ptr<FrameSystem> contacts_;  // the scene's trigger contacts, first in their stage
  std::mutex mainThreadMutex_;
  std::vector<std::function<void()>> mainThreadWork_;
  std::unique_ptr<FrameSystem> tweenStage_;      // steps the scene's Tweens
  std::unique_ptr<FrameSystem> animationStage_;  // steps the scene's AnimSystem
  RuntimeSlots slots_;
  Runtime* previous_ = nullptr;
};

}  // namespace engine
