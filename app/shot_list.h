// Shot list (--shots FILE): the pictures a windowed run writes at moments of the game, and the
// buttons it taps on the way there, for the gallery of the game's moments (scripts/shots). One
// line each, taken in order: a line waits until the line before it came due.
//   <moment> shoot FILE.png   write the frame drawn at that moment
//   <moment> press NAME       tap the shown button named NAME (GameSession::ButtonCentre): the
//                             finger goes down before the next frame and up before the one after
// Moments:
//   frame N   the program's frame N (from 1)
//   run S     the first frame in which the run's track time has reached S seconds
//   ended N   N frames after the frame in which the runner won or met an obstacle (0: that frame)
//   +N        N frames after the line before came due
// "#" starts a comment; blank lines are passed over.
// Does: parse the list (a bad line raises FormatError naming it; the program's options read
// the file), watch each frame, write the pictures, print a line for each, say which line
// failed or never came.
// Does not: steer a run (--autoplay or --script do), or set the frame time (the caller keeps
// it fixed, so the same list gives the same pictures).
#pragma once

#include <glm/vec2.hpp>  // where a press goes

#include <cstdint>  // frames
#include <string>   // files, names
#include <vector>   // the lines

namespace engine {
class Renderer;
class Runtime;
}  // namespace engine
class GameSession;

struct ShotLine {
  enum class Moment { Frame, Run, Ended, After };
  enum class Action { Shoot, Press };
  int number = 0;  // in the file, for messages
  Moment moment = Moment::Frame;
  double at = 0;   // the frame, the seconds or the frames after
  Action action = Action::Shoot;
  std::string what;  // the picture's file or the button's name
};

std::vector<ShotLine> ParseShotList(const std::string& text);

// A run with a shot list and no frame limit of its own stops at this frame: 10 minutes at 60
// frames a second, longer than a shipped level and a minute more.
inline constexpr int64_t kShotListFrameLimit = 36000;

class ShotList {
public:
  explicit ShotList(std::vector<ShotLine> lines) : lines_(std::move(lines)) {}

  // Before each frame: the finger of a press.
  void BeforeFrame(engine::Runtime& runtime);
  // After frame `frame` ran and drew, before it is shown: does the lines that came due. True
  // once there is nothing more to do (every line done, or a press that found no button).
  bool AfterFrame(const GameSession& session, engine::Renderer& renderer, int64_t frame);
  // Every line done and every picture written.
  bool Succeeded() const { return next_ == lines_.size() && failure_.empty(); }
  // Why not: the line that failed or never came.
  std::string Failure() const;

private:
  bool Due(const ShotLine& line, int64_t frame, const std::string& runner, double trackSeconds) const;

  std::vector<ShotLine> lines_;
  std::size_t next_ = 0;
  int64_t lastDue_ = 0;    // the frame the line before came due
  int64_t endedFrame_ = 0; // the frame the runner first won or failed; 0: not yet
  int pressStage_ = 0;     // 1: the finger goes down before the next frame, 2: it comes up
  glm::vec2 pressAt_{0.0f};
  std::string failure_;
};
