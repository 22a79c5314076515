// A save under power loss and under failing system calls, through the store's file-system
// interface: the states a crash could leave, and each step of a save failing with each errno.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/MemoryFileSystem.h"

namespace engine {
namespace {

using test::crash_states;
using test::Disk;
using test::FsOp;
using test::MemoryFileSystem;

const std::string kDir = "/data/skipwagon";
const PrefsData kOld{{"RewardedCoins", 1700}, {"UnlockedMissions", 9}, {"IsRateBtnClick", "yes"}};
const PrefsData kNew{{"RewardedCoins", 2700}, {"UnlockedMissions", 9}, {"IsRateBtnClick", "yes"}};

// A disk holding `data` as the game saved it (or no folder at all when `data` is null).
Disk disk_with(const PrefsData* data) {
  auto files = std::make_unique<MemoryFileSystem>();
  MemoryFileSystem* raw = files.get();
  FilePrefsBackend backend(kDir, std::move(files));
  if (data) {
    EXPECT_TRUE(backend.save(*data));
  }
  return raw->disk();
}

struct Outcome {
  PrefsData loaded;
  bool damaged = false;  // the load found a damaged file (a mix or nothing)
};

Outcome load_from(const Disk& disk) {
  LogCapture log;
  FilePrefsBackend backend(kDir, std::make_unique<MemoryFileSystem>(disk));
  Outcome o;
  o.loaded = backend.load();
  o.damaged = log.contains("damaged");
  return o;
}

struct Scenario {
  const char* what;
  bool existing;  // a store is there before the save
};
const Scenario kScenarios[] = {{"first save, folder missing", false}, {"replacing a store", true}};

// Saves kNew over the scenario's disk on a file system set up by `tune`, and checks every state
// a power loss at any point could leave. Returns how many states were bad (0 for a safe save)
// and adds the number of distinct states to `count`.
int bad_crash_states(const Scenario& sc, void (*tune)(MemoryFileSystem&), int& count) {
  const PrefsData old = sc.existing ? kOld : PrefsData{};
  const Disk before = disk_with(sc.existing ? &kOld : nullptr);
  auto files = std::make_unique<MemoryFileSystem>(before);
  MemoryFileSystem* fs = files.get();
  tune(*fs);
  FilePrefsBackend backend(kDir, std::move(files));
  EXPECT_EQ(backend.load(), old);
  const Disk start = fs->disk();  // what load() left is all on the disk
  fs->clear_ops();
  const bool saved = backend.save(kNew);
  const auto& ops = fs->ops();

  int bad = 0;
  for (std::size_t prefix = 0; prefix <= ops.size(); ++prefix) {
    for (const Disk& state : crash_states(start, ops, prefix)) {
      ++count;
      const Outcome o = load_from(state);
      // Once save() has returned true, the new store must survive any crash.
      const bool done = saved && prefix == ops.size();
      const bool ok = !o.damaged && (o.loaded == kNew || (!done && o.loaded == old));
      if (!ok) ++bad;
    }
  }
  return bad;
}

TEST(SaveCrashStatesTest, EveryStateAPowerLossCanLeaveLoadsAsTheOldOrTheNewStore) {
  int states = 0;
  for (const Scenario& sc : kScenarios) {
    SCOPED_TRACE(sc.what);
    EXPECT_EQ(bad_crash_states(
                  sc, [](MemoryFileSystem&) {}, states),
              0);
  }
  RecordProperty("crash_states", states);
  std::printf("crash states checked: %d\n", states);
  EXPECT_GT(states, 20) << "the enumeration itself must reach the interesting states";
}

TEST(SaveCrashStatesTest, LeavingOutTheFileFlushTheRenameOrTheFolderFlushLosesAStore) {
  // Each switch makes the file system act as if the store never made that call; the crash
  // states must then catch the store losing data, or the check above proves nothing.
  struct Drop {
    const char* call;
    void (*tune)(MemoryFileSystem&);
  };
  const Drop drops[] = {
      {"fsync of the file", [](MemoryFileSystem& f) { f.drop_file_sync = true; }},
      {"rename", [](MemoryFileSystem& f) { f.drop_rename = true; }},
      {"fsync of the folder", [](MemoryFileSystem& f) { f.drop_dir_sync = true; }},
  };
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.call);
    int states = 0;
    EXPECT_GT(bad_crash_states(kScenarios[1], d.tune, states), 0);
  }
  // A first save must also make its new folder's entry durable.
  int states = 0;
  EXPECT_GT(bad_crash_states(
                kScenarios[0], [](MemoryFileSystem& f) { f.drop_dir_sync = true; }, states),
            0);
}

