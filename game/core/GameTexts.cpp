#include "game/core/GameTexts.h"

#include <cmath>

namespace game {

std::string GameTexts::coins(std::int32_t balance) {
  return "Coins : " + std::to_string(balance);
}

std::string GameTexts::total_time(double seconds) {
  return "Total Time :      " + clock(seconds);
}

std::string GameTexts::best_time(double seconds) {
  return "Best : " + clock(seconds);
}

std::string GameTexts::clock(double seconds) {
  const std::int64_t s = whole_seconds(seconds);
  return two_digits(s / 60) + ":" + two_digits(s % 60);
}

std::string GameTexts::two_digits(std::int64_t value) {
  const bool negative = value < 0;
  // Magnitude as unsigned so that the lowest value does not overflow on negation.
  const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                           : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 2) digits.insert(0, "0");
  return negative ? "-" + digits : digits;
}

std::int64_t GameTexts::whole_seconds(double seconds) {
  if (std::isnan(seconds)) return 0;
  // About 2^62 s: far beyond any mission, and safely inside the range of the conversion.
  constexpr double kLimit = 4.6e18;
  if (seconds >= kLimit) return static_cast<std::int64_t>(kLimit);
  if (seconds <= -kLimit) return -static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(std::trunc(seconds));
}

}  // namespace game
