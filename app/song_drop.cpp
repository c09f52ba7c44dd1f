/*
 * Runs one import at a time as a child process and shows its output as a progress bar. Step drives
 * it all on the game's frames: a dropped file goes to Start, which spawns the child with its
 * output on a pipe; Read then drains the pipe without waiting and hands whole lines to Line, which
 * sets the progress and status. Once the child has ended, Finish reloads the level listing or
 * shows the refusal, and a countdown hides the bar. A positive child_ means an import is running.
 */
#include "app/song_drop.h"

#include <cerrno>     // EINTR
#include <cstring>    // strerror
#include <fcntl.h>    // non-blocking pipe
#include <signal.h>   // ending the child with the game
#include <spawn.h>    // the child
#include <sys/wait.h> // its end
#include <unistd.h>   // pipes

#include <vector>  // arguments

#include "engine/core/log.h"              // lines
#include "engine/input/input.h"           // dropped files
#include "engine/scene/node.h"            // the bar's nodes
#include "engine/scene/scene.h"           // making them
#include "engine/ui/canvas.h"             // the bar's canvas
#include "engine/ui/image_widget.h"       // the bar
#include "engine/ui/text_widget.h"        // the stage
#include "engine/ui/ui_rect.h"            // where they sit
#include "game/data/game_data_manager.h"  // the level table
#include "game/data/level_data.h"         // its rows
#include "game/ui/game_music_ui.h"        // the song list
#include "game/ui/music_card.h"           // its cards
#include "game/ui/ui_manager.h"           // the screens

extern char** environ;

namespace {

// How far the import is after each stage line (the trial run is the long stage).
float StageFraction(const std::string& line) {
  struct Stage {
    const char* start;
    float fraction;
  };
  static const Stage stages[] = {{"reading", 0.05f},    {"decoded", 0.15f},  {"analysed", 0.45f},
                                 {"level laid", 0.5f},  {"song", 0.6f},      {"played through", 0.9f},
                                 {"installed", 1.0f},   {"done", 1.0f}};
  for (const Stage& s : stages)
    if (line.rfind(s.start, 0) == 0) return s.fraction;
  return -1;
}

engine::Node* Child(engine::Scene& scene, engine::Node* parent, const char* name, glm::vec2 anchorMin,
                    glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
  engine::Node* n = scene.CreateNode(name, parent);
  auto* rect = n->AddBehaviour<engine::UiRect>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->anchoredPosition = position;
  rect->size = size;
  return n;
}

}  // namespace

SongDrop::SongDrop(std::string program) : program_(std::move(program)) {}

// An import still running ends with the game. The wait after the signal reaps the child and blocks
// until it is gone.
SongDrop::~SongDrop() {
  if (child_ > 0) {
    ::kill(child_, SIGTERM);
    ::waitpid(child_, nullptr, 0);
  }
  if (output_ >= 0) ::close(output_);
}

void SongDrop::Step(engine::Runtime& runtime, float dt) {
  // Busy is asked again for each file: of two dropped together the first starts and the second is
  // passed over, unless the first could not be started.
  for (const std::string& file : runtime.GetInput().DroppedFiles()) {
    if (Busy()) {
      engine::Log::Info("import: still importing; " + file + " is passed over");
      continue;
    }
    Start(runtime, file);
  }
  if (Busy()) {
    // Drained every frame, since a full pipe would block the child in its writes.
    Read();
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) == child_) {
      // Once reaped, the id may be given to another process; clearing it keeps the destructor from
      // signalling that one.
      child_ = -1;
      // The child may have written its last lines between the first Read and its exit. Finish
      // needs the refusal among them.
      Read();
      Finish(runtime, status);
    }
  } else if (hideIn_ > 0 && (hideIn_ -= dt) <= 0) {
    ShowBar(runtime, false);
  }
  if (fill_) fill_->SetFillAmount(progress_);
  if (text_) text_->text = status_;
}

