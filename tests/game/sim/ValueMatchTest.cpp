/*
 * Checks the comparisons a script can write, such as "> 499" or "contains x". The parse helper
 * splits a line into words and hands them to ValueMatch::parse, and the tests then try the
 * resulting match on texts and numbers, or look at the error when there is none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/sim/ScriptTokens.h"
#include "game/sim/ValueMatch.h"

using game::ValueMatch;

namespace {

std::optional<ValueMatch> parse(const std::string& line, std::string& error,
                                ValueMatch::Op bare = ValueMatch::Op::Equal) {
  std::vector<std::string> words;
  EXPECT_TRUE(game::ScriptTokens::split(line, words, error)) << line;
  // ValueMatch::parse moves this index past the words it uses, so after a success it must equal
  // the word count; a leftover word would mean part of the line was ignored.
  std::size_t at = 0;
  auto m = ValueMatch::parse(words, at, bare, error);
  if (m) {
    EXPECT_EQ(at, words.size()) << line << ": every word is part of the match";
  }
  return m;
}

TEST(ValueMatchTest, TextsCompareAsTextsOrAsTheNumberTheyShow) {
  struct Case {
    const char* match;
    const char* found;
    bool held;
  };
  // Equality takes the whole text, so 500 does not match 5000, while the numeric operators pick
  // the number out of it. "01:59" counts as 1 * 60 + 59 = 119, so ">= 119" holds and "< 119" does
  // not. "~ 85 0.4" fails because 85.5 is 0.5 away.
  for (const Case& c : {
           Case{"\"Coins : 500\"", "Coins : 500", true},
           Case{"= \"Coins : 500\"", "Coins : 5000", false},
           Case{"contains \"disposal site\"", "Take it to the disposal site.", true},
           Case{"starts-with Take", "Take it", true},
           Case{"starts-with it", "Take it", false},
           Case{"> 499", "Coins : 500", true},
           Case{"< 10", "00:09", true},  // a clock reads as seconds
           Case{">= 119", "01:59", true},
           Case{"< 119", "01:59", false},
           Case{"~ 85.5 0.01", "85.50%", true},
           Case{"~ 85 0.4", "85.50%", false},
           Case{"<= -2", "lap -2.5 s", true},  // the sign belongs to the number
           Case{"> 0", "no number here", false},
       }) {
    std::string error;
    const auto m = parse(c.match, error);
    ASSERT_TRUE(m) << c.match << ": " << error;
    EXPECT_EQ(m->matches_text(c.found), c.held) << c.match << " against " << c.found;
  }
}

TEST(ValueMatchTest, NumbersCompareAtTheirPrecisionAndABareValueCanMeanContains) {
  std::string error;
  // 0.1f widened to double is about 0.1000000015, not 0.1, so the two are equal only when compared
  // as floats, which the second argument asks for.
  EXPECT_TRUE(parse("0.1", error)->matches_number(0.1f, true))
      << "a float reads at float precision";
  EXPECT_FALSE(parse("0.1", error)->matches_number(0.1f, false));
  EXPECT_TRUE(parse("~ 0.2 0.01", error)->matches_number(0.205));
  EXPECT_FALSE(parse("> 8", error)->matches_number(8));
  // The fallback operator applies because the line starts with no operator word.
  EXPECT_TRUE(parse("play.google", error, ValueMatch::Op::Contains)
                  ->matches_text("https://play.google.com/store"));
}

TEST(ValueMatchTest, AMalformedComparisonSaysWhatItNeeds) {
  struct Case {
    const char* match;
    const char* says;
  };
  for (const Case& c : {
           Case{"<", "'<' needs a number"},
           Case{"> many", "'>' compares numbers, and 'many' is not one"},
           Case{"~ 5", "'~' needs a number and a tolerance"},
           Case{"~ 5 -1", "'~' takes a tolerance of 0 or more"},
           Case{"contains", "'contains' needs a value"},
       }) {
    std::string error;
    EXPECT_FALSE(parse(c.match, error)) << c.match;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.match << ": " << error;
  }
}

}  // namespace
