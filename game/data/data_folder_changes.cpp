/*
 * Changes several files of a folder as one set, so that an interruption leaves either the targets
 * as they were or a list from which the rest can be done. Put and PutMoved stage new files beside
 * their targets, Remove only notes a name, Commit gives the list of changes its final name, and
 * Finish carries the changes out and deletes the list. The calls must come in that order.
 * FinishCommitted does the last step for lists left behind, and RemoveUncommitted deletes staged
 * files that no list covers. The id in the names ties staged files to their list.
 */
#include "game/data/data_folder_changes.h"

#include <chrono>    // a set's id
#include <cstdio>    // writing files
#include <fcntl.h>   // opening files and folders to sync them
#include <optional>  // a list gone meanwhile
#include <set>       // committed ids
#include <sstream>   // the list's lines
#include <unistd.h>  // fsync, getpid

#include "engine/core/errors.h"        // IOError
#include "engine/files/file_access.h"  // reading a list

namespace DataFolderChanges {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNew = ".import-new-";
constexpr const char* kCommit = ".import-commit-";
constexpr const char* kWriting = ".writing";
constexpr const char* kHeader = "beatskate data folder changes 1";

bool NameEndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// "songs/a.csv" in set 12-34 is staged as "songs/a.csv.import-new-12-34", in the same folder so
// that a plain rename puts it in place.
fs::path NewFile(const fs::path& file, const std::string& id) { return file.string() + kNew + id; }

// Makes a file's bytes, or a folder's entries, reach the disk.
void SyncToDisk(const fs::path& path, bool folder) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void WriteDurably(const fs::path& file, const std::string& bytes, bool durable) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) throw engine::IOError("could not write " + file.string());
  // fflush must come before fsync, which covers only what has left the stdio buffer.
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0 &&
                  (!durable || ::fsync(::fileno(f)) == 0);
  // fclose comes first in the test so that the file is closed after a failed write too.
  if (std::fclose(f) != 0 || !ok) throw engine::IOError("could not write " + file.string());
}

// A path a list may name: inside the folder, without "..".
bool InsideTheFolder(const fs::path& file) {
  if (file.empty() || !file.is_relative()) return false;
  // "songs/a.csv" passes; "../a.csv" and "songs/../a.csv" are refused, and so is "songs/", whose
  // last part is empty.
  for (const fs::path& part : file)
    if (part.empty() || part == ".." || part == ".") return false;
  return true;
}

// Puts one change of set `id` in place; returns what went wrong, or nothing.
std::string ApplyChange(const fs::path& folder, const std::string& id, bool put, const fs::path& file) {
  // Lists are read back from disk, so their paths are checked before anything is touched.
  if (!InsideTheFolder(file)) return file.string() + " is not a file inside " + folder.string();
  const fs::path target = folder / file;
  std::error_code ec;
  if (put) {
    const fs::path fresh = NewFile(target, id);
    if (!fs::exists(fs::symlink_status(fresh, ec))) return {};  // in place already
    fs::rename(fresh, target, ec);
    // A second error code keeps the rename's own error for the message below.
    std::error_code again;
    if (ec && !fs::exists(fs::symlink_status(fresh, again))) return {};  // moved meanwhile by another finisher
    if (ec) return "could not move " + fresh.string() + " to " + target.string() + ": " + ec.message();
    return {};
  }
  // Looks at the link itself, so that a link is removed and not what it points to.
  const fs::file_status status = fs::symlink_status(target, ec);
  if (!fs::is_regular_file(status) && !fs::is_symlink(status)) return {};  // gone already; never a folder
  fs::remove(target, ec);
  if (ec) return "could not remove " + target.string() + ": " + ec.message();
  return {};
}

// The committed sets' ids in `folder`.
std::vector<std::string> CommittedIds(const fs::path& folder) {
  std::vector<std::string> ids;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kCommit, 0) == 0 && !NameEndsWith(name, kWriting)) ids.push_back(name.substr(std::string(kCommit).size()));
  }
  return ids;
}

}  // namespace

ChangeSet::ChangeSet(fs::path folder, bool durable) : folder_(std::move(folder)), durable_(durable) {
  // Process id and microseconds keep the names of sets apart between processes and between runs.
  id_ = std::to_string(::getpid()) + "-" +
        std::to_string(std::chrono::system_clock::now().time_since_epoch() / std::chrono::microseconds(1));
}

void ChangeSet::Put(const fs::path& file, const std::string& bytes, const char* label) {
  // Written before it is noted: a failed write throws and leaves no entry for a file that is not
  // there.
  WriteDurably(NewFile(folder_ / file, id_), bytes, durable_);
  changes_.push_back({true, file, label});
}

void ChangeSet::PutMoved(const fs::path& file, const fs::path& from, const char* label) {
  const fs::path fresh = NewFile(folder_ / file, id_);
  std::error_code ec;
  fs::rename(from, fresh, ec);
  if (ec) throw engine::IOError("could not move " + from.string() + " to " + fresh.string() + ": " + ec.message());
  if (durable_) SyncToDisk(fresh, false);
  changes_.push_back({true, file, label});
}