TEST(SaveFaultInjectionTest, AnyStepFailingKeepsThePreviousStoreAndSaysSo) {
  // The steps of one clean save, counted on a recording file system.
  int steps = 0;
  int rename_step = -1;
  {
    auto files = std::make_unique<MemoryFileSystem>(disk_with(&kOld));
    MemoryFileSystem* fs = files.get();
    FilePrefsBackend backend(kDir, std::move(files));
    backend.load();
    fs->clear_ops();
    ASSERT_TRUE(backend.save(kNew));
    steps = static_cast<int>(fs->ops().size());
    for (int i = 0; i < steps; ++i) {
      if (fs->ops()[i].kind == FsOp::Kind::Rename) rename_step = i;
    }
  }
  ASSERT_GE(rename_step, 0);
  ASSERT_GE(steps, 5);
  struct Err {
    int err;
    const char* reason;
  };
  const Err errs[] = {{ENOSPC, "the disk is full"},
                      {EROFS, "the save folder is read-only"},
                      {EACCES, "no permission to write the save folder"},
                      {EIO, "the disk reported an error"}};
  for (int step = 0; step < steps; ++step) {
    for (const Err& e : errs) {
      SCOPED_TRACE("step " + std::to_string(step) + ", " + e.reason);
      auto files = std::make_unique<MemoryFileSystem>(disk_with(&kOld));
      MemoryFileSystem* fs = files.get();
      LogCapture log;
      Prefs prefs(std::make_unique<FilePrefsBackend>(kDir, std::move(files)));
      int seen = 0;
      fs->fault = [&](const FsOp&) { return seen++ == step ? e.err : 0; };
      prefs.set_int("RewardedCoins", 2700);
      EXPECT_FALSE(prefs.commit());
      EXPECT_EQ(prefs.save_status(), (SaveStatus{false, e.reason}));
      EXPECT_TRUE(log.contains("cannot save")) << "the failure is logged";
      EXPECT_EQ(prefs.get_int("RewardedCoins"), 2700) << "play goes on with the new value";
      fs->fault = nullptr;
      // Before the rename the previous store is untouched; a failure after it (the folder's
      // flush) leaves the new one in place, which is no loss either.
      const Outcome after = load_from(fs->disk());
      EXPECT_FALSE(after.damaged);
      EXPECT_EQ(after.loaded, step <= rename_step ? kOld : kNew);
      for (const std::string& name : fs->list(kDir)) {
        EXPECT_EQ(name.find("tmp"), std::string::npos) << name << " was left behind";
      }
      // Saving works again: the next try stores the new values and clears the notice.
      EXPECT_TRUE(prefs.commit());
      EXPECT_TRUE(prefs.save_status().works);
      EXPECT_EQ(load_from(fs->disk()).loaded, kNew);
    }
  }
}

TEST(SaveFaultInjectionTest, ALastingFailureIsLoggedOnceAndSoIsItsEnd) {
  // Each try writes a temp file of a new name; the log line must not tell the tries apart by it.
  auto files = std::make_unique<MemoryFileSystem>(disk_with(&kOld));
  MemoryFileSystem* fs = files.get();
  LogCapture log;
  Prefs prefs(std::make_unique<FilePrefsBackend>(kDir, std::move(files)));
  fs->fault = [](const FsOp& op) { return op.kind == FsOp::Kind::Write ? ENOSPC : 0; };
  prefs.set_int("RewardedCoins", 2700);
  for (int tries = 0; tries < 5; ++tries) EXPECT_FALSE(prefs.commit());
  EXPECT_EQ(log.count("cannot save"), 1) << log.lines().size() << " lines";
  // Another cause is news, and is said once too.
  fs->fault = [](const FsOp& op) { return op.kind == FsOp::Kind::Sync ? EIO : 0; };
  for (int tries = 0; tries < 5; ++tries) EXPECT_FALSE(prefs.commit());
  EXPECT_EQ(log.count("cannot save"), 2);
  fs->fault = nullptr;
  EXPECT_TRUE(prefs.commit());
  prefs.set_int("RewardedCoins", 2800);
  EXPECT_TRUE(prefs.commit());
  EXPECT_EQ(log.count("prefs: saved"), 1) << "the end of the failure, once";
}

}  // namespace
}  // namespace engine
