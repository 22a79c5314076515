#include "engine/core/Log.h"

#include <cstdio>
#include <set>

namespace engine {
namespace {

Log::Sink& sink() {
  static Log::Sink s;
  return s;
}

std::set<std::string, std::less<>>& seen_keys() {
  static std::set<std::string, std::less<>> keys;
  return keys;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warn] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}

}  // namespace

void Log::info(std::string_view message) {
  write(LogLevel::Info, message);
}
void Log::warning(std::string_view message) {
  write(LogLevel::Warning, message);
}
void Log::error(std::string_view message) {
  write(LogLevel::Error, message);
}

void Log::write(LogLevel level, std::string_view message) {
  if (sink()) {
    sink()(level, message);
    return;
  }
  std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::once(LogLevel level, std::string_view key, std::string_view message) {
  if (seen_keys().insert(std::string(key)).second) write(level, message);
}

void Log::reset_once() {
  seen_keys().clear();
}

Log::Sink Log::set_sink(Sink s) {
  Sink old = std::move(sink());
  sink() = std::move(s);
  return old;
}

LogCapture::LogCapture() {
  previous_ = Log::set_sink([this](LogLevel, std::string_view m) { lines_.emplace_back(m); });
}

LogCapture::~LogCapture() {
  Log::set_sink(std::move(previous_));
}

bool LogCapture::contains(std::string_view fragment) const {
  return count(fragment) > 0;
}

int LogCapture::count(std::string_view fragment) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
