/*
 * Builds the engine's services, steps them once per frame in a fixed order, and tracks the current
 * runtime in one process-wide pointer. The constructor puts itself there as its last step, the
 * destructor hands the pointer back, and Turn swaps it for a scope. Within a frame, control passes
 * from the scene's own calls to posted work, then to the systems stage by stage and the mixer.
 * Frame saves, event saves and the one at destruction share a single back-off.
 */
#include "engine/app/runtime.h"

#include <algorithm>  // remove for systems

#include "engine/anim/anim_system.h"          // the animation stage
#include "engine/app/engine_setup.h"          // asset kinds
#include "engine/audio/mixer.h"               // stepping the sound backend
#include "engine/core/errors.h"               // no current runtime
#include "engine/core/log.h"                  // failed main-thread work
#include "engine/physics/contact_world.h"     // trigger contacts
#include "engine/prefs/pref_store.h"          // preferences
#include "engine/resources/asset_kinds.h"    // the loader table
#include "engine/resources/resource_store.h"  // resources
#include "engine/tween/tweens.h"              // the tween stage

namespace engine {
namespace {
Runtime*& CurrentSlot() {
  static Runtime* current = nullptr;
  return current;
}

// Finds and delivers the scene's trigger contacts, after animation has posed the nodes.
class ContactStep : public FrameSystem {
public:
  void Step(Runtime& runtime, float /*dt*/) override {
    Scene& scene = runtime.GetScene();
    scene.System<ContactWorld>().Step(scene);
  }
};

// A held frame's dt is dropped, not saved up, so tweens go on from where they stopped instead of
// jumping when the hold ends.
class TweenStage : public FrameSystem {
public:
  void Step(Runtime& runtime, float dt) override {
    if (!runtime.GetScene().IsHeld()) runtime.GetScene().System<Tweens>().Step(dt);
  }
};

class AnimationStage : public FrameSystem {
public:
  void Step(Runtime& runtime, float dt) override {
    if (!runtime.GetScene().IsHeld()) runtime.GetScene().System<AnimSystem>().Step(dt);
  }
};
}  // namespace

// Members initialise in the order the class declares them, so scene_ already exists when
// resources_ takes its address. A mixer given in the config wins over the audio choice.
Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)),
      mixer_(config_.mixer ? config_.mixer : OpenMixer(config_.audio, config_.audioDevice)),
      prefs_(config_.prefsInDataFolder ? std::make_unique<PrefStore>(config_.paths.persistentData / "prefs.json")
                                       : OpenPrefStoreForBuild(config_.paths.persistentData / "prefs.json")),
      resources_(std::make_unique<ResourceStore>(config_.paths.assets, &scene_)) {
  RegisterEngineAssetKinds(AssetKinds::Main());
  resources_->AddAssetRoot(config_.paths.generatedAssets);
  if (!config_.persistentAssets.empty())
    resources_->AddFirstAssetRoot(config_.paths.persistentData, config_.persistentAssets);
  contacts_ = std::make_unique<ContactStep>();
  AddSystem(FrameStage::Contacts, contacts_.get());
  tweenStage_ = std::make_unique<TweenStage>();
  animationStage_ = std::make_unique<AnimationStage>();
  AddSystem(FrameStage::Tweens, tweenStage_.get());
  AddSystem(FrameStage::Animation, animationStage_.get());
  previous_ = CurrentSlot();
  CurrentSlot() = this;
}

Runtime::~Runtime() {
  SaveDirtyPrefs(true);
  // The single instances end while this runtime is current and its scene and services live.
  slots_.Clear();
  if (CurrentSlot() == this) CurrentSlot() = previous_;
}

Runtime& Runtime::Current() {
  if (!CurrentSlot()) throw InvalidOperationError("no engine runtime is running");
  return *CurrentSlot();
}

Runtime* Runtime::TryCurrent() { return CurrentSlot(); }

// before_ is read before the switch, so the destructor can restore it even for a null runtime.
// Overlapping turns must end in reverse order.
Runtime::Turn::Turn(Runtime* runtime) : before_(CurrentSlot()) {
  if (runtime) CurrentSlot() = runtime;
}

Runtime::Turn::~Turn() { CurrentSlot() = before_; }

void Runtime::AddSystem(FrameStage stage, FrameSystem* system) {
  systems_[static_cast<std::size_t>(stage)].push_back(system);
}

void Runtime::RemoveSystem(FrameSystem* system) {
  // Clears the pointer from every stage, repeats included; one that was never added changes
  // nothing.
  for (auto& list : systems_) list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

void Runtime::Frame(float dt) {
  scene_.Clock().Advance(dt);
  scene_.RunFirstFrames();
  scene_.RunFrames();
  scene_.RunDueCalls();
  RunMainThreadWork();
  for (auto& list : systems_) {
    // Stepping a copy lets a system add or remove systems meanwhile. One added to this stage first
    // runs next frame, one added to a later stage still runs in this frame. One removed from this
    // stage may still be stepped from the copy, so it must stay alive until the stage ends.
    auto copy = list;
    for (FrameSystem* s : copy) s->Step(*this, dt);
  }
  mixer_->Step(dt);  // audio last: what the frame asked to play starts at once
  scene_.FlushDestroyed();
  SaveDirtyPrefs(false);
  // Comes last because input is fed before Frame: at the top it would fall between the feeding and
  // the behaviours that read it.
  input_.BeginFrame();
}

void Runtime::RunOnMainThread(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(mainThreadMutex_);
  mainThreadWork_.push_back(std::move(work));
}

void Runtime::RunMainThreadWork() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    // Swapping under the lock and running outside it lets work post more work without deadlocking;
    // that waits for the next frame.
    work.swap(mainThreadWork_);
  }
  for (auto& w : work) {
    // Caught per item, so one failure does not drop the work queued behind it.
    try {
      if (w) w();
    } catch (...) {
      Log::Error("main-thread work failed: " + FailureText(std::current_exception()));
    }
  }
}

void Runtime::Pause(bool paused) {
  // Behaviours hear of the pause first, so preferences they change in response are part of the
  // save.
  scene_.SendPause(paused);
  if (paused) SaveDirtyPrefs(true);
}

void Runtime::Focus(bool focused) {
  scene_.SendFocus(focused);
  if (!focused) SaveDirtyPrefs(true);
}

void Runtime::Quit() {
  scene_.SendQuit();
  SaveDirtyPrefs(true);
}

// Back-off is measured in scene clock time. A forced save skips the wait, but its outcome still
// updates the back-off.
void Runtime::SaveDirtyPrefs(bool now) {
  if (!prefs_->IsDirty()) return;
  const double time = scene_.Clock().time;
  if (!now && !saveBackoff_.Due(time)) return;
  if (prefs_->Save())
    saveBackoff_.Succeeded();
  else
    saveBackoff_.Failed(time);
}

}  // namespace engine
