/*
 * Imports a song dropped on the window by running a separate program with --import and following
 * what it prints, so the decoding happens outside the game's own process. Step drives the whole of
 * it: a dropped file opens the difficulty choice, the answer starts the child, and the child's
 * output arrives through a pipe read without blocking. Lines are sorted by ReadImportLine and kept
 * as progress, level, name or refusal, which the bar then shows. The child's exit status, not its
 * words, decides between success and failure, and a child is waited for before child_ is cleared.
 */
#include "game/songimport/desktop/song_drop.h"

#include <algorithm>   // where a long sentence breaks
#include <cerrno>      // EINTR, ECHILD
#include <csignal>     // stopping the child with the game
#include <cstdio>      // seconds in a sentence
#include <cstring>     // strerror
#include <exception>   // a listing that cannot be read
#include <fcntl.h>     // pipe flags, /dev/null
#include <filesystem>  // the file's name for the bar
#include <memory>      // the task handed out
#include <spawn.h>     // the child
#include <sys/wait.h>  // its end
#include <unistd.h>    // pipes
#include <vector>      // arguments

#include <glm/vec2.hpp>  // layout numbers

#include "engine/core/colour.h"        // bar colours
#include "engine/core/log.h"           // lines
#include "engine/input/input.h"        // dropped files
#include "engine/scene/node.h"         // the bar's nodes
#include "engine/scene/scene.h"        // making them
#include "engine/ui/button.h"          // a tap on the bar cancels
#include "engine/ui/canvas.h"          // the bar's canvas
#include "engine/ui/image_widget.h"    // the bar
#include "engine/ui/text_widget.h"     // the stage
#include "engine/ui/ui_rect.h"         // where they sit
#include "game/game_session.h"         // the new level taken in, the contract's call
#include "game/input/input_actions.h"  // back cancels

extern char** environ;

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A sentence too long for one line of the bar is broken at a space near its middle.
std::string TwoLines(const std::string& text) {
  constexpr std::size_t kLine = 46;
  if (text.size() <= kLine) return text;
  // The search runs backwards from this index, so the break falls at or before it. A text of 60
  // characters is searched from index 30, one of 100 from 54; past 92 characters the second term
  // is the larger. A text with no space there stays on one line.
  const std::size_t space = text.rfind(' ', std::max(text.size() / 2, text.size() - kLine));
  if (space == std::string::npos || space == 0) return text;
  return text.substr(0, space) + "\n" + text.substr(space + 1);
}

engine::Node* Child(engine::Scene& scene, engine::Node* parent, const char* name, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
  engine::Node* n = scene.CreateNode(name, parent);
  auto* rect = n->AddBehaviour<engine::UiRect>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = position;
  rect->size = size;
  return n;
}

constexpr engine::Colour kBack(0.08f, 0.08f, 0.12f, 0.85f);
constexpr engine::Colour kGoing(0.30f, 0.72f, 0.52f, 0.95f);
constexpr engine::Colour kRefused(0.78f, 0.26f, 0.24f, 0.95f);

}  // namespace

