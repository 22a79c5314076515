// A mission's best time across a restart of the real program on its saved store.
#include <gtest/gtest.h>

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
  const auto run = test::run_program(test::program("skipwagon-sim"),
                                     {"--script", (kScripts / "best_time_restart.sw").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto s = states(run.out);
  ASSERT_EQ(s.size(), 2u) << run.out;

  // Before the restart: the earlier best of 01:59 is beaten, with the badge.
  const std::string total = s[0]["texts"]["LevelComplete.totalTime"];
  const int taken = seconds_of(total);
  ASSERT_LT(taken, 119) << total;
  EXPECT_EQ(s[0]["prefs"]["BestTime1"], taken);
  const std::string best_line = "Best : " + total.substr(total.size() - 5);
  EXPECT_EQ(s[0]["texts"]["BestTimePanel.bestText"], best_line);
  EXPECT_EQ(s[0]["texts"]["BestTimePanel.newBestMark"], "New best!");

  // After it: the tile shows the kept best.
  EXPECT_EQ(s[1]["texts"]["MissionBestTimes.tileTexts[0]"], best_line);
  EXPECT_EQ(s[1]["prefs"]["BestTime1"], taken);
}

}  // namespace
