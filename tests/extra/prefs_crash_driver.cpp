// Driver of the prefs kill test: starts prefs_crash_writer, kills it with SIGKILL after a short
// random delay, restarts it, and after every kill checks that the file loads cleanly as
// exactly one complete value set whose generation never goes back.
// Every other kill waits, after its delay, for the writer to open a file in the folder and
// strikes a few microseconds later: a save spends most of its time encoding, so purely random
// moments would rarely land while bytes are being written.
// Usage: prefs_crash_driver PATH_OF_WRITER. Exit code 0 when every check held.
#include <algorithm>   // clamp of the kill delay
#include <cerrno>      // EINTR while waiting
#include <chrono>      // delays
#include <csignal>     // SIGKILL
#include <cstdio>      // report lines
#include <cstring>     // strerror
#include <filesystem>  // work folder
#include <random>      // kill moments
#include <string>      // paths and messages
#include <thread>      // sleep_for
#include <vector>      // logged lines

#include <poll.h>         // waiting for folder events with a time limit
#include <spawn.h>        // posix_spawn
#include <sys/inotify.h>  // seeing the writer open files
#include <sys/wait.h>     // waitpid
#include <unistd.h>       // getpid, read, close

#include "engine/core/log.h"          // LogCapture to see load complaints
#include "engine/prefs/pref_store.h"  // loading the file as the game would
#include "prefs_crash_sets.h"         // the value sets

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 30;

void Report(const std::string& text) { std::fprintf(stderr, "prefs_crash: %s\n", text.c_str()); }

pid_t StartWriter(std::string writer, const fs::path& file) {
  std::string file_text = file.string();
  char* argv[] = {writer.data(), file_text.data(), nullptr};
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, writer.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Report("cannot start " + writer + ": " + std::strerror(rc));
    return -1;
  }
  return pid;
}

int Reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Kills the writer. False when it had already stopped on its own (it only stops on failure).
bool Kill(pid_t pid) {
  ::kill(pid, SIGKILL);
  const int status = Reap(pid);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
  Report("the writer stopped on its own, status " + std::to_string(status));
  return false;
}

// The first round waits for a first complete save so that every later check has a file.
// Returns how long that took (start, fill, save) in milliseconds, or -1 on failure.
int WaitForFirstSave(pid_t pid, const fs::path& file) {
  for (int waited_ms = 0; waited_ms < 30000; ++waited_ms) {
    if (fs::exists(file)) return waited_ms;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      Report("the writer stopped before its first save, status " + std::to_string(status));
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Report("no first save within 30 s");
  ::kill(pid, SIGKILL);
  Reap(pid);
  return -1;
}

// Reports files being opened in one folder (the folder itself excluded).
class FolderWatch {
public:
  explicit FolderWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
  }
  ~FolderWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Forgets what happened so far.
  void Drain() { ReadNamedEvent(); }

  // Waits up to `limit_ms` for the next open of a file; false when none came.
  bool WaitForOpen(int limit_ms) {
    if (fd_ < 0) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (std::chrono::steady_clock::now() < until) {
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, 1) > 0 && ReadNamedEvent()) return true;
    }
    return false;
  }

private:
  // Reads every pending event; true when one of them named a file.
  bool ReadNamedEvent() {
    bool named = false;
    alignas(inotify_event) char buffer[4096];
    ssize_t n = 0;
    while (fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0) named = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return named;
  }

  int fd_;
};

int CountNamesWith(const fs::path& folder, const std::string& part) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(part) != std::string::npos) ++count;
  return count;
}

// Loads the file as the game would and checks it. `last` is the generation seen before.
bool CheckFile(const fs::path& file, int round, long long& last) {
  const std::string where = "after kill " + std::to_string(round + 1) + ": ";
  if (!fs::exists(file)) {
    Report(where + "the file is gone");
    return false;
  }
  engine::LogCapture log;
  const engine::PrefStore store(file);  // also clears the killed writer's temporary
  const std::vector<std::string> lines = log.Texts();
  if (!lines.empty()) {
    Report(where + "loading logged: " + lines.front());
    return false;
  }
  long long generation = -1;
  const std::string problem = prefs_crash::CheckCompleteSet(store, generation);
  if (!problem.empty()) {
    Report(where + "not one complete set: " + problem);
    return false;
  }
  if (generation < last) {
    Report(where + "generation went back from " + std::to_string(last) + " to " +
           std::to_string(generation));
    return false;
  }
  last = generation;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prefs_crash_driver PATH_OF_WRITER\n");
    return 2;
  }
  const fs::path dir = fs::temp_directory_path() / ("prefs_crash-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.json";

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay_ms;
  std::uniform_int_distribution<int> strike_us(0, 300);
  FolderWatch watch(dir);
  bool ok = true;
  long long last = -1;
  int inside_a_write = 0;
  for (int round = 0; ok && round < kKills; ++round) {
    watch.Drain();
    const pid_t pid = StartWriter(argv[1], file);
    if (pid < 0) {
      ok = false;
      break;
    }
    if (round == 0) {
      // Delays span a few save cycles, whatever this build's speed: the writer restarts by
      // loading the file, then fills and saves again and again.
      const int first_save_ms = WaitForFirstSave(pid, file);
      if (first_save_ms < 0) {
        ok = false;
        break;
      }
      delay_ms = std::uniform_int_distribution<int>(0, std::clamp(4 * first_save_ms, 20, 200));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
    if (round % 2 == 1) {
      watch.Drain();
      if (watch.WaitForOpen(1000))
        std::this_thread::sleep_for(std::chrono::microseconds(strike_us(random)));
    }
    if (!Kill(pid)) {
      ok = false;
      break;
    }
    if (CountNamesWith(dir, ".tmp-") > 0) ++inside_a_write;
    ok = CheckFile(file, round, last);
  }
  if (ok && CountNamesWith(dir, ".tmp-") != 0) {
    Report("temporaries of killed writers were not cleared");
    ok = false;
  }
  if (ok && CountNamesWith(dir, ".corrupt") != 0) {
    Report("a file was set aside as corrupt");
    ok = false;
  }
  if (!ok) {
    Report("left " + dir.string() + " for a look");
    return 1;
  }
  std::printf("prefs_crash: %d kills, %d inside a write, last generation %lld\n", kKills,
              inside_a_write, last);
  fs::remove_all(dir);
  return 0;
}