// Sorts a line by its prefix: "beatskate: " carries a refusal, "import: " carries progress or the
// result. A line that fits neither, or an import line with unknown words, comes back with the kind
// it was constructed with.
ImportLine ReadImportLine(const std::string& line) {
  ImportLine out;
  if (StartsWith(line, "beatskate: ")) {
    out.kind = ImportLine::Kind::Refusal;
    out.text = line.substr(11);
    return out;
  }
  if (!StartsWith(line, "import: ")) return out;
  const std::string said = line.substr(8);
  // Each line is said when its stage is over: the bar then names the stage that runs next.
  struct Stage {
    const char* start;
    float progress;
    const char* next;
  };
  // Matched by prefix in order, so the words after it are free to vary. "import: decoded 3:10"
  // gives progress 0.15 and the text "finding the beats".
  static const Stage stages[] = {
      {"reading ", 0.05f, "decoding"},         {"decoded ", 0.15f, "finding the beats"},
      {"analysed", 0.40f, "laying the level"}, {"level laid", 0.45f, "encoding the song"},
      {"song ", 0.60f, "playing it through"},  {"played through", 0.90f, "installing"},
      {"done", 1.0f, "done"},
  };
  if (StartsWith(said, "installed as level ")) {
    // installed as level N, "NAME", in FOLDER
    const std::size_t open = said.find(", \"");
    const std::size_t close = said.rfind("\", in ");
    try {
      // The number starts after the 19 characters of the prefix, and stoi stops at the comma. It
      // throws when there are no digits or the number is too large; kind is not set yet, so such a
      // line does not count as an installation.
      out.level = std::stoi(said.substr(19));
    } catch (const std::exception&) {
      return out;
    }
    out.kind = ImportLine::Kind::Installed;
    out.progress = 1.0f;
    // An empty name puts close exactly at open + 3 and leaves text empty; Finish then shows the
    // file's name instead.
    if (open != std::string::npos && close != std::string::npos && close > open + 3)
      out.text = said.substr(open + 3, close - open - 3);
    return out;
  }
  for (const Stage& s : stages)
    if (StartsWith(said, s.start)) {
      out.kind = ImportLine::Kind::Stage;
      out.progress = s.progress;
      out.text = s.next;
      return out;
    }
  return out;
}

SongDrop::SongDrop(GameSession& session, std::string program, float stallSeconds)
    : session_(session), program_(std::move(program)), stallSeconds_(stallSeconds), removal_(session.Runtime().Paths()) {}

SongDrop::~SongDrop() {
  // The bar's tap would call this object: the bar goes with it.
  if (engine::Node* bar = bar_.Get()) bar->GetScene().Destroy(bar);
  // The wait after the signal collects the child so that no zombie is left; it blocks until the
  // child has ended.
  if (child_ > 0) {
    ::kill(child_, SIGTERM);
    ::waitpid(child_, nullptr, 0);
  }
  if (output_ >= 0) ::close(output_);
}

bool SongDrop::BarShown() const {
  const engine::Node* bar = bar_.Get();
  return bar && bar->ShownSelf();
}

void SongDrop::Step(engine::Runtime& runtime, float dt) {
  removal_.Offer();
  for (const std::string& file : runtime.GetInput().DroppedFiles()) {
    if (Busy()) {
      engine::Log::Info("import: still importing " + file_ + "; " + file + " is passed over");
      continue;
    }
    if (Choosing()) {
      engine::Log::Info("import: still choosing how to import " + asked_ + "; " + file + " is passed over");
      continue;
    }
    engine::Log::Info("import: " + file + " dropped on the window");
    asked_ = file;
    choice_.Ask(runtime, std::filesystem::path(file).filename().string());
  }
  // Output is read before the silence is measured, so lines that arrived since the last step count
  // as progress and cannot lead to a stall.
  if (Busy()) {
    Read();
    const double quiet = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastLine_).count();
    if (ReadActions(runtime).back.given || cancelAsked_) {
      Stop("The import of " + file_ + " was cancelled.");
    } else if (quiet > stallSeconds_) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g s", double(stallSeconds_));
      Stop("The import of " + file_ + " was ended: it showed no progress for " + seconds + ".");
    }
  }
  // Cleared whether it was used or not, so a tap during one import cannot cancel the next.
  cancelAsked_ = false;
  // Asked again because Stop may just have ended and collected the child.
  if (Busy()) {
    int status = 0;
    // WNOHANG makes this return 0 at once while the child still runs, so the frame is not held up.
    const pid_t done = ::waitpid(child_, &status, WNOHANG);
    if (done == child_ || (done < 0 && errno == ECHILD)) {
      child_ = -1;
      // The child may have written its last lines after the read above. They are still in the pipe
      // and must be taken before it is closed, since Finish needs the refusal and the name, and
      // the session needs the level number.
      Read();
      if (output_ >= 0) {
        ::close(output_);
        output_ = -1;
      }
      Finish(status);
      if (!failed_) {
        try {
          session_.TakeInImportedLevel(level_);
        } catch (const std::exception& e) {
          // Replaces the success sentence Finish has just set and turns the bar to its refused
          // state.
          Refuse(runtime, std::string("The level was installed, but the game could not take it in: ") + e.what());
        }
      }
    }
  } else if (hideIn_ > 0 && (hideIn_ -= dt) <= 0) {
    ShowBar(runtime, false);
  }
  // Taken after the child is polled, so an import started here is first looked at in the next
  // step. An answer without a difficulty means the choice was cancelled.
  if (const DropDifficultyChoice::Answer answer = choice_.Take(runtime); answer.given) {
    if (answer.difficulty) Start(runtime, asked_, *answer.difficulty);
    else engine::Log::Info("import: " + asked_ + " is not imported (cancelled)");
  }
  if (auto* fill = fill_.Get()) {
    // A failure fills the whole bar, however far the import had come.
    fill->SetFillAmount(failed_ ? 1.0f : progress_);
    fill->colour = failed_ ? kRefused : kGoing;
  }
  if (auto* text = text_.Get()) text->text = TwoLines(status_);
}

