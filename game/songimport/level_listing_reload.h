// Taking in a level installed while the game runs (a song imported from the window): the game
// reads "LevelData.csv" again and the song list gets a card for each new row; a level whose
// song and tables were replaced (the same song imported again) is played from the new files —
// its song is read again when its run starts, and its track is built again on its next visit,
// at once when it is the current level and no run is on (the start screen or the song list).
// Taking out a level removed while the game runs (from the song list): the listing is read
// again, the levels after it move up a number (their tracks are built again on their next
// visit), and a current level that was removed gives way to level 1, one after it follows its
// song to its new number.
// Does not: install or remove files (the import's library does).
#pragma once

#include <cstdint>  // level numbers

// Reads the level listing again; `changedLevel` is the level the import wrote (0: none known).
// A listing that cannot be read raises its error and leaves the one read before in place.
void ReloadLevelListing(int32_t changedLevel);

// Reads the level listing again after level `removedLevel` was removed from the data folder
// (0: not known: the listing is read again and nothing else moves). Raises as ReloadLevelListing.
void TakeOutRemovedLevel(int32_t removedLevel);
