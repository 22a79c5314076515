#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The process-wide logger. Lines go to stderr unless a sink is installed (tests capture them).
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view message);
  static void warning(std::string_view message);
  static void error(std::string_view message);
  static void write(LogLevel level, std::string_view message);

  // Logs `message` only the first time `key` is seen in this process (or since reset_once()).
  static void once(LogLevel level, std::string_view key, std::string_view message);
  static void reset_once();

  // Installs a sink and returns the previous one; an empty sink restores stderr.
  static Sink set_sink(Sink sink);

  // Text from outside the program (an address, a file name, a key from a save file), quoted
  // and made safe for one log line: control characters, quotes, backslashes and every byte
  // above 0x7e are escaped (\n, \xNN), and beyond `max_bytes` of input the rest is cut and
  // its length given, so neither a newline nor a megabyte of text reaches the log as it is.
  static std::string quote(std::string_view outside_text, std::size_t max_bytes = 120);
};

// Captures every log line while alive; restores the previous sink on destruction.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  int count(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  Log::Sink previous_;
};

}  // namespace engine
