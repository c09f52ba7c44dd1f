// The song commands of the command line: `beatskate --import FILE [--name NAME] [--difficulty
// easy|normal|hard] [--data-dir DIR]` (normal unless told) and `--remove NAME [--data-dir DIR]` (a player's song made into a level of the game, or
// taken out again, with a line per stage; the songs go into the player's data folder or DIR),
// and `beatskate --analyse FILE` (the song analysis of a sound file printed so anyone can score
// it with their own tools: `tempo BPM`, then a `beat SECONDS` line per beat and an `onset
// SECONDS` line per onset; it writes nothing). The work is the game's (GameSession's song calls);
// this reads the arguments and prints.
#pragma once

#include <functional>  // filling the type registry

// True when the arguments ask for an import or a removal.
bool IsImportCommand(int argc, char** argv);
// Runs it; `registerTypes` fills and seals the type registry (the trial run plays the game).
// Returns the program's exit code: 0 done, 1 refused or failed (one line on stderr), 2 misused.
int ImportCommand(int argc, char** argv, const std::function<void()>& registerTypes);

// True when the arguments ask for an analysis.
bool IsAnalyseCommand(int argc, char** argv);
// Runs it. Returns the program's exit code: 0 done, 1 the file could not be read or the song
// was refused (one line on stderr), 2 misused.
int AnalyseCommand(int argc, char** argv);
