// The game in a real window (Xvfb with Mesa's software renderer), run as the player's program:
// screenshots of the start screen, the middle of a run steered by the autopilot and the end
// screen after a short level, the "perfect" cue out of the horizon band and the skater's shadow,
// both end screens' result, the error screens of a damaged table (at the load, and of a level
// met later, with its way back), the import bar of a file dropped on the window, and the shot
// list of the gallery (buttons tapped by name, pictures at a track time and after the end), a
// run started and steered by real key events (xdotool). Each
// picture is checked where its screen differs from the others (buttons, bars), not pixel for
// pixel. Without a display every test skips.
#include <algorithm>   // max
#include <array>       // reading the program's output
#include <cstdio>      // popen
#include <cstdlib>     // getenv, system
#include <filesystem>  // data folders, pictures
#include <fstream>     // the damaged table, the error output
#include <sstream>     // the error output
#include <string>      // commands
#include <vector>      // arguments
#include <sys/wait.h>  // the exit code
#include <unistd.h>    // getpid

#include <gtest/gtest.h>  // tests
#include <stb_image.h>    // reading the screenshots (implementation in Debian's libstb)

namespace {
namespace fs = std::filesystem;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct GameRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  // The mean colour of a 10 x 10 box at (x, y), pixels from the top left.
  Rgb At(int x, int y) const {
    Rgb sum;
    int n = 0;
    for (int j = y; j < y + 10 && j < height; ++j)
      for (int i = x; i < x + 10 && i < width; ++i, ++n) {
        const unsigned char* p = &rgb[3 * (static_cast<std::size_t>(j) * width + i)];
        sum.r += p[0], sum.g += p[1], sum.b += p[2];
      }
    return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
  }
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

class GameWindow : public testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display to open a window on";
    dir_ = fs::temp_directory_path() / ("beatskate-window-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    // Levels 1 and 2 of two short pieces with a few pickups: a whole run is 2.4 s.
    for (const char* table : {"road1.csv", "Sunrise.csv", "road2.csv", "Neon.csv"})
      fs::copy_file(fs::path(BEATSKATE_WINDOW_FIXTURES) / "short_level" / table, dir_ / "data" / table);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The program with `args`, its screenshot read back (none with `screenshot` false: a shot
  // list writes its own pictures, read with Picture).
  // keys: an xdotool command run beside the program once it started (the real key events of
  // the window system), and `keysAfter` once it has ended.
  GameRun Play(const std::vector<std::string>& args, bool screenshot = true, const std::string& keys = "",
               const std::string& keysAfter = "") {
    const fs::path picture = dir_ / "shot.png";
    std::string command = Quote(BEATSKATE_GAME) + " --window --data-dir " + Quote((dir_ / "data").string());
    if (screenshot) command += " --screenshot " + Quote(picture.string());
    for (const std::string& a : args) command += " " + Quote(a);
    command += " 2>" + Quote((dir_ / "err.txt").string());
    if (!keys.empty())
      command += " & pid=$!; xdotool " + keys + " >/dev/null 2>&1; wait $pid; status=$?; xdotool " + keysAfter +
                 " >/dev/null 2>&1; exit $status";
    GameRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buf;
    while (std::fgets(buf.data(), buf.size(), pipe)) run.out += buf.data();
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream err;
    err << std::ifstream(dir_ / "err.txt").rdbuf();
    run.err = err.str();
    if (screenshot) ReadPicture(picture, run);
    return run;
  }

  static void ReadPicture(const fs::path& file, GameRun& into) {
    int channels = 0;
    if (unsigned char* px = stbi_load(file.string().c_str(), &into.width, &into.height, &channels, 3)) {
      into.rgb.assign(px, px + 3 * static_cast<std::size_t>(into.width) * into.height);
      stbi_image_free(px);
    }
  }
  GameRun Picture(const std::string& name) const {
    GameRun run;
    ReadPicture(dir_ / name, run);
    return run;
  }

  fs::path dir_;
};

bool Yellow(Rgb c) { return c.r > 200 && c.g > 160 && c.b < 110; }
bool Green(Rgb c) { return c.g > 200 && c.r < 170 && c.b > 120 && c.b < 210; }
bool Dark(Rgb c) { return c.r < 60 && c.g < 60 && c.b < 70; }
bool Red(Rgb c) { return c.r > 150 && c.g < 110 && c.b < 110; }
bool LightBlue(Rgb c) { return c.b > 200 && c.g > 180 && c.r < 180; }
bool Grey(Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180 && c.r - c.b < 30 && c.b - c.r < 30; }
bool Blue(Rgb c) { return c.b > 180 && c.r < 100 && c.g > 100 && c.g < 170; }
bool Magenta(Rgb c) { return c.r > 190 && c.g < 100 && c.b > 170; }  // the cue's badge, not the pink sky
bool Salmon(Rgb c) { return c.r > 220 && c.g > 90 && c.g < 150 && c.b > 90 && c.b < 150; }
int Brightness(Rgb c) { return c.r + c.g + c.b; }

// The width in pixels from the first to the last white pixel of the rows y0..y1 (text on a
// panel), within x0..x1; 0 when there is none.
int WhiteExtent(const GameRun& run, int x0, int x1, int y0, int y1) {
  int first = -1, last = -1;
  for (int y = y0; y <= y1 && y < run.height; ++y)
    for (int x = x0; x <= x1 && x < run.width; ++x) {
      const unsigned char* p = &run.rgb[3 * (static_cast<std::size_t>(y) * run.width + x)];
      if (p[0] > 210 && p[1] > 210 && p[2] > 210) {
        if (first < 0 || x < first) first = x;
        last = std::max(last, x);
      }
    }
  return first < 0 ? 0 : last - first + 1;
}

TEST_F(GameWindow, TheStartScreenShowsItsTwoButtons) {
  const GameRun run = Play({});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.width, 540);
  ASSERT_EQ(run.height, 960);
  EXPECT_TRUE(Yellow(run.At(150, 630))) << "the start button";
  EXPECT_TRUE(LightBlue(run.At(150, 820))) << "the song list button";
}

TEST_F(GameWindow, MidRunTheStartScreenIsGoneAndTheProgressBarShows) {
  const GameRun run = Play({"--autoplay", "--frames", "120"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.width, 540);
  EXPECT_FALSE(Yellow(run.At(150, 630))) << "the start button still shows";
  EXPECT_FALSE(LightBlue(run.At(150, 820))) << "the song list button still shows";
  EXPECT_TRUE(Yellow(run.At(100, 35))) << "the progress bar's start";
}

TEST_F(GameWindow, TheAutopilotWinsTheShortLevelAndTheEndScreenIsShot) {
  const GameRun run = Play({"--autoplay", "--screenshot-at", "end"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("level 1: win, score 100, pickups 2/2"), std::string::npos) << run.out;
  ASSERT_EQ(run.width, 540);
  EXPECT_TRUE(Green(run.At(150, 810))) << "the next button";
  EXPECT_FALSE(Yellow(run.At(100, 35))) << "the in-game screen still shows";
}

TEST_F(GameWindow, RealKeyEventsStartTheRunAndSteerIt) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool to send key events";
  // The shipped level 1 (its first obstacle is 39 s in), not the short one that ends at 2.4 s.
  for (const char* table : {"road1.csv", "Sunrise.csv"}) fs::remove(dir_ / "data" / table);
  // Enter presses the start control; the right arrow, held, sways to the right edge.
  const GameRun run = Play({"--frames", "400"}, true,
                           "search --sync --onlyvisible --name '^Beatskate$' windowfocus --sync key Return sleep 0.3 "
                           "keydown Right",
                           "keyup Right");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.width, 540);
  EXPECT_FALSE(Yellow(run.At(150, 630))) << "the start button still shows: Enter did not start the run";
  EXPECT_FALSE(LightBlue(run.At(150, 820))) << "the song list button still shows";
  EXPECT_TRUE(Grey(run.At(420, 500))) << "the skater's shirt on the right";
  EXPECT_FALSE(Grey(run.At(100, 500))) << "the skater still on the left";
}

TEST_F(GameWindow, ADamagedTableShowsItsFileAndLineOnAnErrorScreen) {
  std::ofstream(dir_ / "data" / "road1.csv") << "h\n0,0,straight,1,0,False,4800\n1,4800,loop,1,0,False,4800\n";
  const GameRun run = Play({});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("beatskate: road1.csv:3: piece kind \"loop\""), std::string::npos) << run.err;
  ASSERT_EQ(run.width, 540);
  EXPECT_TRUE(Dark(run.At(20, 20))) << "the error screen's background";
  EXPECT_TRUE(Red(run.At(180, 770))) << "the quit button";
}

