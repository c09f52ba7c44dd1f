// StateReport: the game's state in a few numbers, as the browser page hands it to whoever
// drives the page (its test polls it): frames drawn, the screen shown, the level, how far the
// run is into the track, the song's position as heard, the score, the runner's sway and where
// its feet are across the track.
// Does: read the live game; answer zeros and an empty screen name before the game has loaded.
// Does not: change anything.
#pragma once

#include <cstdint>  // frame counts
#include <string>   // the JSON text

struct StateReport {
  int64_t frames = 0;
  std::string screen;     // the class name of the screen shown, e.g. "StartUI"; empty: none
  int level = 0;
  double runSeconds = 0;  // track time reached: the start of the runner's piece plus its time in it
  double songSeconds = 0; // the song's position as heard; 0 while no song plays
  int score = 0;
  double x = 0;           // the runner's feet across the track, world x (their middle)
  double sway = 0;        // the sway the drags have set, 0..1
};

StateReport ReadStateReport(int64_t frames);
// {"frames":..,"screen":"..","level":..,"runSeconds":..,"songSeconds":..,"score":..,"x":..,"sway":..}
std::string StateReportJson(const StateReport& report);
