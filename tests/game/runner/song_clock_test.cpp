// The runner's clock: waiting for the song to be heard, then following it by the nudge rule.
#include <gtest/gtest.h>

#include <vector>

#include "game/runner/song_clock.h"

namespace {

constexpr float kClockFrame = 1.0f / 60.0f;

struct Frame {
  bool asked;
  double heard;
  float expectedStep;
};

struct ClockCase {
  const char* what;
  double offset;
  std::vector<Frame> frames;
};

}  // namespace

TEST(SongClock, StepsByTheRuleFrameByFrame) {
  const float d = kClockFrame;
  // `heard` is the mixer's heard position before it steps this frame; the song time followed
  // is heard + d - offset.
  const ClockCase cases[] = {
      {"waits while the start is on its way to the listener, then starts where the song is", 0,
       {{true, -0.030, 0}, {true, -0.030 + d, float(-0.030 + 2 * d)}, {true, -0.030 + 2 * d, d}}},
      {"a song heard from the moment it is played steps by frame time at once", 0,
       {{true, 0, d}, {true, d, d}, {true, 2 * d, d}}},
      {"a run without a song steps by frame time at once", 0, {{false, 0, d}, {false, 0, d}}},
      {"the offset holds the start until the song has reached the ear", 0.030,
       {{true, 0, 0}, {true, d, float(2 * d - 0.030)}, {true, 2 * d, d}}},
      {"a negative offset starts ahead of the mixer", -0.030, {{true, 0, d + 0.030f}, {true, d, d}}},
      {"a small gap is closed by an eighth per frame", 0,
       {{true, 1.0 - d, 1.0f}, {true, 1.016, d + 0.002f}, {true, 1.016 + d, d + 0.014f / 8}}},
      {"a track ahead by a little slows by an eighth", 0, {{true, 1.0 - d, 1.0f}, {true, 1.0 - 0.024, d - 0.003f}}},
      {"a gap wider than four frames (a stall) closes over the next frames, two frames' worth at a time", 0,
       {{true, 1.0 - d, 1.0f},
        {true, 1.15, 3 * d},
        {true, 1.15 + d, 3 * d},
        {true, 1.15 + 2 * d, 3 * d},
        {true, 1.15 + 3 * d, d + 0.05f / 8}}},
      {"a track far ahead of the song waits, never steps back", 0,
       {{true, 1.0 - d, 1.0f}, {true, 0.8, 0}, {true, 0.8 + d, 0}}},
      {"once the song has ended the track goes on by frame time", 0, {{true, 1.0 - d, 1.0f}, {false, 0, d}}},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.what);
    SongClock clock;
    clock.Reset(c.offset);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      const Frame& f = c.frames[i];
      EXPECT_NEAR(clock.Step(kClockFrame, SongHearing{f.asked, f.heard}), f.expectedStep, 1e-6) << "frame " << i;
    }
  }
}

TEST(SongClock, ASongNeverHeardIsWaitedForAtMostItsLimit) {
  SongClock clock;
  clock.Reset();
  int waited = 0;
  while (clock.Step(kClockFrame, SongHearing{true, -1.0}) == 0.0f && waited < 1000) ++waited;
  EXPECT_NEAR(waited * kClockFrame, SongClock::MaxWaitSeconds, kClockFrame);
  EXPECT_TRUE(clock.Started());
  EXPECT_EQ(clock.Step(kClockFrame, SongHearing{true, -1.0}), kClockFrame);
}

TEST(SongClock, AClockThatFollowsTheFrameClockStepsByExactlyTheFrameTime) {
  // The headless mixer's playhead is the sum of the frame times: no step may differ from them.
  for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.013f}) {
    SongClock clock;
    clock.Reset();
    double playhead = 0;
    for (int i = 0; i < 5000; ++i, playhead += dt) ASSERT_EQ(clock.Step(dt, SongHearing{true, playhead}), dt) << i;
    EXPECT_EQ(clock.Gap(), 0.0);
  }
}

TEST(SongClock, HeldGivesNothingAndResumesInStep) {
  SongClock clock;
  clock.Reset();
  // The song is paused with the run: its heard position stands where the track stands.
  double heard = 2.0 - kClockFrame;
  clock.Step(kClockFrame, SongHearing{true, heard});
  heard += kClockFrame;
  clock.Hold(true);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(clock.Step(kClockFrame, SongHearing{true, heard}), 0.0f);
  EXPECT_FLOAT_EQ(float(clock.Time()), 2.0f);
  clock.Hold(false);
  EXPECT_FLOAT_EQ(clock.Step(kClockFrame, SongHearing{true, heard}), kClockFrame);
  EXPECT_NEAR(clock.Gap(), 0.0, 1e-9);
}
