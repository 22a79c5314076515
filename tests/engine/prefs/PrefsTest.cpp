/*
 * Checks how a Prefs store keeps values in memory, decides when a save is needed, and gets them
 * into its backend. A setter marks the store dirty, and commit(), commit_when_due() or the
 * destructor then passes the data to the memory backend. The tests hold the same Storage object as
 * that backend, so they can read its data and save counters directly. They also flip fail_saves
 * and held_elsewhere there while a store is open, to play a broken disk or a second running copy.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"

namespace engine {
namespace {

using Storage = MemoryPrefsBackend::Storage;

// A store over shared memory storage, so a test can inspect what was saved and open a second
// store on it as a restart would.
class PrefsTest : public ::testing::Test {
 protected:
  // Each call builds a new backend on the same storage_. A store saves its pending writes when
  // destroyed, so let the old one go before opening another that should load them.
  std::unique_ptr<Prefs> open() {
    return std::make_unique<Prefs>(std::make_unique<MemoryPrefsBackend>(storage_));
  }

  // gtest builds a new fixture for each test, so data, flags and counters start fresh.
  std::shared_ptr<Storage> storage_ = std::make_shared<Storage>();
};

TEST_F(PrefsTest, AbsentKeysReadTheirDefaultsAndNeedNoSave) {
  auto prefs = open();
  EXPECT_EQ(prefs->get_int("volume"), 0);
  EXPECT_EQ(prefs->get_int("volume", 7), 7);
  EXPECT_EQ(prefs->get_string("name"), "");
  EXPECT_EQ(prefs->get_string("name", "Ana"), "Ana");
  EXPECT_FALSE(prefs->has_key("volume"));
  EXPECT_FALSE(prefs->dirty());
  // commit() also returns true when there was nothing to write, so only the save counter shows
  // that the backend was left alone.
  EXPECT_TRUE(prefs->commit());
  EXPECT_EQ(storage_->saves, 0);
}

TEST_F(PrefsTest, WritesAreReadAtOnceAndOneCommitSavesThemAll) {
  auto prefs = open();
  prefs->set_int("volume", -3);
  prefs->set_string("name", "Ana");
  // The default differs from the stored value, so falling back to it could not pass for a real
  // read.
  EXPECT_EQ(prefs->get_int("volume", 9), -3);
  EXPECT_EQ(prefs->get_string("name"), "Ana");
  EXPECT_TRUE(prefs->has_key("volume"));
  EXPECT_TRUE(prefs->dirty());

  EXPECT_TRUE(prefs->commit());
  EXPECT_FALSE(prefs->dirty());
  EXPECT_EQ(storage_->saves, 1);
  EXPECT_EQ(storage_->data, (PrefsData{{"volume", -3}, {"name", "Ana"}}));

  EXPECT_TRUE(prefs->commit());
  EXPECT_EQ(storage_->saves, 1) << "a clean store must not save again";
}

// Dirtiness comes from comparing the new value with the one held, not from a setter having been
// called.
TEST_F(PrefsTest, RewritingTheSameValueDoesNotCostASave) {
  auto prefs = open();
  prefs->set_int("volume", 5);
  prefs->set_string("name", "Ana");
  ASSERT_TRUE(prefs->commit());
  prefs->set_int("volume", 5);
  prefs->set_string("name", "Ana");
  EXPECT_FALSE(prefs->dirty());
}

TEST_F(PrefsTest, WritingTheOtherKindReplacesTheKeyAndSurvivesReload) {
  {
    // No commit here: the closing brace destroys the store, and that saves the data the reopened
    // one loads.
    auto prefs = open();
    prefs->set_int("to_text", 5);
    prefs->set_string("to_text", "five");
    prefs->set_string("to_int", "six");
    prefs->set_int("to_int", 6);
    // A key holds one kind at a time, and reading it as the other kind gives the caller's default,
    // as if it were absent.
    EXPECT_EQ(prefs->get_int("to_text", -1), -1);
    EXPECT_EQ(prefs->get_string("to_text"), "five");
    EXPECT_EQ(prefs->get_string("to_int", "none"), "none");
    EXPECT_EQ(prefs->get_int("to_int"), 6);
  }
  auto reopened = open();
  EXPECT_EQ(reopened->get_string("to_text"), "five");
  EXPECT_EQ(reopened->get_int("to_text", -1), -1);
  EXPECT_EQ(reopened->get_int("to_int"), 6);
  // Same number as a text: still a change of kind, so it must be saved.
  reopened->set_string("to_int", "6");
  EXPECT_TRUE(reopened->dirty());
}

TEST_F(PrefsTest, FailedSaveKeepsTheStoreDirtyUntilALaterCommitSucceeds) {
  auto prefs = open();
  storage_->fail_saves = true;
  prefs->set_int("volume", 4);
  {
    LogCapture log;
    EXPECT_FALSE(prefs->commit());
    EXPECT_EQ(log.lines().size(), 1u);
  }
  EXPECT_TRUE(prefs->dirty());
  prefs->set_string("name", "Ana");  // a write made while saves fail is part of the retry

  storage_->fail_saves = false;
  EXPECT_TRUE(prefs->commit());
  EXPECT_FALSE(prefs->dirty());
  EXPECT_EQ(storage_->failed_saves, 1);
  EXPECT_EQ(storage_->data, (PrefsData{{"volume", 4}, {"name", "Ana"}}));
}

TEST_F(PrefsTest, AFailingSaveIsRetriedWithBackOffAndReportedUntilItWorksAgain) {
  constexpr double kFrame = 1.0 / 60;  // seconds
  auto prefs = open();
  LogCapture log;
  storage_->fail_saves = true;
  prefs->set_int("volume", 4);
  // 3600 frames of 1/60 s make one minute. The waits double from 1 s to 16 s, and the next is
  // capped at 30 s, so the seventh try falls at 61 s, just outside the loop.
  for (int i = 0; i < 60 * 60; ++i) prefs->commit_when_due(kFrame);
  // Tries at 0, 1, 3, 7, 15 and 31 s of a minute: six, not one a frame.
  EXPECT_EQ(storage_->failed_saves, 6);
  EXPECT_EQ(prefs->save_status(), (SaveStatus{false, "the test refuses saves"}));
  // Counts changes of the status, not tries: six failures for the same reason are one change.
  EXPECT_EQ(prefs->save_status_changes(), 1);

  storage_->fail_saves = false;
  int frames = 0;
  for (; prefs->dirty() && frames < 60 * 60; ++frames) prefs->commit_when_due(kFrame);
  EXPECT_FALSE(prefs->dirty());
  EXPECT_LE(frames, 60 * 30 + 1) << "no wait is longer than 30 s";
  EXPECT_EQ(prefs->save_status(), SaveStatus{});
  EXPECT_EQ(prefs->save_status_changes(), 2);
  EXPECT_EQ(storage_->data, (PrefsData{{"volume", 4}}));

  // Success also resets the back-off; otherwise this write could sit through a leftover wait.
  prefs->set_int("volume", 5);
  prefs->commit_when_due(kFrame);
  EXPECT_FALSE(prefs->dirty()) << "once saving works, a write is saved in its own frame";
}

TEST_F(PrefsTest, ACopyThatLoadedWhileAnotherHeldTheStoreLoadsAgainBeforeItSaves) {
  // What this copy loads now becomes the base that the later merge compares both sides with.
  storage_->data = {{"coins", 500}, {"music", 0}, {"name", "Ana"}, {"level", 1}};
  storage_->held_elsewhere = true;
  LogCapture log;
  auto prefs = open();
  EXPECT_EQ(prefs->save_status(), (SaveStatus{false, MemoryPrefsBackend::kHeldElsewhere}));
  // "coins" adds what this copy earned to the other's balance; other keys both copies changed
  // take this copy's value.
  prefs->set_merge_rule(
      "coins",
      [](const PrefValue* base, const PrefValue& mine, const PrefValue& theirs) -> PrefValue {
        // Here 1000 + 600 - 500 = 1100. A null base counts as 0, so both amounts are then added in
        // full.
        return std::get<std::int32_t>(theirs) + std::get<std::int32_t>(mine) -
               (base ? std::get<std::int32_t>(*base) : 0);
      });
  prefs->set_int("coins", 600);  // earned 100 here
  prefs->set_int("music", 1);
  prefs->set_string("name", "Bo");
  prefs->set_int("new here", 7);
  for (int second = 0; second < 60; ++second) prefs->commit_when_due(1.0);
  EXPECT_FALSE(prefs->commit()) << "never saved while the other copy holds it";
  // The other copy's last save before it lets go.
  storage_->data = {{"coins", 1000}, {"music", 0}, {"name", "Cy"}, {"level", 2}, {"new there", 3}};
  storage_->held_elsewhere = false;
  int waited = 0;
  for (; prefs->dirty() && waited < 60; ++waited) prefs->commit_when_due(1.0);
  EXPECT_LE(waited, 3) << "asks again every 2 s";
  // "music" and "name" were changed here, so this copy's values win, even over "Cy". "level" was
  // changed only by the other copy, so its 2 stays, and keys new on either side are both kept.
  EXPECT_EQ(storage_->data, (PrefsData{{"coins", 1100},
                                       {"music", 1},
                                       {"name", "Bo"},
                                       {"level", 2},
                                       {"new here", 7},
                                       {"new there", 3}}));
  EXPECT_EQ(prefs->get_int("level"), 2) << "this copy now shows what the other stored";
  EXPECT_TRUE(prefs->save_status().works);
  EXPECT_EQ(prefs->save_status_changes(), 2);
}

TEST_F(PrefsTest, ACopyWithNothingToSaveShowsTheOtherCopysStoreOnceItHasIt) {
  storage_->data = {{"level", 1}};
  storage_->held_elsewhere = true;
  LogCapture log;
  auto prefs = open();
  // Stands for a save by the other copy after this one loaded level 1.
  storage_->data = {{"level", 2}};
  storage_->held_elsewhere = false;
  // Two calls of 1 s reach the 2 s interval at which a held store is asked for again.
  for (int second = 0; second < 2; ++second) prefs->commit_when_due(1.0);
  EXPECT_EQ(prefs->get_int("level"), 2);
  EXPECT_TRUE(prefs->save_status().works);
  EXPECT_EQ(storage_->saves, 0) << "nothing of its own to write";
}

TEST_F(PrefsTest, DestroyingTheStoreCommitsPendingWrites) {
  // The temporary pointer dies at the end of this statement, so the destructor has saved before
  // the next line looks.
  open()->set_int("volume", 8);
  EXPECT_EQ(storage_->data, (PrefsData{{"volume", 8}}));
}

TEST_F(PrefsTest, CurrentIsTheNewestLiveStore) {
  // Stops the test at once if some store is still alive, since the checks below assume none is.
  ASSERT_EQ(Prefs::current(), nullptr);
  auto first = open();
  EXPECT_EQ(Prefs::current(), first.get());
  auto second = open();
  EXPECT_EQ(Prefs::current(), second.get());
  // Falling back to the older store means the live ones must all be remembered, not just the
  // latest.
  second.reset();
  EXPECT_EQ(Prefs::current(), first.get());
  auto third = open();
  first.reset();  // an older store going away must not unseat the newest
  EXPECT_EQ(Prefs::current(), third.get());
  third.reset();
  // The first store went while it was not current, yet it must have been forgotten too, or this
  // would return a dangling pointer.
  EXPECT_EQ(Prefs::current(), nullptr);
}

}  // namespace
}  // namespace engine
