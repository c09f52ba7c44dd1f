/*
 * Keeps best results in a map keyed by song and tables, and turns that map into save members and
 * back. A finished run enters through Keep, which raises each best on its own. GetObjectData and
 * the restoring constructor carry the map through the save stream, while GetData and SaveData move
 * the whole record between the preferences and the current record. In a running game, forgetting a
 * song has to reach both the record in memory and the stored text.
 */
#include "game/data/best_results.h"

#include <algorithm>     // max
#include <iterator>      // next
#include <system_error>  // comparing folders

#include "engine/app/runtime.h"                         // the running game's save
#include "engine/core/log.h"                            // a save that could not be changed
#include "engine/prefs/pref_store.h"                    // the save file
#include "engine/reflect/type_registry.h"               // the record's key
#include "engine/serialization/base64.h"                // stored text
#include "game/framework/savedata/data_conver.h"        // the record stream
#include "game/framework/savedata/singleton_rewrite.h"  // the current record

namespace {
using Vantro::SaveData::DataConver;

// Each name here must be known to Member, because GetObjectData uses the pointer it returns
// without a test.
const char* const kWhat[] = {"score", "pickups", "total", "percent"};

int32_t* Member(LevelBest& best, const std::string& what) {
  if (what == "score") return &best.score;
  if (what == "pickups") return &best.pickups;
  if (what == "total") return &best.totalPickups;
  if (what == "percent") return &best.percent;
  return nullptr;
}

// Empty tables still leave the comma, as in "Song,", so SongOf and the constructor can count on
// it.
std::string KeyText(const LevelKey& level) { return level.song + "," + level.tables; }

// The song of a "<song>,<tables>" key.
std::string SongOf(const std::string& key) { return key.substr(0, key.rfind(',')); }

const std::string& StoreKey() { return engine::TypeRegistry::Main().Require(typeid(BestResults)).name; }

// The record kept in `prefs` without the song's results; true when it changed.
bool ForgetInStore(engine::PrefStore& prefs, const std::string& song) {
  const std::string text = prefs.GetString(StoreKey(), "");
  if (text.empty()) return false;
  const auto bytes = engine::Base64Decode(text);
  if (!bytes) return false;  // the game's load says so and starts without bests
  auto stored = std::dynamic_pointer_cast<BestResults>(DataConver::DeSerializeFromBytes(*bytes));
  if (!stored || !stored->Forget(song)) return false;
  prefs.SetString(StoreKey(), engine::Base64Encode(DataConver::SerializeToBytes(*stored)));
  return true;
}

// Resolves links and relative parts so that two spellings of one folder match; the paths are
// compared as written when either cannot be resolved.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ea, eb;
  const auto ca = std::filesystem::weakly_canonical(a, ea), cb = std::filesystem::weakly_canonical(b, eb);
  return !ea && !eb ? ca == cb : a == b;
}
}  // namespace

Medal MedalFor(int32_t pickups, int32_t totalPickups) {
  if (totalPickups <= 0 || pickups <= 0) return Medal::None;
  // 64 bits, since 5 * p would overflow 32 bits from 429496730 pickups on.
  const int64_t p = pickups, t = totalPickups;
  if (p >= t) return Medal::Gold;
  // The whole-number form of p / t >= 0.8, free of rounding: 80 of 100 gives 400 >= 400 and
  // silver, 79 gives 395 and falls through to bronze.
  if (5 * p >= 4 * t) return Medal::Silver;
  if (2 * p >= t) return Medal::Bronze;
  return Medal::None;
}

const char* MedalName(Medal medal) {
  switch (medal) {
    case Medal::Bronze: return "BRONZE";
    case Medal::Silver: return "SILVER";
    case Medal::Gold: return "GOLD";
    case Medal::None: break;
  }
  return "";
}

BestResults::BestResults(const engine::SerializationInfo& info) : BestResults() {
  for (const auto& entry : info.Entries()) {
    const std::size_t last = entry.name.rfind(',');
    // "Song,,score" passes with the key "Song,"; "Song,score" has one comma and is skipped. The
    // test for 0 comes before last - 1, which would wrap round.
    if (last == std::string::npos || last == 0 || entry.name.rfind(',', last - 1) == std::string::npos) continue;
    if (entry.value.Kind() != engine::ValueKind::Int) continue;
    const std::string key = entry.name.substr(0, last);
    // The name is tried on a throwaway first, because levels[key] would create an empty level for
    // an unknown member.
    LevelBest probe;
    if (!Member(probe, entry.name.substr(last + 1))) continue;
    *Member(levels[key], entry.name.substr(last + 1)) = std::max(0, entry.value.AsInt());
  }
}

