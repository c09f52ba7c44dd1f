// SettingsUI: the player's settings, reached from the start screen's SETTINGS button: the music
// and the effects volumes (a step of a tenth each, shown as a bar and a percent), vibration on
// or off, reduced motion (a crash without the shake and the flash, gentler camera moves), and
// the sync offset (a step of SyncStepMs, shown in milliseconds) with CALIBRATE, which opens
// the calibration (calibration_ui.h) in its place. Each change is stored at once
// (player_settings.h, song_offset.h) and applied: a volume on the sounds already playing, and
// a sample of the effects at their new volume; the others are read where they act.
//
// By touch or mouse each control is a button. By keys or a pad (the input actions): up and down
// move the focus (a marker beside the focused row), left and right step a volume or the offset
// or flip a switch, Enter, Space or the pad's south button press the focused control, Escape,
// P or the pad's start button go back. DONE and going back show the start screen again (the
// screen it was opened from).
//
// Built in code under the interface canvas (no template), in the calibration's style: a dark
// panel, the title with the start screen's shadow, a row on a card per setting.
#pragma once

#include <string>  // texts
#include <vector>  // the rows

#include "engine/core/object.h"          // widgets by liveness
#include "engine/scene/behaviour.h"      // base
#include "game/data/player_settings.h"   // the values shown

namespace engine {
class ImageWidget;
class Node;
class TextWidget;
}  // namespace engine
class UIBase;

class SettingsUI : public engine::Behaviour {
public:
  // The rows, in the order the focus moves through them.
  enum Row { Music, Effects, Vibration, ReducedMotion, Sync, Calibrate, Done, RowCount };
  static constexpr int SyncStepMs = 5;

  // Adds the button that opens the screen in place of `from` (the start screen) to it.
  static void AddEntry(UIBase& from);
  // Opens the screen (made on first use) in place of `from` (hidden, and shown again on
  // Close; none: nothing is), the focus on the first row.
  static SettingsUI* Open(UIBase* from);

  void StepMusic(int steps);
  void StepEffects(int steps);
  void FlipVibration();
  void FlipReducedMotion();
  void StepSync(int steps);
  void OpenCalibration();
  void Close();

  int Focus() const { return focus_; }
  // The shown text of a row's value ("80%", "ON", "+30 ms"); empty for the buttons.
  std::string ValueText(Row row) const;

protected:
  void OnEnable() override;
  void OnFrame() override;

private:
  void Build();
  void Refresh();  // the shown values and the focus marker from the store
  void Store(const PlayerSettings::Values& values);
  void Press(int across);  // the focused control, stepped left or right (0: pressed)

  struct Shown {
    engine::Ref<engine::TextWidget> value;
    engine::Ref<engine::ImageWidget> fill;    // the volumes' bar
    engine::Ref<engine::ImageWidget> face;    // the switches' button
    engine::Ref<engine::TextWidget> label;    // the switches' ON / OFF
    float y = 0;                              // the row's centre, from the top
  };
  std::vector<Shown> rows_;
  engine::Ref<engine::Node> marker_;
  engine::Ref<UIBase> from_;  // the screen shown again on Close
  int focus_ = 0;
};
