#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// A calendar day as the whole number yyyymmdd (20270104), the form the daily route is seeded
// with and the day progress is stored under. Pure integer arithmetic, so every platform agrees.
class CalendarDay {
 public:
  // "2027-01-04" -> 20270104; nullopt unless a real date of the years 1970..9999.
  static std::optional<int> parse(std::string_view text);
  // 20270104 -> "2027-01-04".
  static std::string text(int day);
  // 20270104 -> "4 January 2027", as the briefing reads it.
  static std::string long_text(int day);
  // Days since 1970-01-01 (proleptic Gregorian), and back.
  static int serial(int day);
  static int from_serial(int serial);
  static int next(int day) { return from_serial(serial(day) + 1); }

  // The player's local date; the one set by set_today() instead when there is one (the headless
  // game's --date and its scripts' `date` line).
  static int today();
  static void set_today(std::optional<int> day);
};

}  // namespace game
