/*
 * Converts days between yyyymmdd numbers, text and a running day count, so that gaps and following
 * days come out right across months and years. parse() is the checked way in; text() and serial()
 * split their number without testing that the date exists. The day set for today() is shared by
 * the whole process.
 */
#include "game/core/CalendarDay.h"

#include <cstdio>
#include <ctime>

namespace game {

namespace {

std::optional<int> g_today;

bool leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::optional<int> CalendarDay::parse(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
  int part[3] = {0, 0, 0};
  const int start[3] = {0, 5, 8}, len[3] = {4, 2, 2};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < len[k]; ++i) {
      const char c = t[static_cast<std::size_t>(start[k] + i)];
      if (c < '0' || c > '9') return std::nullopt;
      part[k] = part[k] * 10 + (c - '0');
    }
  const int y = part[0], m = part[1], d = part[2];
  // The month is tested before days_in_month() runs, which indexes its table with m - 1.
  if (y < 1970 || m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return std::nullopt;
  return y * 10000 + m * 100 + d;
}

std::string CalendarDay::text(int day) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
  return buf;
}

std::string CalendarDay::long_text(int day) {
  static const char* kMonths[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
  const int m = day / 100 % 100;
  if (m < 1 || m > 12) return text(day);
  return std::to_string(day % 100) + " " + kMonths[m - 1] + " " + std::to_string(day / 10000);
}

// Days from civil: the era-based count, exact for every Gregorian date.
int CalendarDay::serial(int day) {
  int y = day / 10000;
  const int m = day / 100 % 100, d = day % 100;
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Days since 1 March. For 4 January the month term is 10, so (153 * 10 + 2) / 5 = 306, and 306 +
  // 4 - 1 = 309.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days; 719468 moves day 0 to 1970-01-01.
  return era * 146097 + doe - 719468;
}

int CalendarDay::from_serial(int z) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  // Takes the leap days out first, so that dividing by 365 does not run into the next year.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Undoes the month formula in serial(): day 309 gives mp 10, then day 4 and month 1.
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  const int y = yoe + era * 400 + (m <= 2);
  return y * 10000 + m * 100 + d;
}

int CalendarDay::today() {
  if (g_today) return *g_today;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void CalendarDay::set_today(std::optional<int> day) {
  g_today = day;
}

}  // namespace game
