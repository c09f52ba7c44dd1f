/*
 * Checks resource paths as text and joins them to a root, without asking whether a file exists.
 */
#include "engine/resources/resource_path.h"

namespace engine {

bool IsSafeResourcePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
  const std::filesystem::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  std::size_t start = 0;
  // Looks at whole segments: "a/../b" is refused at its second one, while "a..b" is a single
  // segment and passes.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::filesystem::path JsonFileOf(const std::filesystem::path& root, const std::string& path) {
  // The extension is appended, not swapped: "a.b" becomes "a.b.json".
  return root / (path + ".json");
}

std::vector<std::filesystem::path> TextFilesOf(const std::filesystem::path& root, const std::string& path) {
  std::vector<std::filesystem::path> out;
  // "notes.txt" gives notes.txt, then notes.txt.txt, notes.txt.csv and notes.txt.json.
  if (std::filesystem::path(path).has_extension()) out.push_back(root / path);
  for (const char* ext : {".txt", ".csv", ".json"}) out.push_back(root / (path + ext));
  return out;
}

}  // namespace engine
