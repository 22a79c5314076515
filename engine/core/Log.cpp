/*
 * Sends log lines to the installed sink, or to stderr when there is none, and drops repeats by
 * key. The info, warning, error and once calls pass through write, so a LogCapture sees what they
 * let through. The sink and the seen keys are function-local statics, built on first use, so other
 * static constructors can log. Nested captures must end in reverse order, since each puts back the
 * sink it replaced.
 */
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

std::string Log::quote(std::string_view text, std::size_t max_bytes) {
  std::string out = "'";
  // Counts input bytes; an escaped byte can take four characters, so the result may be longer than
  // max_bytes.
  const std::size_t shown = text.size() < max_bytes ? text.size() : max_bytes;
  for (std::size_t i = 0; i < shown; ++i) {
    // Plain char may be signed, and a byte above 0x7f would then give a negative index into kHex.
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\'':
        out += "\\'";
        break;
      default:
        if (c < 0x20 || c > 0x7e) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\x";
          // High digit first: 0x1b gives 1, then b.
          out += kHex[c >> 4];
          out += kHex[c & 0xf];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += "'";
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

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
  // The precision bounds the read, as a string_view need not end in a null.
  std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::once(LogLevel level, std::string_view key, std::string_view message) {
  // The insert succeeds only for a new key; a different message or level under a seen key is still
  // dropped.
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
  // The sink holds this object's address, so the capture must stay in place while installed.
  previous_ = Log::set_sink([this](LogLevel, std::string_view m) { lines_.emplace_back(m); });
}

LogCapture::~LogCapture() {
  Log::set_sink(std::move(previous_));
}

bool LogCapture::contains(std::string_view fragment) const {
  return count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::count(std::string_view fragment) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
