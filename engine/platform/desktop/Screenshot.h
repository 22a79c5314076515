#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 picture, top row first, and its PNG file.
class Screenshot {
 public:
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  // Reads the default framebuffer of the current GL context (`width` x `height` pixels).
  static Screenshot capture(int width, int height);
  // Writes a PNG; false (logged) when the file cannot be written.
  bool write_png(const std::string& path) const;
  // Reads a PNG back (tests compare what was written).
  static Screenshot read_png(const std::string& path);
};

}  // namespace engine
