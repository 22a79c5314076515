// The real program with the real scenes, run as a player or CI would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// GCC names an AddressSanitizer build by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define SW_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SW_SANITIZED 1
#endif
#endif
#ifndef SW_SANITIZED
#define SW_SANITIZED 0
#endif

namespace {

using SimRun = test::ProgramRun;
using test::slurp;

// The source tree and this file's folder in it, for the scripts and the content.
const fs::path kSourceRoot = SKIPWAGON_SOURCE_DIR;
const fs::path kHere = kSourceRoot / "tests" / "game" / "sim";

fs::path sim_binary() {
  return test::program("skipwagon-sim");
}

SimRun run_program(const std::vector<std::string>& args, const std::string& env = {}) {
  return test::run_program(sim_binary(), args, env);
}

class SkipwagonSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(sim_binary())) GTEST_FAIL() << "build skipwagon-sim first: " << sim_binary();
  }
};

TEST_F(SkipwagonSimTest, ABadCommandLineOrABrokenContentFileEndsWithAMessageNotACrash) {
  const SimRun bad = run_program({"--missions", "0-3", "--autoplay"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("--missions 0-3"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("usage: skipwagon-sim"), std::string::npos);
  const SimRun bad_day = run_program({"--autoplay", "--daily", "2027-13-01"});
  EXPECT_EQ(bad_day.code, 2);
  EXPECT_NE(bad_day.err.find("--daily 2027-13-01: expected a date YYYY-MM-DD"), std::string::npos)
      << bad_day.err;

  struct Case {
    const char* file;
    std::string from, to;
    const char* says;
  };
  for (const Case& c : {
           Case{"missions.json", "\"side\": \"north\"", "\"side\": \"up\"",
                "missions.json: disposal_site.side: should be one of"},
           Case{"town.json", "{", "{,", "town.json: (top): not valid JSON"},
       }) {
    const fs::path content =
        fs::temp_directory_path() / ("sw-simtest-content-" + std::to_string(getpid()));
    fs::remove_all(content);
    fs::copy(kSourceRoot / "content", content);
    std::string text = slurp(content / c.file);
    text.replace(text.find(c.from), c.from.size(), c.to);
    std::ofstream(content / c.file) << text;
    const SimRun r = run_program({"--frames", "1"}, "SKIPWAGON_CONTENT='" + content.string() + "'");
    EXPECT_EQ(r.code, 2) << c.file;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    fs::remove_all(content);
  }
}

// The program finds its data beside itself, never by the build machine's paths: a copy moved
// away from its data folder says where it looked, and runs again when told where the data is.
// What cannot run gets one line that names what was wrong and what would make it work.
TEST_F(SkipwagonSimTest, ALockedMissionAnUnreadableScriptOrAnUnknownSceneIsExplained) {
  const fs::path dir =
      fs::temp_directory_path() / ("sw-simtest-explain-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "scene.sw") << "wait 1\nwait-until scene GamePlai 20\n";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  for (const Case& c : {
           Case{
               {"--autoplay", "--missions", "2"},
               1,
               "autoplay: mission 2 is locked on this store (only mission 1 is unlocked): play the "
               "ones before it in the same run (--missions 1-2) or give --data-dir a store that "
               "has it unlocked\n"},
           Case{{"--script", (dir / "none.sw").string()},
                2,
                "none.sw: the script cannot be read (there is no such file); give --script a "
                "journey file"},
           Case{{"--script", dir.string()}, 2, "the script cannot be read (it is a folder)"},
           Case{{"--script", (dir / "scene.sw").string()},
                2,
                "scene.sw:2: wait-until scene GamePlai 20 — the game has no scene 'GamePlai'; its "
                "scenes are Startup, MainMenu, GamePlay\n"},
       }) {
    const SimRun r = run_program(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.back();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  fs::remove_all(dir);
}

TEST_F(SkipwagonSimTest, AMovedCopyFindsItsDataOnlyBesideItselfOrByTheOverride) {
  const fs::path dir = fs::temp_directory_path() / ("sw-simtest-moved-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "bin");
  fs::copy_file(sim_binary(), dir / "bin" / "skipwagon-sim");
  const fs::path moved = dir / "bin" / "skipwagon-sim";
  const SimRun alone = test::run_program(moved, {"--frames", "1"}, "env -u SKIPWAGON_DATA");
  EXPECT_EQ(alone.code, 2);
  EXPECT_NE(alone.err.find("no data folder (looked at $SKIPWAGON_DATA or " +
                           (dir / "share" / "skipwagon").string() + ")"),
            std::string::npos)
      << alone.err;

  const fs::path data = sim_binary().parent_path().parent_path() / "share" / "skipwagon";
  const SimRun told =
      test::run_program(moved, {"--frames", "1"}, "SKIPWAGON_DATA='" + data.string() + "'");
  EXPECT_EQ(told.code, 0) << told.err;

  fs::create_directories(dir / "share");
  fs::create_directory_symlink(data, dir / "share" / "skipwagon");
  const SimRun beside = test::run_program(moved, {"--frames", "1"}, "env -u SKIPWAGON_DATA");
  EXPECT_EQ(beside.code, 0) << beside.err;
  fs::remove_all(dir);
}

// One test per journey, so the suite runs them side by side.
std::vector<fs::path> journey_scripts() {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kHere / "scripts", ec))
    if (entry.path().extension() == ".sw") out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

class JourneyTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(JourneyTest, HoldsEveryExpectation) {
  if (!fs::exists(sim_binary())) GTEST_FAIL() << "build skipwagon-sim first: " << sim_binary();
  const SimRun r = run_program({"--script", GetParam().string()});
  EXPECT_EQ(r.code, 0) << GetParam().filename() << "\n" << r.err;
}

INSTANTIATE_TEST_SUITE_P(Scripts, JourneyTest, ::testing::ValuesIn(journey_scripts()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                           std::string name = info.param.stem().string();
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Without the folder the journeys above would silently be none.
TEST(JourneyScripts, TheirFolderIsFound) {
  EXPECT_FALSE(journey_scripts().empty()) << "no journeys in " << kHere / "scripts";
}

// Stored values the game never writes mean to the autopilot what they mean to the game.
TEST_F(SkipwagonSimTest, TheAutopilotReadsOddStoredValuesAsTheGameDoes) {
  struct Case {
    const char* name;
    const char* ints;  // the store's integers besides the answered consent question
    int truck_after;   // "TruckSelected" at the end: the garage is passed on the way
  };
  const Case cases[] = {
      {"missions unlocked below the first", R"("UnlockedMissions": -5)", 0},
      {"an unowned truck chosen", R"("TruckSelected": 2)", 0},
      {"an unowned truck chosen, truck 1 affordable",
       R"("TruckSelected": 2, "RewardedCoins": 3000)", 1},
  };
  // Side by side: each plays a whole mission, which takes minutes under the sanitizers.
  std::vector<fs::path> dirs;
  std::vector<std::future<SimRun>> runs;
  for (const Case& c : cases) {
    const fs::path dir = fs::temp_directory_path() / ("sw-simtest-odd-" + std::to_string(getpid()) +
                                                      "-" + std::to_string(dirs.size()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << R"({"version": 1, "texts": {}, "ints": {)" << c.ints
                                      << R"(, "TermsShown": 1, "userConsent": 1}})";
    dirs.push_back(dir);
    runs.push_back(std::async(std::launch::async, [dir] {
      return run_program({"--autoplay", "--missions", "1", "--state", "--data-dir", dir.string()});
    }));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const SimRun r = runs[i].get();
    fs::remove_all(dirs[i]);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("mission 1: completed", 0), 0u) << r.out;
    const auto brace = r.out.find('{');
    ASSERT_NE(brace, std::string::npos) << r.out;
    EXPECT_EQ(nlohmann::json::parse(r.out.substr(brace))["prefs"]["TruckSelected"],
              cases[i].truck_after);
  }
}

// Every mission from a fresh store, twice with the same seed.
TEST_F(SkipwagonSimTest, TheAutopilotCompletesAllTenMissionsInOrder) {
#if SW_SANITIZED
  // About fifteen minutes under the sanitizers; the dev build runs it, and the sanitizer run
  // still plays missions 1-3 twice in the determinism test below.
  GTEST_SKIP() << "runs in the build without sanitizers";
#endif
  const std::vector<std::string> args = {"--autoplay", "--missions", "all",
                                         "--state",    "--seed",     "3"};
  const SimRun first = run_program(args);
  ASSERT_EQ(first.code, 0) << first.out << first.err;

  const std::regex line(R"(mission (\d+): (\w+), time (\d+) s, payout (-?\d+), balance (-?\d+))");
  std::vector<int> order;
  long payouts = 0, last_balance = 0;
  for (auto it = std::sregex_iterator(first.out.begin(), first.out.end(), line);
       it != std::sregex_iterator(); ++it) {
    order.push_back(std::stoi((*it)[1]));
    EXPECT_EQ((*it)[2], "completed") << it->str();
    payouts += std::stol((*it)[4]);
    last_balance = std::stol((*it)[5]);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  const auto state = nlohmann::json::parse(first.out.substr(first.out.find('{')));
  EXPECT_EQ(state["prefs"]["UnlockedMissions"], 9);
  EXPECT_EQ(state["prefs"]["Truck1"], 1);
  EXPECT_EQ(state["prefs"]["TruckSelected"], 1) << "truck 1 was bought but not driven";
  // No rewarded videos are watched, so the balance is the payouts less truck 1's 3000 (bought
  // in the garage, between missions, so no mission's payout includes it).
  EXPECT_EQ(state["prefs"]["RewardedCoins"], last_balance);
  EXPECT_EQ(last_balance, payouts - 3000);
  EXPECT_EQ(first.err.find("MissingReference"), std::string::npos) << first.err;
  EXPECT_EQ(first.err.find("is missing"), std::string::npos) << first.err;
}

TEST_F(SkipwagonSimTest, TheSameSeedRepeatsTheRunLineForLineAndStateForState) {
  const std::vector<std::string> args = {"--autoplay", "--missions", "1-3",
                                         "--state",    "--seed",     "3"};
  // Two runs side by side: the same lines and the same state JSON.
  auto a = std::async(std::launch::async, [&] { return run_program(args); });
  auto b = std::async(std::launch::async, [&] { return run_program(args); });
  const SimRun first = a.get(), second = b.get();
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_NE(first.out.find("mission 3: completed"), std::string::npos) << first.out;
  EXPECT_EQ(second.out, first.out);
}

}  // namespace
