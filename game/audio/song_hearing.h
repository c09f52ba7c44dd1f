// SongHearing: what the music manager says of the run's song in one frame, for the runner's
// clock to follow.
#pragma once

struct SongHearing {
  bool asked = false;  // a song was started for this run and its source still holds and plays it
  double heard = 0;    // its position in seconds as it reaches the listener now (negative while its
                       // start is still on the way); 0 when not asked
};