void SongDrop::Start(engine::Runtime& runtime, const std::string& file, songimport::SongDifficulty difficulty) {
  file_ = std::filesystem::path(file).filename().string();
  pending_.clear();
  refusal_.clear();
  name_.clear();
  level_ = 0;
  progress_ = 0;
  failed_ = false;
  int pipe[2];
  // O_CLOEXEC keeps the pipe's original ends out of the child; the copies made by dup2 below lose
  // that flag and stay open as its output.
  if (::pipe2(pipe, O_CLOEXEC) != 0) return Refuse(runtime, std::string("The import could not be started: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  // Errors share the pipe with normal output, so refusals are read whichever of the two they are
  // written to.
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
  const std::string data = runtime.Paths().persistentData.string();
  // The arguments go to the program as a list with no shell between, so spaces and quotes in the
  // file's name need no escaping. argv points into these strings, so args must not change or go
  // away before the spawn.
  std::vector<std::string> args = {program_, "--import", file, "--data-dir", data, "--difficulty",
                                   songimport::DifficultyWord(difficulty)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's write end is closed next; while it stayed open, reading would never report the
  // end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  // posix_spawn returns the error number itself, so rc is what strerror is given, not errno.
  if (rc != 0) {
    ::close(pipe[0]);
    return Refuse(runtime, "The import could not be started (" + program_ + ": " + std::strerror(rc) + ").");
  }
  ::fcntl(pipe[0], F_SETFL, ::fcntl(pipe[0], F_GETFL) | O_NONBLOCK);
  child_ = pid;
  output_ = pipe[0];
  // The stall clock starts with the child; a time left from an earlier import could end this one
  // at once.
  lastLine_ = std::chrono::steady_clock::now();
  status_ = "Importing " + file_;
  // Stops a countdown left by the previous result, which would otherwise hide the bar during this
  // import.
  hideIn_ = 0;
  ShowBar(runtime, true);
}

// Empties the pipe without waiting and hands on whole lines. A piece without a line break stays in
// pending_: "import: ana" waits until "lysed" and its line break arrive.
void SongDrop::Read() {
  if (output_ < 0) return;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(output_, buf, sizeof buf);
    if (n > 0) {
      lastLine_ = std::chrono::steady_clock::now();
      pending_.append(buf, static_cast<std::size_t>(n));
      for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        Take(pending_.substr(0, end));
        pending_.erase(0, end + 1);
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 && !pending_.empty()) {  // the child ended without a last line break
      Take(pending_);
      pending_.clear();
    }
    return;  // nothing more for now (EAGAIN), or the child closed its end
  }
}

void SongDrop::Take(const std::string& line) {
  if (line.empty()) return;
  engine::Log::Info(line);
  const ImportLine said = ReadImportLine(line);
  switch (said.kind) {
    case ImportLine::Kind::Stage:
      progress_ = said.progress;
      status_ = "Importing " + file_ + ": " + said.text;
      break;
    case ImportLine::Kind::Installed:
      progress_ = 1;
      level_ = said.level;
      name_ = said.text;
      break;
    case ImportLine::Kind::Refusal:
      // The first refusal is kept, and later ones reach only the log.
      if (refusal_.empty()) refusal_ = said.text;
      break;
    case ImportLine::Kind::Other: break;
  }
}

// Success needs a normal exit with code 0; a child ended by a signal counts as failed even if it
// had reported an installation.
void SongDrop::Finish(int status) {
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (ok) {
    progress_ = 1;
    status_ = "Imported \"" + (name_.empty() ? file_ : name_) + "\": pick it in the song list";
    engine::Log::Info("import: " + status_);
    hideIn_ = kShowDone;
    return;
  }
  failed_ = true;
  status_ = refusal_.empty() ? "The import of " + file_ + " failed." : refusal_;
  engine::Log::Error("import: " + status_);
  hideIn_ = kShowRefusal;
}

// Ends a running import early from Step. It collects the child itself, so Step does not poll for
// it and Finish is not called.
void SongDrop::Stop(const std::string& sentence) {
  // Killed outright: the import holds nothing that a kill leaves broken.
  ::kill(child_, SIGKILL);
  ::waitpid(child_, nullptr, 0);
  child_ = -1;
  if (output_ >= 0) {
    ::close(output_);
    output_ = -1;
  }
  failed_ = true;
  status_ = sentence;
  engine::Log::Error("import: " + sentence);
  hideIn_ = kShowRefusal;
}

// For failures with no child running. The bar may not exist yet or may be hidden, so it is shown
// here.
void SongDrop::Refuse(engine::Runtime& runtime, const std::string& sentence) {
  failed_ = true;
  status_ = sentence;
  engine::Log::Error("import: " + sentence);
  hideIn_ = kShowRefusal;
  ShowBar(runtime, true);
}

// The bar is built the first time it is shown and afterwards only shown or hidden; hiding it
// before that does nothing.
void SongDrop::ShowBar(engine::Runtime& runtime, bool shown) {
  if (!bar_) {
    if (!shown) return;
    engine::Scene& scene = runtime.GetScene();
    engine::Node* bar = scene.CreateNode("ImportBar");
    scene.KeepAcrossLoads(bar);
    bar->AddBehaviour<engine::Canvas>();
    engine::Node* back = Child(scene, bar, "Back", {0.5f, 0}, {0.5f, 0}, {0, 48}, {500, 64});
    back->AddBehaviour<engine::ImageWidget>()->colour = kBack;
    // The tap only sets a flag; Step does the stopping, in its own order with reading and waiting.
    back->AddBehaviour<engine::Button>()->AddClickListener(back, [this] {
      if (Busy()) cancelAsked_ = true;
    });
    engine::Node* fill = Child(scene, back, "Fill", {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    fill_ = engine::Ref<engine::ImageWidget>(fill->AddBehaviour<engine::ImageWidget>());
    engine::Node* text = Child(scene, back, "Stage", {0, 0}, {1, 1}, {0, 0}, {-16, 0});
    auto* widget = text->AddBehaviour<engine::TextWidget>();
    widget->fontSize = 20;
    text_ = engine::Ref<engine::TextWidget>(widget);
    bar_ = engine::Ref<engine::Node>(bar);
  }
  bar_->SetShown(shown);
}

std::unique_ptr<engine::FrameSystem> GameSession::SongDropTask(const std::string& program) {
  return std::make_unique<SongDrop>(*this, program);
}
