#include "game/ui/calibration_ui.h"

#include <cmath>       // the tick's tone
#include <cstdint>     // samples

#include "engine/app/runtime.h"         // preferences
#include "engine/audio/audio_clip.h"    // the click track
#include "engine/audio/audio_source.h"  // playing it
#include "engine/scene/node.h"          // widget nodes
#include "engine/scene/scene.h"         // making them
#include "engine/resources/resource_store.h"  // the beat's disc
#include "engine/ui/image_widget.h"     // the panel and the disc
#include "engine/ui/sprite.h"           // the disc's sprite
#include "engine/ui/text_widget.h"      // texts
#include "engine/ui/ui_rect.h"          // layout
#include "game/audio/song_offset.h"     // storing the offset
#include "game/input/input_actions.h"   // taps
#include "game/ui/screen_widgets.h"      // the widgets in the game's style
#include "game/ui/ui_manager.h"         // the interface canvas

namespace {

constexpr int kRate = 44100;
constexpr double kTickSeconds = 0.02;

// The offset in words: whether the player's sound arrives on time, late or early, by how much.
std::string InWords(int ms) {
  if (ms == 0) return "your sound arrives on time";
  return "your sound arrives " + std::to_string(ms > 0 ? ms : -ms) + " ms " + (ms > 0 ? "late" : "early");
}

// "3 of 12 taps".
std::string TapCount(std::size_t taps) {
  return std::to_string(taps) + " of " + std::to_string(CalibrationUI::ClickCount) + (taps == 1 ? " tap" : " taps");
}

}  // namespace

std::vector<double> CalibrationUI::ClickTimes() {
  std::vector<double> times;
  // The times run 1.0, 1.5 and so on up to 6.5. ClickTrack draws from this list and OnFrame
  // measures against it, so sound and reference cannot drift apart.
  for (int i = 0; i < ClickCount; ++i) times.push_back(FirstClick + i * ClickSpacing);
  return times;
}

std::shared_ptr<engine::AudioClip> CalibrationUI::ClickTrack() {
  // One spacing is left after the last click: the track lasts 7.0 s and the last click is at 6.5,
  // so a late tap on it still falls within playback.
  const double length = FirstClick + ClickCount * ClickSpacing;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(length * kRate), 0);
  const int tick = static_cast<int>(kTickSeconds * kRate);
  for (double at : ClickTimes()) {
    const auto start = static_cast<std::size_t>(at * kRate);
    // A tick is 882 samples long; the second condition keeps it inside the buffer should the
    // spacing ever be shorter than a tick.
    for (int i = 0; i < tick && start + std::size_t(i) < samples.size(); ++i) {
      const double t = double(i) / kRate;
      const double fade = 1.0 - double(i) / tick;  // sharp start, so the tick is heard where it begins
      // The peak of 20000 stays below the 16-bit limit of 32767, so the cast cannot overflow.
      samples[start + std::size_t(i)] = static_cast<std::int16_t>(20000.0 * fade * std::sin(2 * 3.14159265358979 * 1500.0 * t));
    }
  }
  return engine::AudioClip::FromSamples("Calibration/Clicks", 1, kRate, std::move(samples));
}

CalibrationUI* CalibrationUI::Open(engine::Node* from) {
  UIManager* ui = UIManager::ins();
  CalibrationUI* screen = ui->GetNode()->GetBehaviourInChildren<CalibrationUI>(true);
  if (!screen) {
    engine::Node* node = ui->GetScene().CreateNode("CalibrationUI", ui->GetNode());
    screen = node->AddBehaviour<CalibrationUI>();
    screen->Build();
  }
  screen->from_ = engine::Ref<engine::Node>(from);
  if (from) from->SetShown(false);
  screen->GetNode()->SetShown(true);
  screen->Again();
  return screen;
}

