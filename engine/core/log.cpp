/*
 * Delivers each finished line to the innermost live capture, or to the console when there is none,
 * holding one mutex across both the choice and the output. Captures form a stack linked through
 * outer_: construction pushes one on top, and destroying the top one uncovers the one beneath.
 */
#include "engine/core/log.h"

#include <cstdio>  // fputs to the console

namespace engine {
namespace {
std::mutex& SinkMutex() {
  // A function-local static is built on first use, so logging also works while other files'
  // globals are still being initialised.
  static std::mutex m;
  return m;
}
LogCapture*& Innermost() {
  static LogCapture* capture = nullptr;
  return capture;
}
}  // namespace

void Log::Info(const std::string& text) { Write(false, text); }
void Log::Error(const std::string& text) { Write(true, text); }

void Log::Write(bool error, const std::string& text) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  if (LogCapture* c = Innermost()) {
    // Lock order is sink mutex first, then the capture's own; Add must therefore never log.
    c->Add(LogLine{error, text});
    return;
  }
  std::FILE* out = error ? stderr : stdout;
  std::fputs(text.c_str(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(SinkMutex());
  outer_ = Innermost();
  Innermost() = this;
}

LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> lock(SinkMutex());
  if (Innermost() == this) Innermost() = outer_;
}

void LogCapture::Add(LogLine line) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back(std::move(line));
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  // Lines() returns a copy, so its lock is released before the loop starts.
  for (const auto& l : Lines()) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (const auto& l : Lines())
    if (l.error) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(const std::string& text) const {
  for (const auto& l : Lines())
    if (l.text == text) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

}  // namespace engine
