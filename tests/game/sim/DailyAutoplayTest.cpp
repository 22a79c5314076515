// The autopilot plays generated daily routes through the real program and finishes each within
// its limit: a sample of the year, one test per day so they run side by side.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "game/core/CalendarDay.h"

namespace {

// Every eleventh day of 2027 from 3 January: 33 days across the seasons and the weekdays. A
// sanitizer build plays each route some fifteen times slower: there every fourth of them.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKIPWAGON_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SKIPWAGON_TEST_ASAN)
constexpr int kEvery = 44;
#else
constexpr int kEvery = 11;
#endif
std::vector<std::string> sample_days() {
  std::vector<std::string> days;
  for (int d = 20270103; d < 20280101;) {
    days.push_back(game::CalendarDay::text(d));
    for (int k = 0; k < kEvery; ++k) d = game::CalendarDay::next(d);
  }
  return days;
}

struct DailyAutoplayTest : ::testing::TestWithParam<std::string> {};

TEST_P(DailyAutoplayTest, TheAutopilotFinishesTheDaysRouteWithinItsLimit) {
  const std::string day = GetParam();
  const auto run =
      test::run_program(test::program("skipwagon-sim"), {"--autoplay", "--daily", day, "--state"});
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  std::smatch m;
  const std::regex line("daily " + day + ": completed, time ([0-9]+) s, payout ([0-9]+)");
  ASSERT_TRUE(std::regex_search(run.out, m, line)) << run.out;
  const int seconds = std::stoi(m[1]);
  const auto state = nlohmann::json::parse(run.out.substr(run.out.find("\n{") + 1));
  const int limit = state["daily"]["limit_s"];
  EXPECT_EQ(state["daily"]["day"], day);
  // With time to spare: a player who drives as carefully finishes with a quarter left.
  EXPECT_LE(seconds, limit * 3 / 4) << "limit " << limit << " s";
  EXPECT_GT(std::stoi(m[2]), 0) << "the first finish of the day pays";
  EXPECT_EQ(state["daily"]["paid"], true);
  EXPECT_EQ(state["daily"]["streak"], 1);
}

INSTANTIATE_TEST_SUITE_P(Days, DailyAutoplayTest, ::testing::ValuesIn(sample_days()),
                         [](const auto& info) {
                           std::string n = info.param;
                           std::erase(n, '-');
                           return n;
                         });

}  // namespace
