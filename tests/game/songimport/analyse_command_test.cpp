/*
 * Runs the built game program through a shell with `--analyse` on a generated WAV file, then
 * checks the exit code and the word-and-number lines it prints.
 */
#include <gtest/gtest.h>

#include <cmath>       // abs
#include <cstdio>      // popen
#include <fstream>     // the song file
#include <sstream>     // the lines
#include <string>      // output
#include <sys/wait.h>  // the exit code
#include <vector>      // times

#include "game/support/song_files.h"

namespace analyse_command_test {

struct ProgramRun {
  // Stays -1 when the program cannot be started or is ended by a signal, so it matches none of the
  // expected codes.
  int code = -1;
  std::string out;
};

// The game program run with `args`, its standard output and exit code.
ProgramRun Program(const std::string& args) {
  ProgramRun r;
  FILE* f = popen(("'" + std::string(BEATSKATE_PROGRAM) + "' " + args + " 2>/dev/null").c_str(), "r");
  if (!f) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) r.out.append(buffer, n);
  const int status = pclose(f);
  // pclose gives a wait status, not the exit code itself, so it has to be unpacked.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(AnalyseCommand, PrintsTheTempoThenEveryBeatAndOnsetOfTheFile) {
  testing_support::ScratchFolder files("analyse-files");
  const auto song = files.Path() / "beat.wav";
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // program reads it.
  std::ofstream(song, std::ios::binary)
      << testing_support::WavBytes(testing_support::BeatSong(120, 24, 22050), 1, 22050);
  const ProgramRun run = Program("--analyse '" + song.string() + "'");
  ASSERT_EQ(run.code, 0) << run.out;
  std::istringstream lines(run.out);
  std::string word;
  double value = 0, tempo = 0;
  std::vector<double> beats, onsets;
  std::vector<std::string> order;
  while (lines >> word >> value) {
    // Repeats collapse into one entry, so interleaved kinds would make `order` longer than three.
    if (order.empty() || order.back() != word) order.push_back(word);
    if (word == "tempo") tempo = value;
    if (word == "beat") beats.push_back(value);
    if (word == "onset") onsets.push_back(value);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"tempo", "beat", "onset"}));
  EXPECT_NEAR(tempo, 120, 2);
  // BeatSong strikes from 0.5 s every half second.
  ASSERT_GE(beats.size(), 40u);
  // remainder is signed to the nearest multiple: a beat at 1.49 gives -0.01, where fmod would give
  // 0.49.
  for (double b : beats) EXPECT_NEAR(std::remainder(b - 0.5, 0.5), 0.0, 0.02) << b;
  EXPECT_GE(onsets.size(), beats.size());

  EXPECT_EQ(Program("--analyse '" + (files.Path() / "missing.wav").string() + "'").code, 1);
  EXPECT_EQ(Program("--analyse").code, 2);
}

}  // namespace analyse_command_test
