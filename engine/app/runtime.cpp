#include "engine/app/runtime.h"

#include <algorithm>  // remove for systems

#include "engine/app/engine_setup.h"          // asset kinds
#include "engine/audio/mixer.h"               // stepping the sound backend
#include "engine/core/errors.h"               // no current runtime
#include "engine/prefs/pref_store.h"          // preferences
#include "engine/resources/asset_kinds.h"    // the loader table
#include "engine/resources/resource_store.h"  // resources

namespace engine {
namespace {
Runtime*& CurrentSlot() {
  static Runtime* current = nullptr;
  return current;
}
}  // namespace

Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)),
      mixer_(OpenMixer(config_.audio, config_.audioDevice)),
      prefs_(std::make_unique<PrefStore>(config_.paths.persistentData / "prefs.json")),
      resources_(std::make_unique<ResourceStore>(config_.paths.assets, &scene_)) {
  RegisterEngineAssetKinds(AssetKinds::Main());
  previous_ = CurrentSlot();
  CurrentSlot() = this;
}

Runtime::~Runtime() {
  SaveDirtyPrefs();
  if (CurrentSlot() == this) CurrentSlot() = previous_;
}

Runtime& Runtime::Current() {
  if (!CurrentSlot()) throw InvalidOperationError("no engine runtime is running");
  return *CurrentSlot();
}

Runtime* Runtime::TryCurrent() { return CurrentSlot(); }

void Runtime::AddSystem(FrameStage stage, FrameSystem* system) {
  systems_[static_cast<std::size_t>(stage)].push_back(system);
}

void Runtime::RemoveSystem(FrameSystem* system) {
  for (auto& list : systems_) list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

void Runtime::Frame(float dt) {
  scene_.Clock().Advance(dt);
  scene_.RunFirstFrames();
  scene_.RunFrames();
  scene_.RunDueCalls();
  for (auto& list : systems_) {
    auto copy = list;
    for (FrameSystem* s : copy) s->Step(*this, dt);
  }
  mixer_->Step(dt);  // audio last: what the frame asked to play starts at once
  scene_.FlushDestroyed();
  SaveDirtyPrefs();
  input_.BeginFrame();
}

void Runtime::Pause(bool paused) {
  scene_.SendPause(paused);
  if (paused) SaveDirtyPrefs();
}

void Runtime::Focus(bool focused) {
  scene_.SendFocus(focused);
  if (!focused) SaveDirtyPrefs();
}

void Runtime::Quit() {
  scene_.SendQuit();
  SaveDirtyPrefs();
}

void Runtime::SaveDirtyPrefs() {
  if (prefs_->IsDirty()) prefs_->Save();
}

}  // namespace engine
