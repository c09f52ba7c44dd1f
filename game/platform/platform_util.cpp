/*
 * Keeps the single device bridge in one function-local slot, which getInstance fills when empty
 * and Use replaces.
 */
#include "game/platform/platform_util.h"

#include <utility>  // std::move

#include "game/framework/singleton/process_slots.h"  // emptied with the other single instances

std::unique_ptr<PlatformUtil>& PlatformUtil::s_instance() {
  static std::unique_ptr<PlatformUtil> instance;
  [[maybe_unused]] static const bool tracked = Vantro::Singleton::TrackSlot<&PlatformUtil::s_instance>();
  return instance;
}

PlatformUtil* PlatformUtil::getInstance() {
  auto& slot = s_instance();
  if (!slot) slot = MakePlatformForBuild();
  return slot.get();
}

// Destroys the previous variant, so pointers from getInstance become invalid. Passing null makes
// the next getInstance build a new one.
void PlatformUtil::Use(std::unique_ptr<PlatformUtil> variant) { s_instance() = std::move(variant); }
