// One import at a time per data folder: a second import, removal or file import is refused at
// once with a sentence while the first goes on and finishes (its staging folder untouched); a
// killed import's lock goes with its process.
#include <gtest/gtest.h>

#include <csignal>     // killing the holder
#include <filesystem>  // the data folder
#include <functional>  // refused work
#include <span>        // samples analysed
#include <string>      // sentences
#include <vector>      // stage lines
#include <sys/wait.h>  // its end
#include <unistd.h>    // fork, pipe

#include "game/songimport/import_lock.h"
#include "game/songimport/desktop/song_file_import.h"
#include "game/songimport/song_import.h"
#include "game/songimport/song_library.h"
#include "game/support/song_files.h"
#include "game/support/song_game.h"

namespace songimport {
namespace {

constexpr int kLockRate = 16000;
const char* const kTaken = "Another song is being imported into ";

// What `run` is refused with ("(done)" when it is not).
std::string RefusalOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const SongImportError& e) {
    return e.what();
  }
  return "(done)";
}

ImportOptions Quick(const std::string& name, std::vector<std::string>* said = nullptr) {
  ImportOptions options;
  options.name = name;
  options.analyse = [](std::span<const float>, int) { return testing_support::KnownAnalysis(100, 24); };
  if (said) options.say = [said](const std::string& line) { said->push_back(line); };
  return options;
}

TEST(ImportLock, ASecondImportIsRefusedAtOnceAndTheFirstGoesOnToTheEnd) {
  testing_support::ScratchFolder data("lock-two");
  const engine::AppPaths paths = testing_support::GamePaths(data.Path());
  SongImport first(testing_support::BeatSong(100, 24, kLockRate), kLockRate, paths, Quick("First"));
  while (first.NextStage() < 3) first.RunStage();  // analysed, laid and stored: its trial is next
  const std::filesystem::path staging = data.Path() / (".import-staging-" + std::to_string(::getpid()));
  ASSERT_TRUE(std::filesystem::is_directory(staging));

  std::vector<std::string> said;
  const std::string second = RefusalOf(
      [&] { ImportSamples(testing_support::BeatSong(100, 24, kLockRate), kLockRate, paths, Quick("Second", &said)); });
  const std::string file = RefusalOf([&] { ImportSong(data.Path() / "no such file.wav", paths, Quick("Third")); });
  const std::string removal = RefusalOf([&] { RemoveSong("First", paths); });
  for (const std::string* refusal : {&second, &file, &removal}) {
    EXPECT_EQ(refusal->rfind(kTaken + data.Path().string(), 0), 0u) << *refusal;
    EXPECT_EQ(refusal->find('\n'), std::string::npos) << *refusal;
  }
  EXPECT_TRUE(said.empty()) << "refused before any stage: " << said.front();
  EXPECT_TRUE(std::filesystem::is_directory(staging)) << "the first one's staging folder is left alone";

  while (!first.Done()) first.RunStage();
  EXPECT_EQ(first.Result().level, 4);
  EXPECT_EQ(SongLibrary(paths).ImportedNames(), std::vector<std::string>{"First"});
}

TEST(ImportLock, TheLockOfAKilledImportGoesWithItsProcess) {
  testing_support::ScratchFolder data("lock-killed");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {  // an import that holds the lock until it is killed
    const ImportLock lock = ImportLock::Take(data.Path());
    const char byte = 'x';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(RefusalOf([&] { ImportLock::Take(data.Path()); }).rfind(kTaken, 0), 0u);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ImportLock mine;
  EXPECT_NO_THROW(mine = ImportLock::Take(data.Path())) << "the killed one's lock is gone";
  EXPECT_TRUE(mine.Held());
  EXPECT_EQ(RefusalOf([&] { ImportLock::Take(data.Path()); }).rfind(kTaken, 0), 0u) << "held again, by this one";
}

}  // namespace
}  // namespace songimport
