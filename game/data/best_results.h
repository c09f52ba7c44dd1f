// BestResults: the save record of the player's best results, per level: the best score, the
// most pickups (with the level's pickups then, for the medal) and the furthest progress, each
// kept on its own (a run that beats one and not the others raises that one). Levels are known
// by their LevelKey (level_key.h), never by their number. Loaded and saved through the save
// registry like the other records, under the key "BestResults"; a save from before the record
// has none and loads as it was, with no best.
//
// The record stream holds 32-bit integers only, so each level is four members named
// "<song>,<tables>,<what>" (what: score, pickups, total, percent; tables empty for a shipped
// level): the song names hold no comma, the name is read from its last two commas. A member of
// another name or kind is left out when read, a missing one is 0, so adding a member to a level
// needs no upgrade step; renaming or changing the meaning of one does (version_manager.h).
//
// Does: keep a run (what it beat), forget a song's results, say what it holds for
// `--save show`, and the medals. Does not: read the world or decide which runs count (the
// game controller's one call, game/ui/run_best.h, does).
#pragma once

#include <cstdint>     // results
#include <filesystem>  // the save's folder
#include <map>         // levels by key
#include <memory>      // Ins
#include <string>      // keys
#include <vector>      // listing lines

#include "game/data/level_key.h"                // levels
#include "game/framework/savedata/base_data.h"  // base

// A level's best results.
struct LevelBest {
  int32_t score = 0;
  int32_t pickups = 0;       // the most pickups of one run
  int32_t totalPickups = 0;  // the level's pickups at that run
  int32_t percent = 0;       // the furthest progress, whole percent of the song
  bool operator==(const LevelBest&) const = default;
};

// One run's result, as the end screens show it.
struct RunScore {
  int32_t score = 0;
  int32_t pickups = 0;
  int32_t totalPickups = 0;
  int32_t percent = 0;
};

// Which of a level's bests a run raised (a first run raises each that is above 0).
struct BestsBeaten {
  bool score = false, pickups = false, percent = false;
  bool Any() const { return score || pickups || percent; }
};

// By the share of the level's pickups collected in one run: bronze at least half, silver at
// least four fifths, gold all; none below half or for a level without pickups.
enum class Medal { None, Bronze, Silver, Gold };
Medal MedalFor(int32_t pickups, int32_t totalPickups);
const char* MedalName(Medal medal);  // "", "BRONZE", "SILVER", "GOLD"

class BestResults : public Vantro::SaveData::BaseData {
public:
  BestResults() = default;
  explicit BestResults(const engine::SerializationInfo& info);  // restore

  void GetObjectData(engine::SerializationInfo& info) const override;
  void GetData() override;
  void SaveData() override;
  std::vector<std::string> Listing() const override;

  static std::shared_ptr<BestResults> Ins();
  static void set_Ins(std::shared_ptr<BestResults> value);

  // The level's bests; null when it has none.
  const LevelBest* Find(const LevelKey& level) const;
  // Raises the level's bests the run beat and answers which. The song's results under other
  // tables (its level laid again) go: a song keeps the results of its one level.
  BestsBeaten Keep(const LevelKey& level, const RunScore& run);
  // Every result of the song `song`; true when there was one.
  bool Forget(const std::string& song);

  std::map<std::string, LevelBest> levels;  // by "<song>,<tables>"

  // The run kept last and what it beat, for its end screen (not saved): the runner's run
  // count tells that run from a later one that was not kept.
  struct KeptRun {
    int64_t run = -1;
    BestsBeaten beaten;
  } lastKept;
};

// Takes the results of the imported song `song` out of the save kept in `dataFolder`: out of the
// running game's record and preferences when the current runtime keeps its save there (the page,
// a removal beside the running game), else out of the save file itself (`--remove`). A save that
// cannot be read or written logs one line; the removal stands either way.
void ForgetSongResults(const std::filesystem::path& dataFolder, const std::string& song);