void ChangeSet::Remove(const fs::path& file, const char* label) { changes_.push_back({false, file, label}); }

void ChangeSet::Commit() {
  Step("commit");
  std::string list = std::string(kHeader) + "\n";
  for (const Change& c : changes_) list += (c.put ? "put " : "remove ") + c.file.generic_string() + "\n";
  const fs::path listFile = folder_ / (kCommit + id_);
  const fs::path writing = listFile.string() + kWriting;
  // Written under the ".writing" name first, so that CommittedIds does not take a half-written
  // list for a committed one.
  WriteDurably(writing, list, durable_);
  if (durable_) {
    // The staged files' folder entries are synced before the list gets its final name, or a power
    // cut could leave a list naming files that are gone.
    std::set<fs::path> folders;
    for (const Change& c : changes_) folders.insert((folder_ / c.file).parent_path());
    for (const fs::path& f : folders) SyncToDisk(f, true);
  }
  std::error_code ec;
  // This rename is the commit: before it the staged files count as strays, after it
  // FinishCommitted can carry them through.
  fs::rename(writing, listFile, ec);
  if (ec) throw engine::IOError("could not move " + writing.string() + " to " + listFile.string() + ": " + ec.message());
  if (durable_) SyncToDisk(folder_, true);
}

void ChangeSet::Finish() {
  std::set<fs::path> folders;
  for (const Change& c : changes_) {
    Step(c.label.c_str());
    const std::string problem = ApplyChange(folder_, id_, c.put, c.file);
    // The list stays when a change fails, so FinishCommitted can take it up later.
    if (!problem.empty()) throw engine::IOError(problem);
    folders.insert((folder_ / c.file).parent_path());
  }
  if (durable_)
    for (const fs::path& f : folders) SyncToDisk(f, true);
  Step("done");
  std::error_code ec;
  // The list goes last, since it is the only lasting record of what is still to be done.
  fs::remove(folder_ / (kCommit + id_), ec);
  if (durable_) SyncToDisk(folder_, true);
}

std::vector<std::string> FinishCommitted(const fs::path& folder) {
  std::vector<std::string> problems;
  for (const std::string& id : CommittedIds(folder)) {
    const fs::path listFile = folder / (kCommit + id);
    std::optional<std::string> text;
    try {
      text = engine::ReadWholeFile(listFile);
    } catch (const engine::IOError& e) {
      problems.push_back(e.what());
      continue;
    }
    if (!text) continue;  // finished by another meanwhile
    std::istringstream lines(*text);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader) {
      problems.push_back(listFile.string() + " is not a list of changes");
      continue;
    }
    // One bad line does not stop the others, but any new problem keeps the list.
    std::size_t before = problems.size();
    std::set<fs::path> folders;
    while (std::getline(lines, line)) {
      const bool put = line.rfind("put ", 0) == 0;
      if (!put && line.rfind("remove ", 0) != 0) {
        problems.push_back(listFile.string() + ": \"" + line + "\" is not a change");
        continue;
      }
      const fs::path file = line.substr(put ? 4 : 7);
      const std::string problem = ApplyChange(folder, id, put, file);
      if (!problem.empty()) problems.push_back(problem);
      else folders.insert((folder / file).parent_path());
    }
    if (problems.size() != before) continue;  // kept for another try
    // The list does not say whether its set was durable, so the folders are synced regardless.
    for (const fs::path& f : folders) SyncToDisk(f, true);
    std::error_code ec;
    fs::remove(listFile, ec);
    SyncToDisk(folder, true);
  }
  return problems;
}

void RemoveUncommitted(const fs::path& folder, const std::vector<fs::path>& subfolders) {
  const std::vector<std::string> ids = CommittedIds(folder);
  const std::set<std::string> committed(ids.begin(), ids.end());
  std::vector<fs::path> folders = {folder};
  for (const fs::path& sub : subfolders) folders.push_back(folder / sub);
  for (const fs::path& f : folders) {
    std::error_code ec;
    // Collected first and deleted afterwards, because whether a directory iterator notices
    // deletions during its walk is unspecified.
    std::vector<fs::path> gone;
    for (fs::directory_iterator it(f, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const std::size_t at = name.find(kNew);
      // "a.csv.import-new-12-34" is a stray unless 12-34 is committed. A set still being prepared
      // is not committed either, so none may be under way during this call.
      const bool stray = at != std::string::npos && !committed.count(name.substr(at + std::string(kNew).size()));
      const bool writing = name.rfind(kCommit, 0) == 0 && NameEndsWith(name, kWriting);
      const fs::file_status status = it->symlink_status(ec);
      if ((stray || writing) && (fs::is_regular_file(status) || fs::is_symlink(status))) gone.push_back(it->path());
    }
    for (const fs::path& p : gone) fs::remove(p, ec);
  }
}

}  // namespace DataFolderChanges
