#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace game {

// Whole numbers from the command line and scripts: the whole text must be the number.
template <class T>
bool parse_number(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// A finite number of seconds ("2", "0.5"). std::from_chars for double is missing on some
// standard libraries the web build uses, hence stod.
inline bool parse_seconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  std::size_t used = 0;
  try {
    out = std::stod(text, &used);
  } catch (...) {
    return false;
  }
  return used == text.size() && std::isfinite(out);
}

}  // namespace game