void SongDrop::Start(engine::Runtime& runtime, const std::string& file) {
  int pipe[2];
  if (::pipe(pipe) != 0) {
    engine::Log::Error(std::string("import: no pipe to the import: ") + std::strerror(errno));
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Stages come on stdout and refusals on stderr; one pipe takes both.
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  const std::string data = runtime.Paths().persistentData.string();
  std::vector<std::string> args = {program_, "--import", file, "--data-dir", data};
  std::vector<char*> argv;
  // The pointers are taken only once args is complete, because a growing vector would move its
  // strings. args must outlive the spawn call.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // The program's path is used as given, without a search of PATH. The error comes back as the
  // result, not in errno.
  const int rc = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
  // The parent's write end must be closed too: while it is open, Read never sees the end of the
  // output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (rc != 0) {
    ::close(pipe[0]);
    engine::Log::Error("import: " + program_ + " could not be started: " + std::strerror(rc));
    return;
  }
  ::fcntl(pipe[0], F_SETFL, ::fcntl(pipe[0], F_GETFL) | O_NONBLOCK);
  child_ = pid;
  output_ = pipe[0];
  pending_.clear();
  refusal_.clear();
  progress_ = 0;
  status_ = "Importing " + std::filesystem::path(file).filename().string();
  engine::Log::Info("import: " + file);
  ShowBar(runtime, true);
}

// Takes what has arrived and returns; the pipe is non-blocking, so an empty one ends the loop with
// an error instead of a wait.
void SongDrop::Read() {
  if (output_ < 0) return;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(output_, buf, sizeof buf);
    if (n > 0) {
      pending_.append(buf, std::size_t(n));
      // A chunk can end inside a line. From "import: decoded\nimp" one line is handed on and "imp"
      // waits in pending_ for the rest.
      for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        Line(pending_.substr(0, end));
        pending_.erase(0, end + 1);
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {  // the child closed its end
      ::close(output_);
      output_ = -1;
    }
    return;
  }
}

void SongDrop::Line(const std::string& line) {
  engine::Log::Info(line);
  if (line.rfind("import: ", 0) == 0) {
    const std::string stage = line.substr(8);
    const float f = StageFraction(stage);
    if (f >= 0) progress_ = f;
    // The status is the stage up to its first colon: "import: done: ..." shows "done" and sets the
    // progress to 1.
    status_ = stage.substr(0, stage.find(':'));
  } else if (line.rfind("beatskate: ", 0) == 0 && refusal_.empty()) {
    // Only the first such sentence is kept, until Start clears it for the next import.
    refusal_ = line.substr(11);
  }
}

void SongDrop::Finish(engine::Runtime& runtime, int status) {
  // A child ended by a signal counts as failed, whatever it had printed.
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (ok) {
    ReloadLevelListing(runtime);
    progress_ = 1;
    status_ = "Imported: pick it in the song list";
  } else {
    status_ = refusal_.empty() ? "The import failed" : refusal_;
    engine::Log::Error("import: " + status_);
  }
  // Step counts this down only while no import runs, and a new import's Finish sets it afresh.
  hideIn_ = ok ? 3.0f : 6.0f;
}

void SongDrop::ShowBar(engine::Runtime& runtime, bool shown) {
  // Built on first use, then only shown or hidden. Until then fill_ and text_ are null, which Step
  // checks.
  if (!bar_) {
    engine::Scene& scene = runtime.GetScene();
    bar_ = scene.CreateNode("ImportProgress");
    // The bar must outlive scene loads, as bar_, fill_ and text_ are kept as plain pointers.
    scene.KeepAcrossLoads(bar_);
    bar_->AddBehaviour<engine::Canvas>();
    engine::Node* back = Child(scene, bar_, "Back", {0, 0}, {1, 0}, {0, 40}, {-40, 56});
    back->AddBehaviour<engine::ImageWidget>()->colour = engine::Colour(glm::vec4(0.1f, 0.1f, 0.15f, 0.8f));
    engine::Node* fill = Child(scene, back, "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    fill_ = fill->AddBehaviour<engine::ImageWidget>();
    fill_->colour = engine::Colour(glm::vec4(0.35f, 0.75f, 0.55f, 0.9f));
    engine::Node* text = Child(scene, back, "Stage", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    text_ = text->AddBehaviour<engine::TextWidget>();
    text_->fontSize = 22;
  }
  bar_->SetShown(shown);
}

void ReloadLevelListing(engine::Runtime& runtime) {
  LevelData* levels = GameDataManager::ins()->Get<LevelData>();
  // Emptied first, so the rows already held are not listed beside the ones read again.
  levels->levelList.clear();
  levels->ReadJsonByCSV();
  GameMusicUI* list = UIManager::ins()->GetUI<GameMusicUI>();
  // Without the song list on hand only the table is renewed.
  if (!list || !list->content) return;
  // Old cards go before LoadList runs, except the one the list itself holds in musicCard.
  for (MusicCard* card : list->content->GetBehavioursInChildren<MusicCard>())
    if (card != list->musicCard) runtime.GetScene().Destroy(card->GetNode());
  list->LoadList();
}
