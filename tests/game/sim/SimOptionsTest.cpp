/*
 * Checks how command-line words become sim options, without starting a game. parse returns the
 * options together with an error text, and ok() must be checked before the options are used.
 * Mission lists go through parse_missions, which can also be called alone and answers a refused
 * list with no missions and a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/SimOptions.h"

using game::SimOptions;

namespace {

TEST(SimOptionsTest, DefaultsAndEveryOptionTakeEffect) {
  const auto none = SimOptions::parse(std::vector<std::string>{});
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.options.fps, 60);
  EXPECT_TRUE(none.options.data_dir.empty());  // a fresh temporary folder
  EXPECT_EQ(none.options.missions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // With neither --frames nor --seconds given there is no limit, and the result tests as false.
  EXPECT_FALSE(none.options.frame_limit());

  const auto all =
      SimOptions::parse({"--fps", "30", "--data-dir", "/tmp/x", "--seed", "7", "--autoplay",
                         "--missions", "2,4-5", "--state", "--frames", "900", "--seconds", "20"});
  ASSERT_TRUE(all.ok()) << all.error;
  const SimOptions& o = all.options;
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.data_dir, "/tmp/x");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_TRUE(o.autoplay && o.state);
  EXPECT_EQ(o.missions, (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(o.frame_limit(), 600);  // 20 s at 30 fps comes before 900 frames

  // 4294967295 is the largest unsigned 32-bit value, so a seed read through a signed int would not
  // survive.
  const auto monkey = SimOptions::parse({"--monkey", "4294967295", "--presses", "20"});
  ASSERT_TRUE(monkey.ok()) << monkey.error;
  EXPECT_EQ(monkey.options.monkey, 4294967295u);
  EXPECT_EQ(monkey.options.presses, 20);

  // A day's route alone, or after the listed missions.
  const auto daily = SimOptions::parse({"--autoplay", "--daily", "2028-02-29"});
  ASSERT_TRUE(daily.ok()) << daily.error;
  // The date is packed as year, month and day digits: 2028 * 10000 + 2 * 100 + 29 = 20280229. 2028
  // is a leap year, so 29 February is accepted, while the same day in 2027 is refused further
  // down.
  EXPECT_EQ(daily.options.daily, 20280229);
  // --daily without --missions drops the default list of ten, so only the day's route is played.
  EXPECT_TRUE(daily.options.missions.empty());
  const auto after =
      SimOptions::parse({"--autoplay", "--missions", "1-2", "--daily", "2027-01-04"});
  ASSERT_TRUE(after.ok()) << after.error;
  EXPECT_EQ(after.options.missions, (std::vector<int>{1, 2}));
}

TEST(SimOptionsTest, MissionListsReadRangesAndRefuseWhatNamesNoMission) {
  struct Case {
    const char* list;
    std::vector<int> missions;  // empty: refused
  };
  // Missions keep the order in which they are first named and repeats are dropped: "3-3,1,3" gives
  // 3, then 1, and the last 3 adds nothing. A backward range, an open range or an empty item
  // refuses the whole list, not just that item.
  for (const Case& c : {Case{"1,3-5", {1, 3, 4, 5}}, Case{"10", {10}}, Case{"3-3,1,3", {3, 1}},
                        Case{"all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, Case{"0", {}}, Case{"11", {}},
                        Case{"5-3", {}}, Case{"1,,2", {}}, Case{"1-", {}}, Case{"one", {}},
                        Case{"", {}}, Case{"1,", {}}}) {
    std::string error;
    EXPECT_EQ(SimOptions::parse_missions(c.list, error), c.missions) << c.list;
    // A message must appear exactly when the list is refused, so a caller can rely on either sign.
    EXPECT_EQ(error.empty(), !c.missions.empty()) << c.list << ": " << error;
  }
}

TEST(SimOptionsTest, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // --data-dir followed by --state shows that an option is not swallowed as the value of the one
  // before it. "1e3" and "nan" are forms a lenient number reader would accept.
  for (const Case& c : {
           Case{{"--fps", "0"}, "--fps 0: expected a whole number of frames per second"},
           Case{{"--fps", "sixty"}, "--fps sixty"},
           Case{{"--fps"}, "--fps needs a value"},
           Case{{"--data-dir", "--state"}, "--data-dir needs a value"},
           Case{{"--seed", "-1"}, "--seed -1"},
           Case{{"--frames", "1e3"}, "--frames 1e3"},
           Case{{"--seconds", "-2"}, "--seconds -2"},
           Case{{"--seconds", "nan"}, "--seconds nan"},
           Case{{"--missions", "1"}, "--missions only goes with --autoplay"},
           Case{{"--autoplay", "--missions", "12"}, "'12' is outside missions 1 to 10"},
           Case{{"--autoplay", "--script", "a"}, "exclude each other"},
           Case{{"--monkey", "x"}, "--monkey x: expected a seed"},
           Case{{"--monkey", "1", "--presses", "-5"}, "--presses -5"},
           Case{{"--monkey", "1", "--autoplay"}, "--monkey goes with neither"},
           Case{{"--turbo"}, "unknown option '--turbo'"},
           Case{{"--daily", "2027-02-29"}, "--daily 2027-02-29: expected a date YYYY-MM-DD"},
           Case{{"--daily", "tomorrow"}, "--daily tomorrow: expected a date"},
           Case{{"--daily"}, "--daily needs a value"},
       }) {
    const auto p = SimOptions::parse(c.args);
    EXPECT_FALSE(p.ok()) << c.args[0];
    // Only a part of the message is compared, so a case can give just the words that matter to it.
    EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
  }
}

}  // namespace