void BestResults::GetObjectData(engine::SerializationInfo& info) const {
  for (const auto& [key, best] : levels) {
    // Member needs a changeable object and this method is const, so the values are read from a
    // copy.
    LevelBest b = best;
    for (const char* what : kWhat) info.AddValue(key + "," + what, engine::Value(*Member(b, what)));
  }
}

std::vector<std::string> BestResults::Listing() const {
  std::vector<std::string> lines;
  if (levels.empty()) lines.push_back("no best results yet");
  for (const auto& [key, b] : levels) {
    const std::string tables = key.substr(key.rfind(',') + 1);
    const char* medal = MedalName(MedalFor(b.pickups, b.totalPickups));
    lines.push_back(SongOf(key) + (tables.empty() ? "" : " (tables " + tables + ")") + ": best score " +
                    std::to_string(b.score) + ", most pickups " + std::to_string(b.pickups) + " of " +
                    std::to_string(b.totalPickups) + (*medal ? std::string(" (") + medal + ")" : "") + ", furthest " +
                    std::to_string(b.percent) + " % of the song");
  }
  return lines;
}

std::shared_ptr<BestResults> BestResults::Ins() { return Vantro::SaveData::CurrentRecord<BestResults>(); }
void BestResults::set_Ins(std::shared_ptr<BestResults> value) {
  Vantro::SaveData::CurrentRecord<BestResults>() = std::move(value);
}

void BestResults::GetData() {
  if (auto loaded = std::dynamic_pointer_cast<BestResults>(DataConver::LoadPlayerPrefs(StoreKey())))
    set_Ins(std::move(loaded));
}

void BestResults::SaveData() { DataConver::SaveToPlayerPrefs(*Ins(), StoreKey()); }

const LevelBest* BestResults::Find(const LevelKey& level) const {
  const auto it = levels.find(KeyText(level));
  return it == levels.end() ? nullptr : &it->second;
}

BestsBeaten BestResults::Keep(const LevelKey& level, const RunScore& run) {
  const std::string key = KeyText(level);
  // erase returns the next element, so the iterator stays valid while the song's entries under
  // other tables go.
  for (auto it = levels.begin(); it != levels.end();)
    it = it->first != key && SongOf(it->first) == level.song ? levels.erase(it) : std::next(it);
  // A level not seen before starts at zeros, so a first run beats only what it has above 0; an
  // equal result beats nothing.
  LevelBest& best = levels[key];
  BestsBeaten beaten;
  if (run.score > best.score) beaten.score = true, best.score = run.score;
  if (run.pickups > best.pickups) beaten.pickups = true, best.pickups = run.pickups, best.totalPickups = run.totalPickups;
  // Covers runs without pickups: 0 of 120 beats nothing, yet the level is then listed with 0 of
  // 120.
  if (best.totalPickups == 0) best.totalPickups = run.totalPickups;
  if (run.percent > best.percent) beaten.percent = true, best.percent = run.percent;
  return beaten;
}

bool BestResults::Forget(const std::string& song) {
  return std::erase_if(levels, [&](const auto& level) { return SongOf(level.first) == song; }) > 0;
}

void ForgetSongResults(const std::filesystem::path& dataFolder, const std::string& song) {
  try {
    engine::Runtime* running = engine::Runtime::TryCurrent();
    if (running && SameFolder(running->Paths().persistentData, dataFolder)) {
      // The record in memory must lose the song too, or the next SaveData would write its results
      // back.
      if (auto& record = Vantro::SaveData::CurrentRecordSlot<BestResults>()) record->Forget(song);
      ForgetInStore(running->Prefs(), song);
      return;
    }
    std::error_code ec;
    const std::filesystem::path file = dataFolder / "prefs.json";
    if (!std::filesystem::exists(file, ec)) return;
    auto prefs = engine::OpenPrefStoreForBuild(file);
    if (ForgetInStore(*prefs, song) && !prefs->Save())
      engine::Log::Error("beatskate: the best results of \"" + song + "\" stay in " + file.string() +
                         ": it could not be written");
  } catch (const std::exception& e) {
    // The failure is logged and goes no further, so the caller's removal carries on.
    engine::Log::Error("beatskate: the best results of \"" + song + "\" could not be taken out of the save: " + e.what());
  }
}
