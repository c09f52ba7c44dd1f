/*
 * Reads whole files from disk and wraps the same read as a fetch that is finished on creation.
 * Absence is an empty optional and a failed read is an exception; the fetch turns both into an
 * error text, so callers poll it without catching IOError.
 */
#include "engine/files/file_access.h"

#include <cerrno>        // why a read failed
#include <cstring>       // strerror
#include <fstream>       // reading files
#include <iterator>      // istreambuf_iterator
#include <system_error>  // non-throwing file system calls

#include "engine/core/errors.h"  // IOError

namespace engine {

bool FileExists(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing.
  return std::filesystem::is_regular_file(file, ec);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  if (!FileExists(file)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw IOError("cannot open " + file.string() + ": " + std::strerror(errno));
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw IOError("cannot read " + file.string());
  return text;
}

namespace {

// The desktop fetch: local files only, answered at once.
class LocalFetch : public UrlFetch {
public:
  explicit LocalFetch(const std::string& url) {
    std::string path = url;
    const std::string scheme = "file://";
    if (path.rfind(scheme, 0) == 0) path = path.substr(scheme.size());
    else if (path.empty() || path[0] != '/') {
      error_ = "cannot fetch " + url + ": only local files can be fetched here";
      return;
    }
    try {
      auto text = ReadWholeFile(path);
      if (text) text_ = std::move(*text);
      else error_ = "cannot fetch " + url + ": no such file";
    } catch (const engine::Error& e) {
      error_ = e.what();
    }
  }
  bool Done() override { return true; }
  // Failure is judged by the error text, so an empty file still succeeds with empty text.
  bool Failed() const override { return !error_.empty(); }
  const std::string& Error() const override { return error_; }
  const std::string& Text() const override { return text_; }

private:
  std::string text_;
  std::string error_;
};

}  // namespace

std::unique_ptr<UrlFetch> UrlFetch::Start(const std::string& url) { return std::make_unique<LocalFetch>(url); }

}  // namespace engine
