/*
 * Builds the settings screen in code, keeps one instance of it, and turns button presses and the
 * input actions into stored settings. The stored preferences hold the values, and the widgets are
 * a copy of them: a change is saved first, then Refresh reads the store again and redraws the rows
 * and the focus marker. Buttons call the Step and Flip methods directly, while OnFrame moves the
 * focus and reaches the same methods through Press. Open must run Build before the rows hold
 * anything, and Close only hides the screen and shows the one it came from.
 */
#include "game/ui/settings_ui.h"

#include <algorithm>  // clamp

#include "engine/app/runtime.h"               // preferences, the input
#include "engine/resources/resource_store.h"  // the sprites
#include "engine/scene/node.h"                // widget nodes
#include "engine/scene/scene.h"               // making them
#include "engine/ui/image_widget.h"           // the panel, cards, bars
#include "engine/ui/sprite.h"                 // their sprites
#include "engine/ui/text_widget.h"            // texts
#include "engine/ui/ui_rect.h"                // layout
#include "game/audio/music_manager.h"         // volumes heard at once
#include "game/audio/song_offset.h"           // the sync offset
#include "game/input/input_actions.h"         // keys and the pad
#include "game/ui/calibration_ui.h"           // CALIBRATE
#include "game/ui/screen_widgets.h"           // the widgets in the game's style
#include "game/ui/ui_base.h"                  // the screen it is opened from
#include "game/ui/ui_manager.h"               // the interface canvas

