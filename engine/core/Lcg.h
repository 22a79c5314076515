#pragma once

#include <cstdint>

namespace engine {

// A small repeatable pseudo-random sequence (a linear congruential generator): the same seed
// gives the same numbers on every machine and build, so generated scenes and towns come out
// alike everywhere. Not for anything a player could bet on.
struct Lcg {
  std::uint32_t s;
  // The next number in [0, 1), from the state's upper 24 bits.
  float next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>((s >> 8) & 0xffffff) / static_cast<float>(0x1000000);
  }
  // The next whole number in [0, n).
  int pick(int n) { return static_cast<int>(next() * static_cast<float>(n)) % n; }
};

}  // namespace engine
