// The fault of an import that the player is told about, raised by every stage of an import
// (decoding, checks, analysis, the level, the trial run, installing).
#pragma once

#include <stdexcept>  // runtime_error

namespace songimport {

// One clear sentence a player can read.
struct SongImportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace songimport
