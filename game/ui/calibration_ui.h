// CalibrationUI: the small screen that measures the player's offset between the song as the
// mixer reports it and as the player hears it. The settings screen's CALIBRATE opens it; it
// plays a click track made in code (ClickCount clicks, ClickSpacing apart, the first at
// FirstClick), takes every confirm action (a press anywhere on the screen) as a tap (timed by
// the press's own event time where the platform gives it, the browser; else by the frame that
// sees it, the desktop, whose window library reports input once a frame), and when the track is over
// measures the offset from the taps (offset_calibration.h), stores it (song_offset.h) and
// shows it. "Again" (shown once a track is over) plays it once more; "Done" stops and goes
// back to the screen it was opened from.
//
// Built in code under the interface canvas (no template): a dark panel, the title, a disc that
// lights on each click of the track, a line of text (the offset in words), the count of taps
// and the buttons in the game's style (Done centred while it is alone), drawn with the
// canvas's default font.
#pragma once

#include <memory>  // the click track
#include <string>  // the shown text
#include <vector>  // taps

#include "engine/core/object.h"              // widgets by liveness
#include "engine/scene/behaviour.h"          // base
#include "game/audio/offset_calibration.h"   // the maths

namespace engine {
class AudioClip;
class AudioSource;
class ImageWidget;
class Node;
class TextWidget;
}  // namespace engine

class CalibrationUI : public engine::Behaviour {
public:
  static constexpr int ClickCount = 12;
  static constexpr double FirstClick = 1.0;
  static constexpr double ClickSpacing = 0.5;

  // Opens the screen (made on first use) in place of `from` (hidden until Done; none: nothing
  // is hidden or shown again) and starts the track.
  static CalibrationUI* Open(engine::Node* from);
  // When the clicks sound in the track, in seconds from its start.
  static std::vector<double> ClickTimes();
  // How lit the beat's disc is at a time of the track: 1 on a click, fading to 0 by the next;
  // 0 before the first and after the last click's spacing.
  static float PulseAt(double trackTime);
  // The click track: short ticks at ClickTimes, silence between.
  static std::shared_ptr<engine::AudioClip> ClickTrack();

  void Again();
  void Done();
  bool Listening() const { return listening_; }
  const std::string& Message() const { return message_; }
  const OffsetCalibration::Result& LastResult() const { return result_; }

protected:
  void OnFrame() override;

private:
  void Build();
  void Say(const std::string& text);
  void ShowAgain(bool shown);
  void ShowCount();
  void ShowPulse(double trackTime);  // < 0: no click under way

  engine::AudioSource* audio_ = nullptr;  // on this node
  std::shared_ptr<engine::AudioClip> track_;
  engine::Ref<engine::TextWidget> text_;
  engine::Ref<engine::Node> again_;
  engine::Ref<engine::Node> done_;
  engine::Ref<engine::Node> from_;  // the screen shown again on Done
  engine::Ref<engine::TextWidget> count_;
  engine::Ref<engine::ImageWidget> pulse_;
  std::vector<double> taps_;
  OffsetCalibration::Result result_;
  std::string message_;
  bool listening_ = false;
};
