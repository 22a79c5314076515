#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// One letter of a UTF-8 text: the bytes of one code point, and how many 16-bit code units it
// takes (2 outside the Basic Multilingual Plane), since typing advances one step per unit.
struct Utf8Letter {
  std::string bytes;
  int units;
};

// Splits a UTF-8 text into its letters. A malformed byte is a letter of its own.
inline std::vector<Utf8Letter> utf8_letters(std::string_view text) {
  std::vector<Utf8Letter> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (lead >= 0xF0 && lead < 0xF8)
      n = 4;
    else if (lead >= 0xE0)
      n = 3;
    else if (lead >= 0xC0)
      n = 2;
    if (lead >= 0xF8 || i + n > text.size()) n = 1;
    out.push_back({std::string(text.substr(i, n)), n == 4 ? 2 : 1});
    i += n;
  }
  return out;
}

}  // namespace game
