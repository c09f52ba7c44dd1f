// File access: what the game may ask of the device's files — whether a file exists, its whole
// text, and a fetch of a URL that is polled until it is done (how a phone build reads files
// packed inside the application package).
//
// Does: plain-file existence and whole-file reads (a missing file and an unreadable one are
// told apart); a fetch whose desktop form serves "file://" URLs and absolute paths from the
// disk and fails every other URL. A phone build supplies its own fetch behind the same class.
// Does not: write files (the preference store writes its own), watch, or run off the main
// thread. The fetch never blocks: the caller polls Done().
#pragma once

#include <filesystem>  // file paths
#include <memory>      // fetch requests
#include <optional>    // missing files
#include <string>      // texts, URLs

namespace engine {

// True for an existing regular file (false also when its folder cannot be read).
bool FileExists(const std::filesystem::path& file);

// The whole bytes of a file; none when it does not exist. A file that exists but cannot be
// read raises IOError naming it.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// A URL fetch. Poll Done(); then Failed() tells whether Text() holds the answer.
class UrlFetch {
public:
  virtual ~UrlFetch() = default;
  virtual bool Done() = 0;
  virtual bool Failed() const = 0;
  virtual const std::string& Error() const = 0;
  virtual const std::string& Text() const = 0;

  // Starts a fetch with this build's backend.
  static std::unique_ptr<UrlFetch> Start(const std::string& url);
};

}  // namespace engine
