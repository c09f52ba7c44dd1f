/*
 * Parses a shot list and plays it against a running game. ParseShotList checks the whole text up
 * front, so a malformed line is reported before a run begins. During the run the caller wraps each
 * frame in BeforeFrame and AfterFrame: AfterFrame works through the lines in order and writes
 * pictures or notes a press, and BeforeFrame turns a noted press into pointer input over the
 * following frames. The index of the next line and the first failure message decide when the list
 * is over and what Failure reports.
 */
#include "app/shot_list.h"

#include <cstdio>   // a line per picture
#include <optional> // a button found or not
#include <sstream>  // reading the lines

#include "engine/app/runtime.h"            // the pointer
#include "engine/core/errors.h"            // bad lines
#include "engine/core/number_parse.h"      // moments
#include "engine/render/picture_png.h"     // writing the pictures
#include "engine/render/renderer.h"        // reading the frame back
#include "game/game_session.h"             // the runner, the track time, where a button is

namespace {

std::string LineText(const ShotLine& line) {
  static const char* const kMoments[] = {"frame", "run", "ended", "+"};
  std::ostringstream out;
  out << "shot list line " << line.number << " (" << kMoments[static_cast<int>(line.moment)]
      << (line.moment == ShotLine::Moment::After ? "" : " ") << line.at << ' '
      << (line.action == ShotLine::Action::Shoot ? "shoot " : "press ") << line.what << ')';
  return out.str();
}

}  // namespace

std::vector<ShotLine> ParseShotList(const std::string& text) {
  std::vector<ShotLine> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so messages carry the line's number in
    // the file.
    ++number;
    // A comment starts with a word's "#": "Card#3" is a button's name and place.
    for (std::size_t at = raw.find('#'); at != std::string::npos; at = raw.find('#', at + 1))
      if (at == 0 || raw[at - 1] == ' ' || raw[at - 1] == '\t') {
        raw.erase(at);
        break;
      }
    std::istringstream words(raw);
    std::string moment;
    if (!(words >> moment)) continue;
    const std::string where = "shot list line " + std::to_string(number) + ": ";
    ShotLine line;
    line.number = number;
    std::string value;
    if (moment[0] == '+') {
      line.moment = ShotLine::Moment::After;
      value = moment.substr(1);
    } else {
      if (moment == "frame") line.moment = ShotLine::Moment::Frame;
      else if (moment == "run") line.moment = ShotLine::Moment::Run;
      else if (moment == "ended") line.moment = ShotLine::Moment::Ended;
      else throw engine::FormatError(where + "expected frame N, run S, ended N or +N, got \"" + moment + "\"");
      words >> value;
    }
    // Stays -1 when the parse throws, so the one range check below reports unreadable and
    // out-of-range numbers alike; its negated form refuses NaN as well.
    double at = -1;
    try {
      at = engine::ParseDouble(value);
    } catch (const engine::Error&) {
    }
    if (!(at >= 0 && at < 1e9)) throw engine::FormatError(where + "\"" + moment + "\" needs a number of 0 or more");
    line.at = at;
    std::string action;
    words >> action >> line.what;
    if (action == "shoot") line.action = ShotLine::Action::Shoot;
    else if (action == "press") line.action = ShotLine::Action::Press;
    else throw engine::FormatError(where + "expected shoot FILE or press NAME after the moment");
    std::string extra;
    if (line.what.empty() || words >> extra)
      throw engine::FormatError(where + action + " takes one " + (action == "shoot" ? "file" : "name") + " (no spaces)");
    lines.push_back(std::move(line));
  }
  return lines;
}

// Takes two frames for a tap: stage 1 puts the pointer down and moves to 2, stage 2 lifts it at
// the same place and returns to 0.
void ShotList::BeforeFrame(engine::Runtime& runtime) {
  if (pressStage_ == 0) return;
  runtime.GetInput().SetPointer(pressStage_ == 1, pressAt_);
  pressStage_ = pressStage_ == 1 ? 2 : 0;
}

// Tests with "at least", not "exactly", so a line reached late is due at once: "frame 10" placed
// after "frame 50" comes due in frame 50. A first line of "+N" counts from 0, because lastDue_
// starts there.
bool ShotList::Due(const ShotLine& line, int64_t frame, const std::string& runner, double trackSeconds) const {
  switch (line.moment) {
    case ShotLine::Moment::Frame: return static_cast<double>(frame) >= line.at;
    case ShotLine::Moment::Run: return !runner.empty() && runner != "Stay" && trackSeconds >= line.at;
    case ShotLine::Moment::Ended: return endedFrame_ > 0 && static_cast<double>(frame - endedFrame_) >= line.at;
    case ShotLine::Moment::After: return static_cast<double>(frame - lastDue_) >= line.at;
  }
  return false;
}

bool ShotList::AfterFrame(const GameSession& session, engine::Renderer& renderer, int64_t frame) {
  // A failure is final: later calls do no more lines and keep telling the caller to stop.
  if (!failure_.empty()) return true;
  const StateReport state = session.State(frame);
  // Set once, at the first win or fail, and before the lines are tested, so "ended 0" is due in
  // this very frame.
  if (endedFrame_ == 0 && (state.runner == "Fail" || state.runner == "Win")) endedFrame_ = frame;
  // A loop, since several lines can fall on one frame: "+0" is due together with the line before
  // it.
  while (next_ < lines_.size() && Due(lines_[next_], frame, state.runner, state.runSeconds)) {
    const ShotLine& line = lines_[next_];
    // The frame it really came due, not the moment asked for: a line done in frame 100 makes a
    // following "+30" due in frame 130.
    lastDue_ = frame;
    if (line.action == ShotLine::Action::Press) {
      const std::optional<glm::vec2> centre = session.ButtonCentre(line.what);
      if (!centre) {
        // Returning before next_ moves on leaves this line undone, so Succeeded stays false.
        failure_ = LineText(line) + ": no button \"" + line.what + "\" on screen at frame " + std::to_string(frame);
        return true;
      }
      pressAt_ = *centre;
      pressStage_ = 1;
    } else if (engine::WritePng(renderer.ReadPixels(), line.what)) {
      std::printf("shot %s: frame %lld, track %.3f s, runner %s, screen %s\n", line.what.c_str(),
                  static_cast<long long>(frame), state.runSeconds, state.runner.empty() ? "-" : state.runner.c_str(),
                  state.screen.empty() ? "-" : state.screen.c_str());
    } else {
      failure_ = LineText(line) + ": the picture could not be written";
      return true;
    }
    ++next_;
  }
  return next_ == lines_.size();
}

std::string ShotList::Failure() const {
  // Comes first because a failed line is also still the next one, and would otherwise be reported
  // as never having come due.
  if (!failure_.empty()) return failure_;
  if (next_ < lines_.size()) return LineText(lines_[next_]) + ": its moment never came";
  return "";
}
