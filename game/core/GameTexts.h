#pragma once

#include <cstdint>
#include <string>

namespace game {

// Texts that several screens show alike.
class GameTexts {
 public:
  // "Coins : 1500".
  static std::string coins(std::int32_t balance);
  // "Total Time :      02:05" for 125 s: the label, a colon, six spaces and the clock.
  static std::string total_time(double seconds);
  // "Best : 01:12" for a best time of 72 s (mission selection tiles, completion panel).
  static std::string best_time(double seconds);
  // Minutes and seconds of `seconds` truncated toward zero, each at least two digits:
  // 119.7 s reads "01:59". A negative time keeps its sign on each part, "00:-05".
  static std::string clock(double seconds);
  // An integer in the "00" number format: at least two digits, sign in front ("07", "-05").
  static std::string two_digits(std::int64_t value);
  // Seconds truncated toward zero to a whole number; NaN reads as 0, huge values saturate.
  static std::int64_t whole_seconds(double seconds);
};

}  // namespace game
