// `beatskate --analyse FILE`: the song analysis of a sound file, printed so anyone can score it
// with their own tools: `tempo BPM`, then a `beat SECONDS` line per beat and an `onset SECONDS`
// line per onset. Tooling beside the game, like --import; it writes nothing.
#pragma once

// True when the arguments ask for an analysis.
bool IsAnalyseCommand(int argc, char** argv);
// Runs it. Returns the program's exit code: 0 done, 1 the file could not be read or the song
// was refused (one line on stderr), 2 misused.
int AnalyseCommand(int argc, char** argv);
