#include <gtest/gtest.h>

#include <cmath>     // fabs
#include <fstream>   // the written file
#include <unistd.h>  // getpid for a unique file name

#include "tools/content/level_writer.h"
#include "game/songimport/desktop/ogg_writer.h"
#include "tools/content/score.h"
#include "tools/content/synth.h"

using namespace content;

namespace {
Score OneBarScore(const char* drums) {
  Score s;
  s.level = 1;
  s.bpm = 120;
  Section sec;
  sec.bars = 2;
  sec.drums = drums;
  sec.pieces = {{"straight", 8}};
  s.sections = {sec};
  return s;
}

// Mean absolute level of the left channel over [from, to) seconds.
double Level(const Audio& a, double from, double to) {
  std::size_t i0 = std::size_t(from * a.rate), i1 = std::size_t(to * a.rate);
  double sum = 0;
  for (std::size_t i = i0; i < i1; ++i) sum += std::fabs(a.samples[2 * i]);
  return sum / double(i1 - i0);
}
}  // namespace

TEST(Synth, SongLastsItsScoreAndItsKicksLandOnTheBeat) {
  Audio a = RenderSong(OneBarScore("four"));
  EXPECT_NEAR(a.Seconds(), 4.0, 0.001);
  EXPECT_EQ(a.channels, 2);
  for (int beat = 1; beat < 7; ++beat) {
    double t = beat * 0.5;
    EXPECT_GT(Level(a, t, t + 0.05), 3 * Level(a, t - 0.06, t - 0.01)) << "beat " << beat;
  }
  // Rendering is reproducible, so the build's songs do not change from one build to the next.
  EXPECT_EQ(RenderSong(OneBarScore("four")).samples, a.samples);
}

TEST(Synth, EffectsAreShortAndAudibleAndTheOggFileIsVorbis) {
  for (const std::string& name : EffectNames()) {
    Audio a = RenderEffect(name);
    EXPECT_GT(a.Seconds(), 0.2) << name;
    EXPECT_LT(a.Seconds(), 2.0) << name;
    EXPECT_GT(Level(a, 0.0, 0.15), 0.01) << name;
  }
  EXPECT_THROW(RenderEffect("Boom"), std::invalid_argument);

  auto file = std::filesystem::temp_directory_path() /
              ("beatskate_synth_" + std::to_string(::getpid()) + ".ogg");
  WriteOgg(RenderEffect("Get"), file);
  std::ifstream in(file, std::ios::binary);
  std::string head(64, '\0');
  in.read(head.data(), 64);
  EXPECT_EQ(head.substr(0, 4), "OggS");
  EXPECT_NE(head.find("vorbis"), std::string::npos);
  std::filesystem::remove(file);
}