void CalibrationUI::Build() {
  engine::Node* node = GetNode();
  ScreenWidgets::Fill(node);
  node->AddBehaviour<engine::ImageWidget>()->colour = ScreenWidgets::ScreenDark;
  engine::Node* title = GetScene().CreateNode("Title", node);
  ScreenWidgets::Place(title, {0.5f, 1.0f}, {0.0f, -120.0f}, {440.0f, 80.0f});
  auto* titleText = title->AddBehaviour<engine::TextWidget>();
  titleText->text = "SYNC";
  titleText->fontSize = 56.0f;
  titleText->colour = ScreenWidgets::TitleWhite;
  titleText->shadow = 4.0f;
  titleText->shadowColour = ScreenWidgets::ShadowDark;
  // The beat to see: a disc that lights and swells on each click and fades until the next.
  engine::Node* pulse = GetScene().CreateNode("Pulse", node);
  ScreenWidgets::Place(pulse, {0.5f, 0.5f}, {0.0f, 150.0f}, {120.0f, 120.0f});
  auto* disc = pulse->AddBehaviour<engine::ImageWidget>();
  disc->sprite = engine::Runtime::Current().Resources().LoadAsset<engine::Sprite>("Sprites/Pulse");
  pulse_ = engine::Ref<engine::ImageWidget>(disc);
  engine::Node* line = GetScene().CreateNode("Text", node);
  ScreenWidgets::Place(line, {0.5f, 0.5f}, {0.0f, -20.0f}, {500.0f, 140.0f});
  auto* text = line->AddBehaviour<engine::TextWidget>();
  text->fontSize = 34.0f;
  text->minFontSize = 22.0f;
  text_ = engine::Ref<engine::TextWidget>(text);
  engine::Node* count = GetScene().CreateNode("Count", node);
  ScreenWidgets::Place(count, {0.5f, 0.5f}, {0.0f, -120.0f}, {400.0f, 50.0f});
  auto* countText = count->AddBehaviour<engine::TextWidget>();
  countText->fontSize = 28.0f;
  countText->colour = engine::Colour(0.78f, 0.91f, 1.0f, 1.0f);
  count_ = engine::Ref<engine::TextWidget>(countText);
  again_ = engine::Ref<engine::Node>(
      ScreenWidgets::Button(node, "Again", "AGAIN", "ButtonMedium", {0.5f, 0.0f}, {-100.0f, 220.0f}, {170.0f, 76.0f}, this, [this] { Again(); }));
  done_ = engine::Ref<engine::Node>(
      ScreenWidgets::Button(node, "Done", "DONE", "ButtonMedium", {0.5f, 0.0f}, {0.0f, 220.0f}, {170.0f, 76.0f}, this, [this] { Done(); }));
  audio_ = node->AddBehaviour<engine::AudioSource>();
  track_ = ClickTrack();
  ShowPulse(-1.0);
}

void CalibrationUI::Again() {
  taps_.clear();
  result_ = {};
  listening_ = true;
  ShowAgain(false);
  const int now = SongOffset::LoadMs(engine::Runtime::Current().Prefs());
  Say("Tap on every click\nSet now: " + InWords(now));
  ShowCount();
  audio_->clip = track_;
  audio_->loop = false;
  audio_->Play();
}

void CalibrationUI::Done() {
  listening_ = false;
  audio_->Stop();
  GetNode()->SetShown(false);
  if (engine::Node* from = from_.Get()) from->SetShown(true);
}

void CalibrationUI::OnFrame() {
  if (!listening_) return;
  engine::Runtime& runtime = engine::Runtime::Current();
  // A tap (the confirm action) is when the finger went down: where the platform tells that time
  // (the browser), the press's age is taken off the song's position now; else the frame's time
  // is the tap's.
  const PressAction tap = ReadActions(runtime).confirm;
  if (tap.given && audio_->IsPlaying()) {
    taps_.push_back(audio_->Time() - tap.age);
    ShowCount();
  }
  if (audio_->IsPlaying()) {
    ShowPulse(audio_->Time());
    return;
  }
  ShowPulse(-1.0);
  listening_ = false;
  result_ = OffsetCalibration::Measure(ClickTimes(), taps_);
  if (result_.measured) {
    SongOffset::SaveMs(runtime.Prefs(), result_.offsetMs);
    Say("Measured and saved:\n" + InWords(SongOffset::LoadMs(runtime.Prefs())));
  } else {
    Say("Not enough steady taps\nTry again");
  }
  ShowAgain(true);
}

void CalibrationUI::Say(const std::string& text) {
  // Kept apart from the widget, so Message() still answers if the text widget no longer exists.
  message_ = text;
  if (engine::TextWidget* t = text_.Get()) t->text = text;
}

void CalibrationUI::ShowAgain(bool shown) {
  if (engine::Node* n = again_.Get()) n->SetShown(shown);
  // Done alone is centred; beside Again they share the line.
  if (engine::Node* n = done_.Get())
    if (auto* rect = n->GetBehaviour<engine::UiRect>()) rect->anchoredPosition.x = shown ? 100.0f : 0.0f;
}

void CalibrationUI::ShowCount() {
  if (engine::TextWidget* t = count_.Get()) t->text = TapCount(taps_.size());
}

float CalibrationUI::PulseAt(double trackTime) {
  double since = -1.0;  // from the last click sounded
  for (double click : ClickTimes())
    if (click <= trackTime) since = trackTime - click;
  if (since < 0.0 || since >= ClickSpacing) return 0.0f;
  return static_cast<float>(1.0 - since / ClickSpacing);
}

void CalibrationUI::ShowPulse(double trackTime) {
  engine::ImageWidget* disc = pulse_.Get();
  if (!disc) return;
  const float lit = PulseAt(trackTime);
  disc->colour = engine::Colour(1.0f, 0.82f, 0.23f, 0.25f + 0.75f * lit);
  const float grow = 1.0f + 0.25f * lit * lit;
  disc->GetNode()->SetLocalScale({grow, grow, 1.0f});
}
