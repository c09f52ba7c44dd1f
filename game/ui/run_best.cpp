#include "game/ui/run_best.h"

#include "game/data/level_key.h"           // the current level
#include "game/runner/normal_character.h"  // which run it is
#include "game/runner/player_manager.h"    // the runner
#include "game/ui/run_result.h"            // the run's result

namespace {
// The runner's count of runs started; -1 without a runner.
int64_t CurrentRun() {
  const auto* runner = dynamic_cast<const NormalCharacter*>(PlayerManager::ins()->currentCharacter());
  return runner ? runner->RunCount() : -1;
}
}  // namespace

void RecordBestResult(bool won) {
  const RunResult r = ReadRunResult(won);
  BestResults& record = *BestResults::Ins();
  record.lastKept.beaten = record.Keep(KeyOfCurrentLevel(), RunScore{r.score, r.pickups, r.totalPickups, r.percent});
  record.lastKept.run = CurrentRun();
  record.SaveData();
}

std::optional<BestsBeaten> BestsBeatenByLastRun() {
  const BestResults& record = *BestResults::Ins();
  if (record.lastKept.run < 0 || record.lastKept.run != CurrentRun()) return std::nullopt;
  return record.lastKept.beaten;
}
