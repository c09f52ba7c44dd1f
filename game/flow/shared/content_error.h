// ContentError: the game's content does not hold what a table or the load sequence asks for —
// a piece kind or cube type that nothing names, a missing template, a template without the
// behaviour it must carry. The message names the file (and row) at fault; the caller reports it
// (the headless run exits with it, the window shows it) instead of playing a broken level.
#pragma once

#include "engine/core/errors.h"  // base

struct ContentError : engine::Error {
  using engine::Error::Error;
};
