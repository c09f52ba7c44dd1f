// The game program's command line: `--level N` for a level the listing lacks ends with one
// line naming the levels there are; `--save show` and `--save reset` take `--data-dir`, in
// either order; a headless run with `--data-dir` plays the tables of that folder; `--import`
// takes `--difficulty easy|normal|hard` and refuses any other word; a level's best results are
// kept across runs, a worse run leaves them, `--save show` lists them and `--remove` takes an
// imported song's with it.
#include <array>       // reading the program's output
#include <cstdio>      // popen
#include <filesystem>  // data folders
#include <fstream>     // the error output
#include <sstream>     // ... read whole
#include <string>      // commands
#include <vector>      // arguments
#include <sys/wait.h>  // the exit code
#include <unistd.h>    // getpid

#include <gtest/gtest.h>  // tests

namespace command_line_test {
namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode = -1;
  std::string out, err;
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

class CommandLine : public testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("beatskate-cli-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The program with `args`, without a display, so it never opens a window.
  ProgramRun Beatskate(const std::vector<std::string>& args) {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + Quote(BEATSKATE_GAME);
    for (const std::string& a : args) command += " " + Quote(a);
    command += " 2>" + Quote((dir_ / "err.txt").string());
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buf;
    while (std::fgets(buf.data(), buf.size(), pipe)) run.out += buf.data();
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream err;
    err << std::ifstream(dir_ / "err.txt").rdbuf();
    run.err = err.str();
    return run;
  }
  std::string Data() const { return (dir_ / "data").string(); }

  fs::path dir_;
};

TEST_F(CommandLine, ALevelTheListingLacksEndsWithOneLineNamingTheLevelsThereAre) {
  for (const char* level : {"0", "-1", "4", "9"}) {
    SCOPED_TRACE(level);
    const ProgramRun run = Beatskate({"--headless", "--level", level, "--autoplay", "--data-dir", Data()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, std::string("beatskate: --level ") + level +
                           ": there is no such level; LevelData.csv lists levels 1 to 3\n");
  }
}

TEST_F(CommandLine, TheSaveCommandsTakeADataFolderInEitherOrder) {
  // Playing level 2 saves it in the data folder.
  ASSERT_EQ(Beatskate({"--headless", "--level", "2", "--frames", "10", "--data-dir", Data()}).exitCode, 0);
  ASSERT_TRUE(fs::exists(dir_ / "data" / "prefs.json"));
  const ProgramRun show = Beatskate({"--save", "show", "--data-dir", Data()});
  EXPECT_EQ(show.exitCode, 0) << show.out << show.err;
  EXPECT_NE(show.out.find("Level (Int32) = 2"), std::string::npos) << show.out;
  const ProgramRun reset = Beatskate({"--data-dir", Data(), "--save", "reset"});
  EXPECT_EQ(reset.exitCode, 0) << reset.out << reset.err;
  EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.json"));
  EXPECT_TRUE(fs::exists(dir_ / "data" / "prefs.json.reset"));
  // A save command with anything else is refused with the usage text.
  const ProgramRun wrong = Beatskate({"--save", "show", "--level", "2"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.out.find("usage: beatskate"), std::string::npos);
}

TEST_F(CommandLine, AHeadlessRunPlaysTheTablesOfItsDataFolder) {
  // Level 1 of two short pieces with two pickups in place of the shipped one.
  for (const char* table : {"road1.csv", "Sunrise.csv"})
    fs::copy_file(fs::path(BEATSKATE_SHORT_LEVEL) / table, dir_ / "data" / table);
  const ProgramRun run = Beatskate({"--headless", "--level", "1", "--autoplay", "--data-dir", Data()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("level 1: win, score 100, pickups 2/2"), std::string::npos) << run.out;
}

// The short level (two pieces, two pickups) as level 1, and as the imported song "Mine"
// (level 4) when `mine`.
void PutShortLevels(const fs::path& data, bool mine) {
  const fs::path level = BEATSKATE_SHORT_LEVEL;
  fs::copy_file(level / "road1.csv", data / "road1.csv", fs::copy_options::overwrite_existing);
  fs::copy_file(level / "Sunrise.csv", data / "Sunrise.csv", fs::copy_options::overwrite_existing);
  if (!mine) return;
  fs::copy_file(level / "road1.csv", data / "Mine road.csv");
  fs::copy_file(level / "Sunrise.csv", data / "Mine.csv");
  fs::create_directories(data / "Music" / "BGM");
  fs::copy_file(fs::path(BEATSKATE_GENERATED_ASSETS) / "Music/BGM/Sunrise Glide.ogg", data / "Music/BGM/Mine.ogg");
  std::ofstream(data / "LevelData.csv") << "level,roadName,songName,musicName\n1,road1,Sunrise,Sunrise Glide\n"
                                           "2,road2,Neon,Neon Nights\n3,road3,Overdrive,Overdrive\n4,Mine road,Mine,Mine\n";
}

// The line `--save show` gives a level's bests, from its song's name to the end of the line;
// empty when it lists none for the song.
std::string BestLine(const std::string& shown, const std::string& song) {
  const std::size_t at = shown.find("    " + song + " (tables ");
  if (at == std::string::npos) return "";
  const std::size_t colon = shown.find(": ", at);
  return shown.substr(colon + 2, shown.find('\n', at) - colon - 2);
}

TEST_F(CommandLine, ABestIsKeptAcrossRunsAndAWorseRunDoesNotReplaceIt) {
  PutShortLevels(dir_ / "data", false);
  std::ofstream(dir_ / "right.txt") << "1 key right\n";  // held to the right edge: no pickup
  struct Run {
    bool autopilot;
    const char* summary;
    const char* best;
  };
  const std::vector<Run> runs = {
      {false, "win, score 0, pickups 0/2", "best score 0, most pickups 0 of 2, furthest 100 % of the song"},
      {true, "win, score 100, pickups 2/2", "best score 100, most pickups 2 of 2 (GOLD), furthest 100 % of the song"},
      {false, "win, score 0, pickups 0/2", "best score 100, most pickups 2 of 2 (GOLD), furthest 100 % of the song"},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.summary);
    std::vector<std::string> args = {"--headless", "--level", "1", "--data-dir", Data()};
    if (r.autopilot) args.push_back("--autoplay");
    else args.insert(args.end(), {"--script", (dir_ / "right.txt").string()});
    const ProgramRun run = Beatskate(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(r.summary), std::string::npos) << run.out;
    const ProgramRun show = Beatskate({"--save", "show", "--data-dir", Data()});
    EXPECT_EQ(show.exitCode, 0);
    EXPECT_EQ(BestLine(show.out, "Sunrise"), r.best) << show.out;
  }
}

TEST_F(CommandLine, RemovingAnImportedSongTakesItsBestsAndASongImportedAgainStartsWithNone) {
  PutShortLevels(dir_ / "data", true);
  for (const char* level : {"1", "4"})
    ASSERT_EQ(Beatskate({"--headless", "--level", level, "--autoplay", "--data-dir", Data()}).exitCode, 0);
  const std::string gold = "best score 100, most pickups 2 of 2 (GOLD), furthest 100 % of the song";
  const std::string before = Beatskate({"--save", "show", "--data-dir", Data()}).out;
  EXPECT_EQ(BestLine(before, "Sunrise"), gold) << before;
  EXPECT_EQ(BestLine(before, "Mine"), gold) << before;

  const ProgramRun removed = Beatskate({"--remove", "Mine", "--data-dir", Data()});
  ASSERT_EQ(removed.exitCode, 0) << removed.out << removed.err;
  EXPECT_EQ(removed.err, "");
  const std::string after = Beatskate({"--save", "show", "--data-dir", Data()}).out;
  EXPECT_EQ(BestLine(after, "Mine"), "") << after;
  EXPECT_EQ(BestLine(after, "Sunrise"), gold) << after;

  // The same song and tables at the same number again: no best until it is played.
  PutShortLevels(dir_ / "data", true);
  std::ofstream(dir_ / "right.txt") << "1 key right\n";
  ASSERT_EQ(Beatskate({"--headless", "--level", "4", "--script", (dir_ / "right.txt").string(), "--data-dir", Data()}).exitCode, 0);
  const std::string again = Beatskate({"--save", "show", "--data-dir", Data()}).out;
  EXPECT_EQ(BestLine(again, "Mine"), "best score 0, most pickups 0 of 2, furthest 100 % of the song") << again;
}

TEST_F(CommandLine, AnImportTakesADifficultyAndRefusesAnyOtherWord) {
  const std::string song = std::string(BEATSKATE_GENERATED_ASSETS) + "/Music/BGM/Sunrise Glide.ogg";
  const ProgramRun hard = Beatskate({"--import", song, "--name", "Mine", "--difficulty", "HARD", "--data-dir", Data()});
  EXPECT_EQ(hard.exitCode, 0) << hard.out << hard.err;
  EXPECT_NE(hard.out.find("is level 4 (hard: "), std::string::npos) << hard.out;
  std::stringstream kept;
  kept << std::ifstream(dir_ / "data" / "Mine difficulty.txt").rdbuf();
  EXPECT_EQ(kept.str(), "hard\n");
  struct Misuse {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Misuse> misuses = {
      {{"--import", song, "--difficulty", "medium", "--data-dir", Data()},
       "beatskate: --difficulty is easy, normal or hard, not \"medium\"\n"},
      {{"--import", song, "--difficulty", "easy", "--difficulty", "hard", "--data-dir", Data()}, "usage: "},
      {{"--remove", "Mine", "--difficulty", "easy", "--data-dir", Data()}, "usage: "},
  };
  for (const Misuse& m : misuses) {
    SCOPED_TRACE(m.args[2] + " " + m.args[3]);
    const ProgramRun run = Beatskate(m.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.substr(0, m.err.size()), m.err);
  }
  EXPECT_TRUE(fs::exists(dir_ / "data" / "Mine difficulty.txt")) << "a misused command changes nothing";
}

}  // namespace command_line_test
