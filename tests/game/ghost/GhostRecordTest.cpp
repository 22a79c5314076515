/*
 * Checks the ghost's recorded run without a scene or a truck: poses go in through add, are read
 * back for a moment in time with at, and travel as text through encode and decode. A synthetic
 * drive supplies the records for the round trip, the damage cases and the merge cases. The last
 * test puts encoded records into an in-memory preferences store and lets a commit settle two
 * competing ones by the rules GhostStore installs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "game/ghost/GhostRecord.h"
#include "game/ghost/GhostStore.h"

using game::GhostRecord;

namespace {

// A drive of `seconds` at 12 m/s, turning left through south (the heading wraps at 180), then
// placed 40 m away as a loading scene places the truck, and on again.
GhostRecord drive(int seconds) {
  GhostRecord r;
  r.subject = 7;
  r.seconds = seconds;
  r.height = 0.62f;
  float x = 10.0f, z = -20.0f, yaw = 150.0f;
  for (int i = 0; i < seconds * GhostRecord::kRateHz; ++i) {
    // The jump comes on top of the sample's ordinary 2.4 m step (12 m/s at 5 samples a second); in
    // a 30 s drive it falls on sample 75 of 150.
    if (i == seconds * GhostRecord::kRateHz / 2) x += 40.0f;  // placed
    yaw += 1.7f;
    // Keeps the heading in [-180, 180): starting from 150, the 18th sample reaches 180.6 and
    // becomes -179.4.
    if (yaw >= 180.0f) yaw -= 360.0f;
    const float a = yaw * 3.14159265f / 180.0f;
    x -= std::sin(a) * 12.0f / GhostRecord::kRateHz;
    z -= std::cos(a) * 12.0f / GhostRecord::kRateHz;
    r.add({x, z, yaw});
  }
  return r;
}

TEST(GhostRecordTest, ARunSurvivesItsTextToWithinItsStepsAndStaysSmall) {
  const GhostRecord r = drive(450);  // the longest mission limit
  const std::string text = r.encode();
  // 450 s at 5 samples a second is 2250 poses, which leaves about 9 characters for each.
  EXPECT_LT(text.size(), 20u * 1024u) << "a mission's record";
  const auto back = GhostRecord::decode(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->subject, 7u);
  EXPECT_EQ(back->seconds, 450);
  EXPECT_NEAR(back->height, 0.62f, 0.01f);
  ASSERT_EQ(back->poses().size(), r.poses().size());
  // Compared with the poses the record holds, not the raw values given to add, so the tolerance
  // can be far finer than the 5 cm position steps.
  for (std::size_t i = 0; i < r.poses().size(); ++i) {
    EXPECT_NEAR(back->poses()[i].x, r.poses()[i].x, 1e-3f) << i;
    EXPECT_NEAR(back->poses()[i].z, r.poses()[i].z, 1e-3f) << i;
    // Headings of 179.9 and -179.9 differ by 359.8 as numbers; the remainder folds that to -0.2.
    EXPECT_NEAR(std::remainder(back->poses()[i].yaw_degrees - r.poses()[i].yaw_degrees, 360.0f),
                0.0f, 1e-3f)
        << i;
  }
}

TEST(GhostRecordTest, BetweenSamplesTheGhostGlidesTheShortWayRoundAndJumpsWhenPlaced) {
  GhostRecord r;
  r.add({0, 0, 179.5f});
  r.add({0, -2, -179.5f});   // 1 degree further left, across the wrap
  r.add({30, -2, -179.5f});  // placed
  // Samples are 0.2 s apart, so this is half way between the first two; averaging the headings as
  // plain numbers would give 0.
  const auto mid = r.at(0.1);
  EXPECT_NEAR(mid.z, -1.0f, 1e-4f);
  EXPECT_NEAR(std::remainder(mid.yaw_degrees, 360.0f), 180.0f, 0.3f) << "not the long way";
  // Half way into the 30 m jump, where gliding would give 15.
  EXPECT_NEAR(r.at(0.3).x, 0.0f, 1e-4f) << "held until the placed sample";
  EXPECT_NEAR(r.at(0.4).x, 30.0f, 1e-4f);
  // Times before the first sample or after the last give the end poses.
  EXPECT_NEAR(r.at(-5).z, 0.0f, 1e-4f);
  EXPECT_NEAR(r.at(99).x, 30.0f, 1e-4f);
  const auto back = GhostRecord::decode(r.encode());
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->at(0.3).x, 0.0f, 1e-4f) << "the jump survives the text";
}

TEST(GhostRecordTest, DamagedTruncatedAndOversizedTextsDecodeToNothing) {
  const std::string text = drive(30).encode();
  // Starts at 0, so the empty text is refused too.
  for (std::size_t n = 0; n < text.size(); ++n)
    ASSERT_FALSE(GhostRecord::decode(text.substr(0, n))) << "cut at " << n;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string bad = text;
    bad[i] = bad[i] == 'A' ? 'B' : 'A';
    ASSERT_FALSE(GhostRecord::decode(bad)) << "letter " << i;
  }
  EXPECT_FALSE(GhostRecord::decode(text + "AAAA")) << "trailing bytes";
  EXPECT_FALSE(GhostRecord::decode(std::string(GhostRecord::kMaxText + 4, 'A')));
  // Well-sealed bytes that claim more samples than they hold, or more than a record may.
  EXPECT_FALSE(GhostRecord::decode(GhostRecord::seal(
      {'G', 'h', 1, 5, 1, 0, 0, 0, 10, 0, 60, 0, 0xff, 0xff, 0x80, 0, 0, 0, 0, 0, 0})));
  EXPECT_FALSE(GhostRecord::decode(
      GhostRecord::seal({'G', 'h', 1, 5, 1, 0, 0, 0, 10, 0, 60, 0, 2, 0, 0x80, 0, 0, 0, 0, 0, 0})));
  // The refused bytes just above with three more at the end: it was the missing bytes that
  // condemned them, not the header.
  EXPECT_TRUE(GhostRecord::decode(GhostRecord::seal(
      {'G', 'h', 1, 5, 1, 0, 0, 0, 10, 0, 60, 0, 2, 0, 0x80, 0, 0, 0, 0, 0, 0, 1, 2, 3})));
  // A position of -32768 steps: one the encoder never writes, so it could not be kept as read.
  EXPECT_FALSE(GhostRecord::decode(GhostRecord::seal(
      {'G', 'h', 1, 5, 1, 0, 0, 0, 10, 0, 60, 0, 1, 0, 0x80, 0, 0x80, 0, 0, 0, 0})));
}

TEST(GhostRecordTest, ARecordStopsGrowingAtItsLargestSize) {
  GhostRecord r;
  // x climbs 1 m a sample and drops back 96 m after 97 of them, so the full record holds jumps as
  // well as small steps.
  for (std::size_t i = 0; i < GhostRecord::kMaxPoses + 50; ++i)
    r.add({static_cast<float>(i % 97), 0, 0});
  EXPECT_EQ(r.poses().size(), GhostRecord::kMaxPoses);
  const std::string text = r.encode();
  EXPECT_LE(text.size(), GhostRecord::kMaxText);
  EXPECT_TRUE(GhostRecord::decode(text));
}

// A copy that loaded the store while another held it keeps, of two records both changed, the
// usable one, the later day's for the daily route, else the faster run.
TEST(GhostRecordTest, ACopyThatWaitedForTheStoreKeepsTheBetterRecordOfTwo) {
  const auto record = [](std::uint32_t subject, int seconds) {
    GhostRecord r = drive(seconds);
    r.subject = subject;
    return r.encode();
  };
  struct Case {
    const char* what;
    std::string key, mine, theirs, kept;
  };
  const std::string slow = record(3, 90), fast = record(3, 70);
  const std::string monday = record(20270104, 80), tuesday = record(20270105, 200);
  // Both damaged texts come from the faster run, so being usable must outrank speed.
  const Case cases[] = {
      {"faster there", "Ghost3", slow, fast, fast},
      {"faster here", "Ghost3", fast, slow, fast},
      {"damaged there", "Ghost3", slow, fast.substr(0, fast.size() / 2), slow},
      {"damaged here", "Ghost3", "x" + fast, slow, slow},
      {"a later day there, slower", "GhostDaily", monday, tuesday, tuesday},
      {"a later day here, slower", "GhostDaily", tuesday, monday, tuesday},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto storage = std::make_shared<engine::MemoryPrefsBackend::Storage>();
    // Mine and theirs both differ from this value, so both sides count as changed.
    storage->data[c.key] = std::string("base");
    // Held while prefs is built and released before the commit; in between, the other copy's value
    // goes straight into the shared storage, behind prefs' back.
    storage->held_elsewhere = true;
    engine::LogCapture quiet;
    engine::Prefs prefs(std::make_unique<engine::MemoryPrefsBackend>(storage));
    game::GhostStore::install_merge_rules(prefs);
    prefs.set_string(c.key, c.mine);
    storage->data[c.key] = c.theirs;
    storage->held_elsewhere = false;
    ASSERT_TRUE(prefs.commit());
    EXPECT_EQ(storage->data[c.key], engine::PrefValue{c.kept});
  }
}

}  // namespace
