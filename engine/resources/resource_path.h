// Resource paths: the names data files use for assets ("Prefabs/Road/Straight"), and the files
// they stand for under the asset root.
//
// Does: tell a usable resource path from one that could leave the root (absolute, or with a
// ".." segment); list the files a path may name, in the order they are tried.
// Does not: touch the file system or log.
#pragma once

#include <filesystem>  // files under the root
#include <string>      // paths
#include <vector>      // candidate files

namespace engine {

// True for a non-empty relative path without ".." segments ('/' or '\\' separated).
bool IsSafeResourcePath(const std::string& path);

// The file of a template or setting asset: <root>/<path>.json.
std::filesystem::path JsonFileOf(const std::filesystem::path& root, const std::string& path);

// The files a text asset may be, in order: the exact name when its last segment has an
// extension, then <path>.txt, <path>.csv, <path>.json.
std::vector<std::filesystem::path> TextFilesOf(const std::filesystem::path& root, const std::string& path);

}  // namespace engine
