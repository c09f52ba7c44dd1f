// Engine log: plain text lines, ordinary or error, no levels beyond that and no timestamps.
//
// Does: write lines to standard output (ordinary) or standard error (error); let tests capture
// every line written while a LogCapture is alive; serialise writers from several threads.
// Does not: format, filter, rotate or persist lines. Callers pass the finished text.
#pragma once

#include <mutex>    // std::mutex guards the sink list
#include <string>   // line text
#include <vector>   // captured lines

namespace engine {

struct LogLine {
  bool error = false;
  std::string text;
};

class Log {
public:
  static void Info(const std::string& text);
  static void Error(const std::string& text);
  // Writes one line; the other two are shorthands.
  static void Write(bool error, const std::string& text);
};

// While alive, every line goes to this capture instead of the console (the innermost capture
// wins). Used by tests to check and silence expected output.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts() const;   // text of every line, in order
  std::vector<std::string> Errors() const;  // text of the error lines, in order
  bool Contains(const std::string& text) const;  // some line equals text exactly
  void Clear();

private:
  friend class Log;
  void Add(LogLine line);
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  LogCapture* outer_ = nullptr;
};

}  // namespace engine
