// A mission's best time across two runs of the real program on one saved store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(SKIPWAGON_SOURCE_DIR) / "tests" / "game" / "sim" / "restart";

// Every `state` the script printed, in order.
std::vector<nlohmann::json> states(const std::string& out) {
  std::vector<nlohmann::json> all;
  std::istringstream in(out);
  while (in >> std::ws && in.peek() == '{') {
    nlohmann::json j;
    in >> j;
    all.push_back(std::move(j));
  }
  return all;
}

// "Total Time :      00:59" → 59.
int seconds_of(const std::string& total_time) {
  const std::string clock = total_time.substr(total_time.size() - 5);
  return std::stoi(clock.substr(0, 2)) * 60 + std::stoi(clock.substr(3, 2));
}

TEST(BestTimeRestartTest, ABestTimeIsBeatenKeptAcrossARestartAndShownOnItsTile) {
  const fs::path data = fs::temp_directory_path() / ("sw-besttime-" + std::to_string(getpid()));
  fs::remove_all(data);
  const fs::path sim = test::program("skipwagon-sim");

  // Run 1: the earlier best of 03:20 is beaten.
  const auto first = test::run_program(sim, {"--data-dir", data.string(), "--script",
                                             (kScripts / "best_time_first_run.sw").string()});
  ASSERT_EQ(first.code, 0) << first.err;
  const auto s1 = states(first.out);
  ASSERT_EQ(s1.size(), 1u) << first.out;
  const std::string total = s1[0]["texts"]["LevelComplete.totalTime"];
  const int taken = seconds_of(total);
  ASSERT_LT(taken, 200) << total;
  EXPECT_EQ(s1[0]["prefs"]["BestTime1"], taken);
  const std::string best_line = "Best : " + total.substr(total.size() - 5);
  EXPECT_EQ(s1[0]["texts"]["BestTimePanel.bestText"], best_line);

  // Run 2, a new process on the same store: the tile shows the kept best; a second completion
  // replaces it only when faster, and only then shows the badge.
  const auto second = test::run_program(sim, {"--data-dir", data.string(), "--script",
                                              (kScripts / "best_time_second_run.sw").string()});
  ASSERT_EQ(second.code, 0) << second.err;
  const auto s2 = states(second.out);
  ASSERT_EQ(s2.size(), 2u) << second.out;
  EXPECT_EQ(s2[0]["texts"]["MissionBestTimes.tileTexts[0]"], best_line);
  EXPECT_EQ(s2[0]["texts"]["MissionBestTimes.tileTexts[1]"], "") << "mission 2 has none";
  const int again = seconds_of(s2[1]["texts"]["LevelComplete.totalTime"]);
  const int best = std::min(taken, again);
  EXPECT_EQ(s2[1]["prefs"]["BestTime1"], best);
  EXPECT_EQ(s2[1]["texts"]["BestTimePanel.bestText"], best == taken ? best_line : "Best : (faster)")
      << "a faster second run would show its own time; this autopilot ties";
  // The badge's words are in the texts only while it is shown.
  EXPECT_EQ(s1[0]["texts"]["BestTimePanel.newBestMark"], "New best!");
  EXPECT_EQ(s2[1]["texts"].contains("BestTimePanel.newBestMark"), again < taken) << again;
  fs::remove_all(data);
}

}  // namespace
