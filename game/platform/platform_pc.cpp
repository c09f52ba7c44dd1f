/*
 * Supplies the desktop variant's start-up log line and memory answer.
 */
#include "game/platform/platform_pc.h"

#include "engine/core/log.h"  // the start-up line

void Platform_PC::init() { engine::Log::Info("Platform_PC.init"); }

// Also stores the answer, as the phone variant does on success.
int64_t Platform_PC::getTotalRam() {
  s_totalRam = 8000000000LL;
  return s_totalRam;
}
