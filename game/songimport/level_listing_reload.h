// Taking in a level installed while the game runs (a song imported from the window): the game
// reads "LevelData.csv" again and the song list gets a card for each new row; a level whose
// song and tables were replaced (the same song imported again) is played from the new files —
// its song is read again when its run starts, and its track is built again on its next visit,
// at once when it is the current level and no run is on (the start screen or the song list).
// Does not: install anything (the import does) or take levels out while the game runs.
#pragma once

#include <cstdint>  // level numbers

// Reads the level listing again; `changedLevel` is the level the import wrote (0: none known).
// A listing that cannot be read raises its error and leaves the one read before in place.
void ReloadLevelListing(int32_t changedLevel);
