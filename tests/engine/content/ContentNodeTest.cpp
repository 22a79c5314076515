/*
 * Parses small JSON texts and checks both the typed values read from them and the exact wording of
 * the errors. Reads walk from the document node through members and entries, and a failed read
 * throws a ContentError that carries the file name and the path walked so far. A helper turns that
 * exception into text, so failures can be compared as strings.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentNode.h"

using engine::ContentError;
using engine::ContentNode;

namespace {

// The second mission holds a time that is text and a start with two numbers, for the error cases.
// The two colours show both accepted forms, hex text and a list.
const char* kMissions = R"({
  "missions": [
    {"name": "First", "time": 120, "start": [1, 0, 2], "colour": "#ffeb04"},
    {"name": "Second", "time": "long", "start": [1, 0], "colour": [0, 1, 0.5, 1]}
  ]
})";

// The message a reader gets for the read, or "" when it succeeds.
template <class F>
std::string error_of(F&& read) {
  // Only ContentError is caught. Another exception type escapes and fails the test, which keeps
  // readers to that one error type.
  try {
    read();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(ContentNodeTest, TypedReadsGiveValues) {
  auto doc = ContentNode::parse("missions.json", kMissions);
  auto first = doc["missions"].at(0);
  EXPECT_EQ(first["name"].as_string(), "First");
  EXPECT_EQ(first["time"].as_int(1, 1000), 120);
  EXPECT_EQ(first["start"].as_vec3(), engine::Vec3(1, 0, 2));
  // The green part of the hex text is eb, or 235 of 255.
  EXPECT_NEAR(first["colour"].as_color().g, 235 / 255.0, 1e-6);
  EXPECT_EQ(doc["missions"].at(1)["colour"].as_color(), (engine::Color{0, 1, 0.5f, 1}));
  // An absent member yields the given default here, whereas indexing with a missing name throws.
  EXPECT_EQ(first.get_int("tick", 10), 10);
  EXPECT_EQ(doc["missions"].size(), 2u);
}

TEST(ContentNodeTest, ErrorsNameTheFileThePathAndTheProblem) {
  auto doc = ContentNode::parse("missions.json", kMissions);
  auto second = doc["missions"].at(1);
  struct Case {
    std::string expected;
    std::function<void()> read;
  };
  // Paths count entries from 0. A missing member is reported at the object that lacks it, and a
  // missing entry at its list, since neither has a node of its own.
  const std::vector<Case> cases = {
      {"missions.json: missions[1].time: should be an integer, but is a text",
       [&] { second["time"].as_int(); }},
      {"missions.json: missions[1].start: should be a list of three numbers [x, y, z]",
       [&] { second["start"].as_vec3(); }},
      {"missions.json: missions[1]: is missing the member \"stops\"", [&] { second["stops"]; }},
      {"missions.json: missions: has 2 entries; entry 5 is needed", [&] { doc["missions"].at(5); }},
      {"missions.json: missions[0].time: should be between 1 and 100, but is 120",
       [&] { doc["missions"].at(0)["time"].as_int(1, 100); }},
      {"missions.json: missions[0].name: should be a colour \"#rrggbb\" or \"#rrggbbaa\"",
       [&] { doc["missions"].at(0)["name"].as_color(); }},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.read), c.expected);
}

TEST(ContentNodeTest, BrokenAndMissingFilesAreErrorsNotCrashes) {
  // The text is 16 bytes long, so byte 17 is the point just past the end where the parser ran out.
  // The top node has no path and is written as (top).
  EXPECT_EQ(error_of([] { ContentNode::parse("town.json", "{\"roads\": [1, 2,"); }),
            "town.json: (top): not valid JSON (byte 17)");
  // Found by the content fuzzer: this once escaped as an uncaught out_of_range.
  EXPECT_EQ(error_of([] { ContentNode::parse("town.json", "{\"spacing\": 1e999}"); }),
            "town.json: (top): holds a number JSON cannot represent");
  // A file loaded from disk is named by the whole path it was given.
  EXPECT_EQ(error_of([] { ContentNode::load("/nonexistent/town.json"); }),
            "/nonexistent/town.json: (top): cannot be read");
}

}  // namespace