namespace {

namespace sw = ScreenWidgets;

// The rows' centres from the screen's centre (540 x 960 canvas units), top to bottom.
constexpr float kTitleY = 370.0f;
// Indexed by SettingsUI::Row, as is kMarkerX, so both tables must keep the enum's order. Build
// places the rows by it and Refresh the marker, which keeps the two in line.
constexpr float kRowY[SettingsUI::RowCount] = {255.0f, 150.0f, 45.0f, -60.0f, -165.0f, -270.0f, -380.0f};
// Where the focus marker stands left of each row.
constexpr float kMarkerX[SettingsUI::RowCount] = {-248.0f, -248.0f, -248.0f, -248.0f, -248.0f, -158.0f, -148.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
const engine::Colour kCard{0.06f, 0.08f, 0.16f, 0.85f};
const engine::Colour kBarBack{1.0f, 1.0f, 1.0f, 0.18f};
const engine::Colour kSwitchOff{0.42f, 0.47f, 0.58f, 1.0f};

std::shared_ptr<engine::Sprite> SpriteOf(const char* name) {
  return engine::Runtime::Current().Resources().LoadAsset<engine::Sprite>(std::string("Sprites/") + name);
}

engine::ImageWidget* Image(engine::Node* parent, const char* name, const char* sprite, glm::vec2 position, glm::vec2 size,
                           engine::Colour colour) {
  engine::Node* node = parent->GetScene().CreateNode(name, parent);
  sw::Place(node, kCentre, position, size);
  auto* image = node->AddBehaviour<engine::ImageWidget>();
  image->sprite = SpriteOf(sprite);
  image->colour = colour;
  return image;
}

std::string Percent(int percent) { return std::to_string(percent) + "%"; }

// Only a positive offset needs its sign added: 30 gives "+30 ms", 0 gives "0 ms", and -5 brings
// its own minus.
std::string Milliseconds(int ms) { return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms"; }

}  // namespace

// The lambda keeps a plain pointer to `from`, which is also passed as the button's owner. The
// button's face is smaller than its text needs by default, so the label's font size is set
// afterwards.
void SettingsUI::AddEntry(UIBase& from) {
  UIBase* screen = &from;
  sw::Button(from.GetNode(), "Settings", "SETTINGS", "ButtonMedium", {1.0f, 0.0f}, {-100.0f, 48.0f}, {170.0f, 76.0f},
             &from, [screen] { Open(screen); })
      ->FindChild("Label")
      ->GetBehaviour<engine::TextWidget>()
      ->fontSize = 28.0f;
}

// Close hides the node without destroying it, so an existing screen is looked for first and Build
// runs once per instance.
SettingsUI* SettingsUI::Open(UIBase* from) {
  UIManager* ui = UIManager::ins();
  SettingsUI* screen = ui->GetNode()->GetBehaviourInChildren<SettingsUI>(true);
  if (!screen) {
    engine::Node* node = ui->GetScene().CreateNode("SettingsUI", ui->GetNode());
    screen = node->AddBehaviour<SettingsUI>();
    screen->Build();
  }
  screen->from_ = engine::Ref<UIBase>(from);
  if (from) from->Hide();
  // Set before Refresh, which places the marker from focus_.
  screen->focus_ = Music;
  screen->GetNode()->SetShown(true);
  screen->Refresh();
  return screen;
}

void SettingsUI::Build() {
  engine::Node* node = GetNode();
  sw::Fill(node);
  node->AddBehaviour<engine::ImageWidget>()->colour = sw::ScreenDark;
  engine::TextWidget* title = sw::Text(node, "Title", "SETTINGS", 56.0f, kCentre, {0.0f, kTitleY}, {440.0f, 80.0f});
  title->colour = sw::TitleWhite;
  title->shadow = 4.0f;
  title->shadowColour = sw::ShadowDark;

  // One entry per Row, so a row number is a valid index. Calibrate and Done keep empty entries, as
  // they show no value.
  rows_.assign(RowCount, Shown{});
  // Both arrays follow the enum from Music to Sync. The names also become the prefixes of the
  // button nodes, such as "MusicDown" and "VibrationSwitch".
  const char* names[] = {"Music", "Effects", "Vibration", "ReducedMotion", "Sync"};
  const char* labels[] = {"MUSIC", "EFFECTS", "VIBRATION", "REDUCED MOTION", "SYNC"};
  for (int row = Music; row <= Sync; ++row) {
    Shown& shown = rows_[static_cast<std::size_t>(row)];
    engine::Node* card = Image(node, names[row], "Card", {0.0f, kRowY[row]}, {440.0f, 96.0f}, kCard)->GetNode();
    // A switch leaves its label more room than the steps do (REDUCED MOTION).
    const bool isSwitch = row == Vibration || row == ReducedMotion;
    // On a card 440 wide, a switch's label spans -210 to 100, just where its button (100 to 210)
    // begins. A step row's label starts at the same -210 but is narrower.
    engine::TextWidget* label = sw::Text(card, "Name", labels[row], 30.0f, kCentre,
                                         isSwitch ? glm::vec2(-55.0f, 0.0f) : glm::vec2(-100.0f, 0.0f),
                                         isSwitch ? glm::vec2(310.0f, 60.0f) : glm::vec2(220.0f, 60.0f));
    label->align = engine::TextAlign::Left;
    label->minFontSize = 20.0f;
    label->shadow = 2.0f;
    label->shadowColour = sw::ShadowDark;
    const std::string name = names[row];
    if (isSwitch) {
      engine::Node* button = sw::Button(card, name + "Switch", "", "ButtonSmall", kCentre, {155.0f, 0.0f}, {110.0f, 52.0f},
                                        this, [this, row] { row == Vibration ? FlipVibration() : FlipReducedMotion(); });
      shown.face = engine::Ref<engine::ImageWidget>(button->GetBehaviour<engine::ImageWidget>());
      shown.label = engine::Ref<engine::TextWidget>(button->FindChild("Label")->GetBehaviour<engine::TextWidget>());
      // A switch row leaves `value` and `fill` empty; Refresh tells the kinds of row apart by
      // which references are set.
      continue;
    }
    // Captures `row` by value because the buttons call it long after the loop has ended.
    auto step = [this, row](int steps) {
      if (row == Music) StepMusic(steps);
      else if (row == Effects) StepEffects(steps);
      else StepSync(steps);
    };
    sw::Button(card, name + "Down", "-", "ButtonIcon", kCentre, {30.0f, 8.0f}, {60.0f, 60.0f}, this, [step] { step(-1); });
    sw::Button(card, name + "Up", "+", "ButtonIcon", kCentre, {184.0f, 8.0f}, {60.0f, 60.0f}, this, [step] { step(1); });
    engine::TextWidget* value = sw::Text(card, "Value", "", row == Sync ? 26.0f : 28.0f, kCentre, {107.0f, 8.0f}, {100.0f, 50.0f});
    value->shadow = 2.0f;
    value->shadowColour = sw::ShadowDark;
    shown.value = engine::Ref<engine::TextWidget>(value);
    // The offset can be negative, so it gets no bar. For the volumes, bar and fill share one
    // rectangle from 0 to 214, the outer edges of the two step buttons, and only the fill amount
    // changes.
    if (row != Sync) {
      Image(card, "Bar", "Bar", {107.0f, -34.0f}, {214.0f, 8.0f}, kBarBack);
      shown.fill = engine::Ref<engine::ImageWidget>(Image(card, "Fill", "Bar", {107.0f, -34.0f}, {214.0f, 8.0f}, sw::ButtonYellow));
    }
  }
  sw::Button(node, "Calibrate", "CALIBRATE", "ButtonSongs", kCentre, {0.0f, kRowY[Calibrate]}, {260.0f, 84.0f}, this,
             [this] { OpenCalibration(); });
  sw::Button(node, "SettingsDone", "DONE", "ButtonClose", kCentre, {0.0f, kRowY[Done]}, {240.0f, 84.0f}, this,
             [this] { Close(); });
  marker_ = engine::Ref<engine::Node>(Image(node, "Focus", "IconPlay", {0.0f, 0.0f}, {28.0f, 28.0f}, sw::ButtonYellow)->GetNode());
  Refresh();
}

std::string SettingsUI::ValueText(Row row) const {
  const PlayerSettings::Values v = PlayerSettings::Current();
  switch (row) {
    case Music: return Percent(v.musicPercent);
    case Effects: return Percent(v.effectsPercent);
    case Vibration: return v.vibration ? "ON" : "OFF";
    case ReducedMotion: return v.reducedMotion ? "ON" : "OFF";
    case Sync: return Milliseconds(SongOffset::LoadMs(engine::Runtime::Current().Prefs()));
    default: return "";
  }
}

void SettingsUI::Refresh() {
  // Open adds the behaviour before it calls Build, so an OnEnable in between finds no rows and
  // must do nothing.
  if (rows_.empty()) return;
  const PlayerSettings::Values v = PlayerSettings::Current();
  for (int row = Music; row <= Sync; ++row) {
    const Shown& shown = rows_[static_cast<std::size_t>(row)];
    const std::string text = ValueText(static_cast<Row>(row));
    if (engine::TextWidget* t = shown.value.Get()) t->text = text;
    if (engine::TextWidget* t = shown.label.Get()) t->text = text;
    // Only the two switches have a face and only the two volumes a fill, so each two-way choice
    // here covers its rows.
    if (engine::ImageWidget* face = shown.face.Get())
      face->colour = (row == Vibration ? v.vibration : v.reducedMotion) ? sw::ButtonYellow : kSwitchOff;
    if (engine::ImageWidget* fill = shown.fill.Get())
      fill->SetFillAmount(row == Music ? v.MusicGain() : v.EffectsGain());
  }
  if (engine::Node* marker = marker_.Get())
    if (auto* rect = marker->GetBehaviour<engine::UiRect>()) rect->anchoredPosition = {kMarkerX[focus_], kRowY[focus_]};
}

// Saving comes first because ApplyVolumes is handed no values and Refresh reads the store. IfMade
// avoids creating the music manager just to change a volume.
void SettingsUI::Store(const PlayerSettings::Values& values) {
  PlayerSettings::Save(engine::Runtime::Current().Prefs(), values);
  if (MusicManager* music = MusicManager::IfMade()) music->ApplyVolumes();
  Refresh();
}

// Clamped to 0 to 100: at 95, a step of 10 would give 105 and is stored as 100.
void SettingsUI::StepMusic(int steps) {
  PlayerSettings::Values v = PlayerSettings::Current();
  v.musicPercent = std::clamp(v.musicPercent + steps * PlayerSettings::VolumeStepPercent, 0, 100);
  Store(v);
}

// The sample plays after Store, and also when the clamp left the volume as it was.
void SettingsUI::StepEffects(int steps) {
  PlayerSettings::Values v = PlayerSettings::Current();
  v.effectsPercent = std::clamp(v.effectsPercent + steps * PlayerSettings::VolumeStepPercent, 0, 100);
  Store(v);
  // A pickup's sound at the new volume, so the player hears what they chose.
  MusicManager::ins()->MusicPlay(MusicType::Get, false);
}

void SettingsUI::FlipVibration() {
  PlayerSettings::Values v = PlayerSettings::Current();
  v.vibration = !v.vibration;
  Store(v);
}

void SettingsUI::FlipReducedMotion() {
  PlayerSettings::Values v = PlayerSettings::Current();
  v.reducedMotion = !v.reducedMotion;
  Store(v);
}

// The offset is kept apart from PlayerSettings::Values, so this does not go through Store. From
// 30, one step down saves 25 and the row shows "+25 ms".
void SettingsUI::StepSync(int steps) {
  engine::PrefStore& prefs = engine::Runtime::Current().Prefs();
  SongOffset::SaveMs(prefs, SongOffset::LoadMs(prefs) + steps * SyncStepMs);
  Refresh();
}

void SettingsUI::OpenCalibration() { CalibrationUI::Open(GetNode()); }

// With no screen in from_, this one is hidden and nothing is shown in its place.
void SettingsUI::Close() {
  GetNode()->SetShown(false);
  if (UIBase* from = from_.Get()) from->Show();
}

void SettingsUI::OnEnable() { Refresh(); }  // back from the calibration: its offset shown

// `across` is -1, 0 or 1 from OnFrame. A press (0) on Music or Sync saves the same value again,
// and on Effects it replays the sample.
void SettingsUI::Press(int across) {
  const PlayerSettings::Values v = PlayerSettings::Current();
  switch (focus_) {
    case Music: return StepMusic(across);
    case Effects: return StepEffects(across);
    case Sync: return StepSync(across);
    // Right turns a switch on, left off; a press flips it.
    case Vibration:
      // With vibration on, right (1) compares true with true and does nothing, while left (-1)
      // differs and flips it off.
      if (across == 0 || (across > 0) != v.vibration) FlipVibration();
      return;
    case ReducedMotion:
      if (across == 0 || (across > 0) != v.reducedMotion) FlipReducedMotion();
      return;
    case Calibrate:
      if (across == 0) OpenCalibration();
      return;
    default:
      if (across == 0) Close();
  }
}

void SettingsUI::OnFrame() {
  const InputActions actions = ReadActions(engine::Runtime::Current());
  // Returns at once, so no other input of this frame acts on a closed screen.
  if (actions.back.given || actions.pause.given) return Close();
  if (actions.menu.down != 0) {
    // The focus stops at both ends instead of wrapping: 6 (Done) plus 1 stays 6. This also keeps
    // focus_ a valid index for the row tables.
    focus_ = std::clamp(focus_ + actions.menu.down, 0, RowCount - 1);
    Refresh();
  }
  // Runs after the focus has moved, so it acts on the new row. A sideways step wins over a press
  // in the same frame, except on Calibrate and Done, where the press is still tested.
  if (actions.menu.across != 0 && focus_ != Calibrate && focus_ != Done) Press(actions.menu.across > 0 ? 1 : -1);
  else if (actions.start.given) Press(0);
}
