// The game program's command line: `--level N` for a level the listing lacks ends with one
// line naming the levels there are; `--save show` and `--save reset` take `--data-dir`, in
// either order; a headless run with `--data-dir` plays the tables of that folder; `--import`
// takes `--difficulty easy|normal|hard` and refuses any other word.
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
