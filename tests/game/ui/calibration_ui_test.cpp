// The calibration screen on the shipped game: opened from the settings screen, it plays the click
// track, stores the offset measured from the player's taps (to the frame that sees them, or to
// the millisecond where a tap comes with its own time), refuses to measure without them, and
// goes back to the settings screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text_widget.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/song_offset.h"
#include "game/support/shipped_game.h"
#include "game/ui/calibration_ui.h"
#include "game/ui/settings_ui.h"
#include "game/ui/ui_manager.h"

namespace {

constexpr float kUiFrame = 1.0f / 60.0f;

// Plays the track through, pressing the pointer once `late` seconds after each click is heard
// (no presses when `tap` is false). A press is fed before the first frame that comes after it;
// `timed`: as the browser feeds it, with the moment it happened on an event clock that runs
// with the track.
void Listen(engine::Runtime& rt, CalibrationUI& screen, bool tap, double late, bool timed = false) {
  auto* audio = screen.GetNode()->GetBehaviour<engine::AudioSource>();
  const std::vector<double> clicks = CalibrationUI::ClickTimes();
  double now = 0;
  if (timed) rt.GetInput().eventClock = [&now] { return now; };
  std::size_t next = 0;
  for (int frame = 0; screen.Listening() && frame < 20 * 60; ++frame) {
    now = audio->Time();
    const bool press = tap && next < clicks.size() && now >= clicks[next] + late;
    std::optional<double> at;
    if (press && timed) at = clicks[next] + late;
    if (press) ++next;
    rt.GetInput().SetPointer(press, {270.0f, 480.0f}, at);
    rt.Frame(kUiFrame);
  }
  rt.GetInput().SetPointer(false, {270.0f, 480.0f});
  rt.GetInput().eventClock = nullptr;
}

}  // namespace

TEST(CalibrationUI, MeasuresAndStoresTheOffsetFromTapsOnTheClickTrack) {
  testing_support::ShippedGame game;
  ASSERT_EQ(game.Load(), "");
  engine::Runtime& rt = game.Runtime();
  rt.Frame(kUiFrame);
  SettingsUI* settings = SettingsUI::Open(nullptr);
  engine::Button* entry = nullptr;
  for (engine::Button* b : settings->GetNode()->GetBehavioursInChildren<engine::Button>())
    if (b->GetNode()->Name() == "Calibrate") entry = b;
  ASSERT_NE(entry, nullptr) << "the settings screen has CALIBRATE";
  entry->Click();
  auto* screen = rt.GetScene().FindBehaviour<CalibrationUI>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Listening());
  EXPECT_FALSE(settings->GetNode()->ShownSelf());

  Listen(rt, *screen, true, 0.030);
  const OffsetCalibration::Result r = screen->LastResult();
  EXPECT_TRUE(r.measured);
  EXPECT_EQ(r.used, CalibrationUI::ClickCount);
  // The tap is seen on the first frame the click is 30 ms old, so up to a frame later.
  EXPECT_GE(r.offsetMs, 30);
  EXPECT_LE(r.offsetMs, 30 + 17);
  EXPECT_EQ(SongOffset::LoadMs(rt.Prefs()), r.offsetMs);
  EXPECT_NE(screen->Message().find("saved"), std::string::npos) << screen->Message();
  EXPECT_NE(screen->Message().find("arrives " + std::to_string(r.offsetMs) + " ms late"), std::string::npos)
      << "the offset in words: " << screen->Message();
  engine::Node* count = screen->GetNode()->FindChild("Count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->GetBehaviour<engine::TextWidget>()->text, "12 of 12 taps");
  // Done alone is centred; with Again beside it, both share the line.
  auto doneX = [&] { return screen->GetNode()->FindChild("Done")->GetBehaviour<engine::UiRect>()->anchoredPosition.x; };
  EXPECT_TRUE(screen->GetNode()->FindChild("Again")->ShownSelf());
  EXPECT_GT(doneX(), 0.0f);

  // Taps that come with their own time (the browser) are measured to the millisecond.
  screen->Again();
  EXPECT_EQ(count->GetBehaviour<engine::TextWidget>()->text, "0 of 12 taps") << "counted anew";
  EXPECT_FALSE(screen->GetNode()->FindChild("Again")->ShownSelf());
  EXPECT_EQ(doneX(), 0.0f) << "Done alone, centred";
  EXPECT_NE(screen->Message().find("Set now: your sound arrives " + std::to_string(r.offsetMs) + " ms late"), std::string::npos)
      << screen->Message();
  Listen(rt, *screen, true, 0.030, true);
  EXPECT_TRUE(screen->LastResult().measured);
  EXPECT_NEAR(screen->LastResult().offsetMs, 30, 1);

  screen->Again();
  Listen(rt, *screen, false, 0);
  EXPECT_FALSE(screen->LastResult().measured);
  EXPECT_EQ(SongOffset::LoadMs(rt.Prefs()), 30) << "a failed measurement keeps the stored offset";

  screen->Done();
  EXPECT_FALSE(screen->GetNode()->ShownSelf());
  EXPECT_TRUE(settings->GetNode()->ShownSelf()) << "back to the settings";
}

// The beat's disc: full on each click, fading to nothing by the next; dark before the first
// click and once the last has faded.
TEST(CalibrationUI, TheBeatsDiscLightsOnEachClickAndFadesByTheNext) {
  const double first = CalibrationUI::FirstClick, step = CalibrationUI::ClickSpacing;
  const double last = first + (CalibrationUI::ClickCount - 1) * step;
  struct PulseCase {
    const char* what;
    double at;
    float lit;
  } cases[] = {
      {"before the first click", first - 0.01, 0.0f},  {"on the first click", first, 1.0f},
      {"half way to the next", first + step / 2, 0.5f}, {"on the third", first + 2 * step, 1.0f},
      {"on the last", last, 1.0f},                      {"after the last faded", last + step, 0.0f},
  };
  for (const PulseCase& c : cases) EXPECT_NEAR(CalibrationUI::PulseAt(c.at), c.lit, 1e-4f) << c.what;
}

TEST(CalibrationUI, TheStoredOffsetIsReadBackWithinItsBounds) {
  testing_support::ShippedGame game;
  engine::PrefStore& prefs = game.Runtime().Prefs();
  struct Case {
    const char* stored;
    int ms;
  };
  for (const Case c : {Case{"35", 35}, Case{"-20", -20}, Case{"9000", SongOffset::MaxMs}, Case{"-9000", -SongOffset::MaxMs},
                       Case{"12ms", 0}, Case{"", 0}}) {
    prefs.SetString(SongOffset::Key, c.stored);
    EXPECT_EQ(SongOffset::LoadMs(prefs), c.ms) << '"' << c.stored << '"';
  }
}
