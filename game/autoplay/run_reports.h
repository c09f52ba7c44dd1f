// The contract's reports of a run (GameSession, game/game_session.h, hands them out): how to
// play a level as a player would, where a driven run stands, its summary line, and the game's
// state in a few numbers. The autoplay fills them; they live here, below the session, so the
// autoplay includes nothing of the session's.
#pragma once

#include <cstdint>  // frames
#include <string>   // results, errors, names
#include <vector>   // scripts

#include "engine/app/headless_loop.h"  // scripted input events

class SwayPlan;

// How to play a level the way a player would: the start control pressed through the interface,
// then the run steered by the autopilot or by a script of input events.
struct LevelRunOptions {
  int level = 1;
  int section = 0;  // from 1: a practice run from that section (GameManager::Practise); 0: the whole level
  bool autoplay = false;
  const SwayPlan* plan = nullptr;  // with autoplay: this plan instead of the level's pickups
  float frameTime = 1.0f / 60.0f;
  std::vector<engine::InputEvent> script;  // frames count from the press of the start control
  double maxSeconds = 0;                   // of frames, held ones too; 0: the level's length plus a minute
};

// The summary of a run.
struct LevelRunReport {
  int level = 0;
  int section = 0;           // the practice's section, 0 for the whole level
  double startSeconds = 0;   // where the run started in the song (the section's start)
  // "win", "fail", "timeout", "quit" (the script said so), "not started" or "error" (the level
  // could not be entered: `error` says why, with its file and line)
  std::string result;
  std::string error;
  int score = 0;
  int pickups = 0;       // collected
  int totalPickups = 0;  // cubes and diamonds of the level
  double runSeconds = 0;   // from the start of the run to its end
  double songSeconds = 0;  // the level's length: the start of its last piece
  int64_t frames = 0;
  int gameEndEvents = 0;
  float sway = 0;          // the runner's sway at the end
  double loopSeconds = 0;  // wall-clock time the run's frames took (steering included)
};

// "level 1: win, score 4350, pickups 87/87, run 67.183 s (song 67.200 s), 4031 frames, sway
// 0.375": the line the headless run prints; a practice's begins "level 1 from section 3 at
// 28.800 s: ...", its run the song time reached.
std::string FormatReport(const LevelRunReport& report);

// Where a run that a caller's frames drive stands (DriveRun).
struct RunProgress {
  bool driven = false;        // a run is being driven
  bool done = false;          // it ended: `report` is complete
  bool quitRequested = false; // its script said quit
  int64_t framesSinceEnd = 0; // frames since the end screen first showed (0 while none shows)
  LevelRunReport report;      // what happened so far
};

// The game's state in a few numbers, as the browser page hands it to whoever drives the page.
struct StateReport {
  int64_t frames = 0;
  std::string screen;     // the class name of the screen shown, e.g. "StartUI"; empty: none
  int level = 0;
  double runSeconds = 0;  // track time reached: the start of the runner's piece plus its time in it
  double songSeconds = 0; // the song's position as heard; 0 while no song plays
  int score = 0;
  std::string runner;     // the runner's state: "Stay", "Move", "Fail" (it met an obstacle), "Win"; empty: none
  double x = 0;           // the runner's feet across the track, world x (their middle)
  double sway = 0;        // the sway the drags have set, 0..1
};

// {"frames":..,"screen":"..","level":..,"runSeconds":..,"songSeconds":..,"score":..,"runner":"..",
//  "x":..,"sway":..}
std::string StateReportJson(const StateReport& report);
