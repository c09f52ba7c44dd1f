// Atomic file replacement for small settings files.
//
// Does: replace a file's whole contents so that a crash at any moment leaves either the old
// file or the new one (write a temporary beside it, flush it to disk, rename it over the old
// one, flush the folder); clear away temporaries that crashed writers left behind.
// Does not: lock against other writers, append, or keep backups. Last rename wins.
#pragma once

#include <filesystem>   // file paths
#include <string_view>  // contents to write

namespace engine {

// Writes `contents` as the new `file`, creating its folder when missing. Raises
// SerializationError (text: what failed and the system's reason) and leaves the old file
// untouched and no temporary behind when any step before the rename fails. A failure to
// flush the folder after the rename is raised too: the new file is in place but may not
// survive a power cut.
void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents);

// Removes the temporaries of `file` whose writing process is no longer running. Quiet: a
// temporary that cannot be removed stays.
void RemoveStaleTemporaries(const std::filesystem::path& file);

}  // namespace engine
