// Changes to files of the player's data folder made as one, so that a kill at any moment leaves
// either all of them or none: the song library installs and removes imported levels with it,
// and the game finishes what a killed install left before it reads its level listing.
//
// A change set writes each new file beside its place as "<file>.import-new-<id>" and keeps a
// list of the files it puts and removes. Commit() writes that list, once every new file is on
// the disk, as the folder's ".import-commit-<id>" (under a temporary name, then renamed: the
// one step that makes the set stand). Finishing it renames each new file into place and
// removes each file to remove, in the order they were given, then the list. Whoever finds a
// committed list finishes it (the writer at once; after a kill, the next import or the game's
// next start); renaming again what is in place already does nothing, so two finishing one list
// side by side do no harm. New files whose list was never committed were never part of the
// game's files: RemoveUncommitted (the song library's, which holds the import lock) clears them.
//
// Does: plain files named by paths inside the folder (relative, no ".."); a removal takes a
// file or a link, never a folder. Does not: lock (one writer at a time is the import lock's
// job), choose what changes, or read the listing.
#pragma once

#include <filesystem>  // the folder and its files
#include <functional>  // the test hook
#include <string>      // bytes, labels
#include <vector>      // changes, problems

namespace DataFolderChanges {

class ChangeSet {
public:
  // `durable`: each file and folder reaches the disk before the step that relies on it (off
  // for scratch folders whose loss in a power cut does not matter).
  ChangeSet(std::filesystem::path folder, bool durable);

  // Writes `bytes` as the new `file` (relative to the folder); raises IOError.
  void Put(const std::filesystem::path& file, const std::string& bytes, const char* label);
  // Moves `from` (a file on the same disk) to be the new `file`; raises IOError.
  void PutMoved(const std::filesystem::path& file, const std::filesystem::path& from, const char* label);
  // `file` is removed when the set is finished.
  void Remove(const std::filesystem::path& file, const char* label);

  // Makes the set stand; raises IOError (the set then never happened).
  void Commit();
  // Puts every change in place and removes the list; raises IOError naming a change it cannot
  // make (the list stays, for the next to finish).
  void Finish();

  // Called before each step with its name ("commit", each change's label, "done"); a test
  // raises from it to stop there as a kill would.
  std::function<void(const char* step)> beforeStep;

private:
  struct Change {
    bool put;
    std::filesystem::path file;
    std::string label;
  };
  void Step(const char* name) const {
    if (beforeStep) beforeStep(name);
  }
  std::filesystem::path folder_;
  bool durable_;
  std::string id_;
  std::vector<Change> changes_;
};

// Finishes every committed set in `folder`. Never raises: returns one line per change it could
// not make (the set's list is then kept).
std::vector<std::string> FinishCommitted(const std::filesystem::path& folder);

// Removes what sets that were never committed left in `folder` and in its `subfolders` (new
// files, lists being written). Only for the one writer of the folder: a set being written now
// would lose its files.
void RemoveUncommitted(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& subfolders);

}  // namespace DataFolderChanges