TEST_F(GameWindow, ALevelTheListingLacksEndsTheProgramWithOneLine) {
  const GameRun run = Play({"--level", "9"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("beatskate: --level 9: there is no such level; LevelData.csv lists levels 1 to 3"),
            std::string::npos)
      << run.err;
}

TEST_F(GameWindow, TheNextLevelChosenInTheWindowIsSavedForTheNextStart) {
  // The short level is won after 144 frames of the run; then the end screen's button is pressed.
  std::ofstream(dir_ / "next.txt") << "180 down 270 810\n181 up\n190 quit\n";
  const GameRun first = Play({"--autoplay", "--script", (dir_ / "next.txt").string(), "--frames", "400"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.out.find("level 1: win"), std::string::npos) << first.out;
  const GameRun second = Play({"--autoplay", "--screenshot-at", "end"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.out.find("level 2: win, score 150, pickups 3/3"), std::string::npos) << second.out;
}

TEST_F(GameWindow, ALevelThatFailsOnItsFirstVisitShowsWhyAndBackLeadsToTheStartScreenOfTheLevelBefore) {
  std::ofstream(dir_ / "data" / "road2.csv") << "h\n0,0,straight,1,0,False,4800\n1,4800,loop,1,0,False,4800\n";
  // The short level is won after 144 frames of the run; then the end screen's button is pressed.
  std::ofstream(dir_ / "next.txt") << "180 down 270 810\n181 up\n";
  const GameRun shown = Play({"--autoplay", "--script", (dir_ / "next.txt").string(), "--frames", "200"});
  EXPECT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_NE(shown.err.find("beatskate: road2.csv:3: piece kind \"loop\""), std::string::npos) << shown.err;
  ASSERT_EQ(shown.width, 540);
  EXPECT_TRUE(Dark(shown.At(20, 20))) << "the error screen's background";
  EXPECT_TRUE(Blue(shown.At(180, 770))) << "the back button";
  // Back: the start screen of level 1, which stays the saved level.
  std::ofstream(dir_ / "back.txt") << "180 down 270 810\n181 up\n200 down 270 780\n201 up\n";
  const GameRun back = Play({"--autoplay", "--script", (dir_ / "back.txt").string(), "--frames", "230"});
  EXPECT_EQ(back.exitCode, 0) << back.err;
  ASSERT_EQ(back.width, 540);
  EXPECT_TRUE(Yellow(back.At(150, 630))) << "the start button";
  const GameRun again = Play({"--autoplay", "--screenshot-at", "end"});
  EXPECT_NE(again.out.find("level 1: win"), std::string::npos) << again.out;
}

TEST_F(GameWindow, AFileDroppedOnTheWindowShowsTheImportBarAlongTheBottomDuringTheRun) {
  // The import of a file that is not there ends in a refusal within moments; whether the bar
  // still shows it going or already the refusal, it is there, and the run goes on above it.
  // First the difficulty: NORMAL, in the middle of the window a little above its centre (the
  // script's own tap: the autopilot, which steers through the pointer, would take it over).
  std::ofstream(dir_ / "drop.txt") << "1 drop /not-there.wav\n3 down 270 470\n4 up\n";
  const GameRun run = Play({"--script", (dir_ / "drop.txt").string(), "--frames", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("import: /not-there.wav dropped on the window"), std::string::npos) << run.out;
  ASSERT_EQ(run.width, 540);
  const Rgb end = run.At(495, 905);
  EXPECT_TRUE(Dark(end) || Red(end)) << "the bar's right end: " << end.r << "," << end.g << "," << end.b;
  EXPECT_TRUE(Yellow(run.At(100, 35))) << "the run's progress bar";
}

TEST_F(GameWindow, AShotListTapsButtonsByNameAndShootsAtATrackTimeAndAfterTheEnd) {
  const std::string d = dir_.string() + "/";
  std::ofstream(dir_ / "shots.txt") << "frame 3 press Songs  # the song list\n"
                                    << "+15 shoot " << d << "songs.png\n"
                                    << "+0 press Close\n"
                                    << "\n"
                                    << "+15 press Start\n"
                                    << "run 1.5 shoot " << d << "run.png\n"
                                    << "ended 30 shoot " << d << "end.png\n";
  const GameRun run = Play({"--shots", (dir_ / "shots.txt").string()}, false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("songs.png: frame 18, track 0.000 s, runner Stay, screen GameMusicUI"), std::string::npos) << run.out;
  // The first frame at or past 1.5 s of track.
  const std::size_t at = run.out.find("run.png: frame");
  ASSERT_NE(at, std::string::npos) << run.out;
  const std::size_t track = run.out.find("track ", at);
  ASSERT_NE(track, std::string::npos) << run.out;
  const double seconds = std::stod(run.out.substr(track + 6));
  EXPECT_GE(seconds, 1.5);
  EXPECT_LT(seconds, 1.5 + 1.0 / 60.0 + 1e-3);
  EXPECT_NE(run.out.find("s, runner Move", track), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("end.png: frame"), std::string::npos) << run.out;

  const GameRun songs = Picture("songs.png");
  ASSERT_EQ(songs.width, 540);
  EXPECT_TRUE(LightBlue(songs.At(200, 850))) << "the song list's close button";
  const GameRun mid = Picture("run.png");
  ASSERT_EQ(mid.width, 540);
  EXPECT_FALSE(Yellow(mid.At(150, 630))) << "the start button still shows";
  EXPECT_TRUE(Yellow(mid.At(100, 35))) << "the progress bar's start";
  const GameRun end = Picture("end.png");
  ASSERT_EQ(end.width, 540);
  EXPECT_TRUE(Green(end.At(150, 810))) << "the next button";
}

// A tenth of a second after the first pickup (at 0.9 s) the autopilot's run shows the cue low on
// the screen, over the road already passed, and nothing of it in the band where the road ahead
// meets the sky; the skater's shadow darkens the road either side of its feet (the same lane
// further down is not darkened). The points follow the autopilot's sway at 1 s.
TEST_F(GameWindow, APickupsCueShowsLowOutOfTheHorizonBandAndTheSkatersShadowLiesUnderItsFeet) {
  std::ofstream(dir_ / "cue.txt") << "run 1.0 shoot " << (dir_ / "cue.png").string() << "\n";
  const GameRun run = Play({"--autoplay", "--shots", (dir_ / "cue.txt").string(), "--frames", "90"}, false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const GameRun cue = Picture("cue.png");
  ASSERT_EQ(cue.width, 540);
  EXPECT_TRUE(Magenta(cue.At(190, 860))) << "the cue's badge, left of its label";
  EXPECT_TRUE(Magenta(cue.At(330, 860))) << "the cue's badge, right of its label";
  for (int y = 200; y <= 320; y += 20)
    for (int x : {170, 270, 370}) {
      EXPECT_FALSE(Magenta(cue.At(x, y))) << "the cue in the horizon band at " << x << ", " << y;
    }
  for (int x : {250, 355}) {
    SCOPED_TRACE(x);
    EXPECT_LT(Brightness(cue.At(x, 645)) * 4, Brightness(cue.At(x, 720)) * 3) << "no shadow beside the feet";
  }
}

// The pixels of the box x0..x1, y0..y1 that `is` answers for.
template <class Test>
int Count(const GameRun& run, int x0, int x1, int y0, int y1, Test is) {
  int n = 0;
  for (int y = y0; y <= y1 && y < run.height; ++y)
    for (int x = x0; x <= x1 && x < run.width; ++x) {
      const unsigned char* p = &run.rgb[3 * (static_cast<std::size_t>(y) * run.width + x)];
      n += is(Rgb{p[0], p[1], p[2]}) ? 1 : 0;
    }
  return n;
}
// The NEW BEST badge right of the score: its pink face.
int BadgePink(const GameRun& run) { return Count(run, 345, 500, 252, 292, Magenta); }
// The medal's gold word right of the best line.
int MedalGold(const GameRun& run) { return Count(run, 400, 490, 388, 412, Yellow); }

// Both end screens show the run's result on their panel: the score and the pickups line (white
// text, as wide as its words), the level's best line under them with the medal, the NEW BEST
// badge for a run that beat a best (not for one that did not), and the win keeps the arms-up
// pose in view, not dimmed.
TEST_F(GameWindow, BothEndScreensShowTheScoreAndThePickupsAndTheWinKeepsThePoseInView) {
  const GameRun won = Play({"--autoplay", "--screenshot-at", "end"});
  ASSERT_EQ(won.exitCode, 0) << won.err;
  ASSERT_EQ(won.width, 540);
  EXPECT_GE(WhiteExtent(won, 150, 390, 250, 295), 60) << "the score \"100\"";
  EXPECT_GE(WhiteExtent(won, 100, 440, 315, 340), 150) << "\"Pickups 2 of 2\"";
  EXPECT_GE(WhiteExtent(won, 100, 440, 350, 376), 150) << "\"100 % of the song\"";
  EXPECT_GE(WhiteExtent(won, 60, 390, 388, 412), 150) << "\"Best 100 \u00b7 2/2 \u00b7 100 %\"";
  EXPECT_GE(MedalGold(won), 40) << "\"GOLD\"";
  EXPECT_GE(BadgePink(won), 1500) << "NEW BEST: the first run";
  EXPECT_GT(Brightness(won.At(220, 500)), 360) << "the skater's shirt, bright under the panel";
  // The same run again beats nothing.
  const GameRun again = Play({"--autoplay", "--screenshot-at", "end"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_LT(BadgePink(again), 100) << "no NEW BEST for a run as good as the best";
  EXPECT_GE(MedalGold(again), 40) << "\"GOLD\"";

  // An obstacle where the unsteered runner stands (at the left of its sway) one second in.
  std::ofstream(dir_ / "data" / "Sunrise.csv") << "index,time,location,type\n0,900,0.5,short\n1,1000,-2,dead\n";
  std::ofstream(dir_ / "fail.txt") << "frame 3 press Start\nended 45 shoot " << (dir_ / "fail.png").string() << "\n";
  const GameRun failed = Play({"--shots", (dir_ / "fail.txt").string(), "--frames", "200"}, false);
  ASSERT_EQ(failed.exitCode, 0) << failed.err;
  EXPECT_NE(failed.out.find("fail.png: frame"), std::string::npos) << failed.out;
  EXPECT_NE(failed.out.find("runner Fail, screen GameFailUI"), std::string::npos) << failed.out;
  const GameRun fail = Picture("fail.png");
  ASSERT_EQ(fail.width, 540);
  EXPECT_GE(WhiteExtent(fail, 150, 390, 250, 295), 15) << "the score \"0\"";
  EXPECT_GE(WhiteExtent(fail, 100, 440, 315, 340), 150) << "\"Pickups 0 of 1\"";
  // Level 1 laid again is a level of its own: its first run beats the nothing before it.
  EXPECT_GE(BadgePink(fail), 1500) << "NEW BEST: further than no run";
  EXPECT_LT(MedalGold(fail), 10) << "no medal for no pickup";
  EXPECT_TRUE(Salmon(fail.At(125, 790))) << "the again button";
}

// Light and dark cells side by side along a row: the finish gate's chequered banner.
int Alternations(const GameRun& run, int y, int x0, int x1) {
  int changes = 0, last = 0;
  for (int x = x0; x < x1; ++x) {
    const unsigned char* p = &run.rgb[3 * (static_cast<std::size_t>(y) * run.width + x)];
    const int now = p[0] > 190 && p[1] > 190 && p[2] > 190 ? 1 : p[0] < 80 && p[1] < 80 && p[2] < 80 ? -1 : 0;
    if (now != 0 && last != 0 && now != last) ++changes;
    if (now != 0) last = now;
  }
  return changes;
}

// The short level's last piece starts 2.4 s into the run: 0.8 s before, the finish gate stands
// over the track ahead, its banner above the road's vanishing point; at the start the run-up
// lies under the runner and below it, where the track's near end used to end over nothing.
TEST_F(GameWindow, TheFinishGateStandsOverTheLastPieceAndTheRunUpUnderTheStart) {
  const std::string d = dir_.string() + "/";
  std::ofstream(dir_ / "gate.txt") << "frame 2 shoot " << d << "start.png\n"
                                   << "run 1.6 shoot " << d << "gate.png\n";
  const GameRun run = Play({"--autoplay", "--shots", (dir_ / "gate.txt").string()}, false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const GameRun gate = Picture("gate.png");
  ASSERT_EQ(gate.width, 540);
  int banner = 0;
  for (int y = 150; y < 350; ++y) banner = std::max(banner, Alternations(gate, y, 150, 390));
  EXPECT_GE(banner, 8) << "no chequered row ahead";
  const GameRun start = Picture("start.png");
  ASSERT_EQ(start.width, 540);
  // Between the two buttons, under the runner: the road's blue, not the ground or the sky.
  const Rgb road = start.At(270, 745);
  EXPECT_TRUE(road.b > road.r + 40 && road.b > road.g + 20) << road.r << "," << road.g << "," << road.b;
}

TEST_F(GameWindow, AShotListLineThatIsWrongOrNeverComesSaysWhich) {
  std::ofstream(dir_ / "bad.txt") << "frame 3 shoot a.png\nrun soon shoot b.png\n";
  const GameRun bad = Play({"--shots", (dir_ / "bad.txt").string()}, false);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("shot list line 2: \"run\" needs a number"), std::string::npos) << bad.err;
  // No run starts, so its track time never comes; the frame limit ends the wait.
  std::ofstream(dir_ / "never.txt") << "run 1 shoot " << (dir_ / "never.png").string() << "\n";
  const GameRun never = Play({"--shots", (dir_ / "never.txt").string(), "--frames", "20"}, false);
  EXPECT_EQ(never.exitCode, 1);
  EXPECT_NE(never.err.find("shot list line 1 (run 1 shoot"), std::string::npos) << never.err;
  EXPECT_NE(never.err.find("its moment never came"), std::string::npos) << never.err;
  std::ofstream(dir_ / "nobutton.txt") << "frame 2 press Nothing\n";
  const GameRun nobutton = Play({"--shots", (dir_ / "nobutton.txt").string()}, false);
  EXPECT_EQ(nobutton.exitCode, 1);
  EXPECT_NE(nobutton.err.find("no button \"Nothing\" on screen at frame 2"), std::string::npos) << nobutton.err;
}

}  // namespace

// The pause button mid-run holds the run under a dimmed scene with the pause's three buttons;
// Restart from there starts the level again from its beginning.
TEST_F(GameWindow, ThePauseButtonDimsTheRunUnderResumeRestartAndSongsAndRestartStartsAnew) {
  const std::string d = dir_.string() + "/";
  std::ofstream(dir_ / "shots.txt") << "frame 3 press Start\n"
                                    << "run 1.0 shoot " << d << "run.png\n"
                                    << "+0 press PauseButton\n"
                                    << "+20 shoot " << d << "paused.png\n"
                                    << "+0 press Restart\n"
                                    << "+30 shoot " << d << "restarted.png\n";
  const GameRun run = Play({"--shots", (dir_ / "shots.txt").string()}, false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const GameRun mid = Picture("run.png");
  const GameRun paused = Picture("paused.png");
  ASSERT_EQ(mid.width, 540);
  ASSERT_EQ(paused.width, 540);
  EXPECT_TRUE(Yellow(paused.At(390, 420))) << "Resume";
  EXPECT_TRUE(LightBlue(paused.At(170, 585))) << "Restart";
  EXPECT_TRUE(LightBlue(paused.At(170, 695))) << "Songs";
  EXPECT_FALSE(Yellow(mid.At(390, 420))) << "Resume before the pause";
  // The road at the bottom, where no button is: much darker under the pause.
  const Rgb before = mid.At(265, 900), under = paused.At(265, 900);
  EXPECT_LT(under.r + under.g + under.b, (before.r + before.g + before.b) / 2) << "the scene is not dimmed";
  // Held: the track time the pause was pressed at; after Restart, a new run near its start.
  const std::size_t at = run.out.find("restarted.png: frame");
  ASSERT_NE(at, std::string::npos) << run.out;
  const std::size_t track = run.out.find("track ", at);
  ASSERT_NE(track, std::string::npos) << run.out;
  EXPECT_LT(std::stod(run.out.substr(track + 6)), 0.6) << run.out;
  EXPECT_NE(run.out.find("s, runner Move, screen GameUI", track), std::string::npos) << run.out;
}

// The settings screen from the start screen's SETTINGS: its title, the volumes' steps and full
// bars, the focus marker on the first row, vibration ON in yellow and reduced motion OFF in
// grey, CALIBRATE and DONE; the music stepped down to half shortens its bar, vibration turned
// off greys its switch; DONE brings the start screen back.
TEST_F(GameWindow, TheSettingsScreenShowsItsRowsAndItsChangesAndDoneLeadsBack) {
  const std::string d = dir_.string() + "/";
  std::ofstream shots(dir_ / "shots.txt");
  shots << "frame 3 press Settings\n+20 shoot " << d << "settings.png\n+0 press VibrationSwitch\n";
  for (int i = 0; i < 5; ++i) shots << "+2 press MusicDown\n";
  shots << "+5 shoot " << d << "changed.png\n+0 press SettingsDone\n+10 shoot " << d << "start.png\n";
  shots.close();
  const GameRun run = Play({"--shots", (dir_ / "shots.txt").string()}, false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // A bar's yellow, thin enough that the box takes in some of the card round it.
  auto Lit = [](Rgb c) { return c.r > 150 && c.g > 120 && c.b < 80; };
  const GameRun settings = Picture("settings.png"), changed = Picture("changed.png"), start = Picture("start.png");
  ASSERT_EQ(settings.width, 540);
  // The title's warm white, from its first letter to its last.
  int first = -1, last = -1;
  for (int y = 95; y <= 125; ++y)
    for (int x = 0; x < settings.width; ++x) {
      const unsigned char* p = &settings.rgb[3 * (static_cast<std::size_t>(y) * settings.width + x)];
      if (p[0] > 230 && p[1] > 220 && p[2] > 170) {
        if (first < 0) first = x;
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  EXPECT_GT(last - first, 180) << "the title";
  EXPECT_FALSE(Yellow(settings.At(150, 630))) << "the start button is hidden";
  EXPECT_TRUE(Yellow(settings.At(15, 220))) << "the focus marker on the music";
  for (const int y : {212, 317, 632}) {
    EXPECT_TRUE(LightBlue(settings.At(275, y))) << "a minus at " << y;
    EXPECT_TRUE(LightBlue(settings.At(430, y))) << "a plus at " << y;
  }
  EXPECT_TRUE(Lit(settings.At(465, 255))) << "the music's bar, full";
  EXPECT_TRUE(Lit(settings.At(465, 360))) << "the effects' bar, full";
  EXPECT_TRUE(Yellow(settings.At(390, 440))) << "vibration ON";
  EXPECT_FALSE(Yellow(settings.At(390, 545))) << "reduced motion OFF";
  EXPECT_TRUE(LightBlue(settings.At(170, 745))) << "CALIBRATE";
  EXPECT_TRUE(LightBlue(settings.At(180, 855))) << "DONE";
  EXPECT_TRUE(Lit(changed.At(290, 255))) << "the music's bar, its left half";
  EXPECT_FALSE(Lit(changed.At(465, 255))) << "the music's bar at half";
  EXPECT_TRUE(Lit(changed.At(465, 360))) << "the effects untouched";
  EXPECT_FALSE(Yellow(changed.At(390, 440))) << "vibration OFF";
  EXPECT_TRUE(Yellow(start.At(150, 630))) << "the start screen is back";
  EXPECT_TRUE(LightBlue(start.At(362, 900))) << "its SETTINGS button";
}
