// `beatskate --import FILE [--name NAME] [--data-dir DIR]` and `beatskate --remove NAME
// [--data-dir DIR]`: a player's song made into a level of the game, or taken out again, from
// the command line, with a line per stage. The songs go into the player's data folder (or DIR).
#pragma once

#include <functional>  // filling the type registry

// True when the arguments ask for an import or a removal.
bool IsImportCommand(int argc, char** argv);
// Runs it; `registerTypes` fills and seals the type registry (the trial run plays the game).
// Returns the program's exit code: 0 done, 1 refused or failed (one line on stderr), 2 misused.
int ImportCommand(int argc, char** argv, const std::function<void()>& registerTypes);
