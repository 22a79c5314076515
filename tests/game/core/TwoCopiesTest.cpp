// Two real processes of the game on one save folder: the first holds the store, the second
// loads it while the first plays on, so what the second holds goes stale.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "game/core/BestTimes.h"
#include "game/core/Coins.h"
#include "game/core/PrefKeys.h"
#include "game/core/ProgressRule.h"
#include "game/core/SavedProgress.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::FilePrefsBackend;
using engine::Prefs;
using engine::PrefsData;
using game::PrefKeys;
using game::ProgressRule;
using game::SavedProgress;

// A one-byte signal between the processes.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() {
    if (::pipe(fd) != 0) std::perror("pipe");
  }
  ~Pipe() {
    for (int f : fd)
      if (f >= 0) ::close(f);
  }
  void send() const {
    const char c = 1;
    if (::write(fd[1], &c, 1) != 1) std::perror("write");
  }
  bool wait() const {
    char c = 0;
    return ::read(fd[0], &c, 1) == 1;
  }
};

std::unique_ptr<Prefs> open_store(const fs::path& dir) {
  auto prefs = std::make_unique<Prefs>(std::make_unique<FilePrefsBackend>(dir));
  SavedProgress::install_merge_rules(*prefs);
  return prefs;
}

// Runs `body` in a child process; returns its pid. The child exits with body's result, after
// its store's destructor (a player quitting) has run.
template <typename Body>
pid_t spawn(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  return pid;
}

int exit_code(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Frames of the second copy until it saves, 1 s of real time each (it asks for the store
// every 2 s): two minutes of frames is far more than it needs.
bool play_until_saved(Prefs& prefs) {
  for (int frame = 0; frame < 120; ++frame) {
    prefs.commit_when_due(1.0);
    if (!prefs.dirty() && prefs.save_status().works) return true;
  }
  return false;
}

TEST(TwoCopiesTest, AStaleCopyThatGetsTheStoreLaterKeepsTheOtherCopysMission) {
  engine::test::TempDir temp;
  const fs::path dir = temp.path() / "skipwagon";
  {
    // Mission 1 done, 500 coins: mission 2 is open.
    FilePrefsBackend seed(dir);
    ASSERT_TRUE(seed.save({{std::string(PrefKeys::RewardedCoins), 500},
                           {std::string(PrefKeys::UnlockedMissions), 1},
                           {game::BestTimes::key(0), 70}}));
  }
  Pipe a_loaded, b_changed, a_quit;
  const pid_t a = spawn([&] {
    engine::LogCapture quiet;
    auto prefs = open_store(dir);
    if (!prefs->save_status().works) return 10;  // the first copy holds the store
    a_loaded.send();
    if (!b_changed.wait()) return 11;
    // Mission 2 completed in 113 s: the payout, the next mission, the best time.
    game::Coins::add(500);
    const auto outcome = ProgressRule::apply(SavedProgress::unlocked_missions(), 1);
    SavedProgress::set_unlocked_missions(outcome.unlockedMissions);
    game::BestTimes::record(1, 113);
    if (!prefs->commit()) return 12;
    return 0;  // quits: the store closes, the lock goes
  });
  const pid_t b = spawn([&] {
    engine::LogCapture quiet;
    if (!a_loaded.wait()) return 20;
    auto prefs = open_store(dir);
    if (prefs->save_status().works) return 21;  // the other copy has it
    // Only the sound switch: the stale coins and missions must not come back with it.
    SavedProgress::set_sound(1);
    prefs->commit_when_due(1.0);
    b_changed.send();
    if (!a_quit.wait()) return 22;
    if (!play_until_saved(*prefs)) return 23;
    // What this copy shows now is the stored progress, not what it loaded.
    if (game::Coins::balance() != 1000) return 24;
    if (SavedProgress::unlocked_missions() != 2) return 25;
    return 0;
  });
  EXPECT_EQ(exit_code(a), 0);
  a_quit.send();
  EXPECT_EQ(exit_code(b), 0);

  engine::LogCapture quiet;
  const PrefsData stored = FilePrefsBackend(dir).load();
  const PrefsData expected = {{std::string(PrefKeys::RewardedCoins), 1000},
                              {std::string(PrefKeys::UnlockedMissions), 2},
                              {game::BestTimes::key(0), 70},
                              {game::BestTimes::key(1), 113},
                              {std::string(PrefKeys::SoundValue), 1}};
  EXPECT_EQ(stored, expected) << "A's mission and B's switch, each kept";
}

// What the game's rules keep of a key both copies changed: the stale copy loaded `base`, changed
// it to `mine`, while the other copy stored `theirs`.
TEST(TwoCopiesTest, EarnedProgressNeverGoesBackAndSettingsTakeTheRunningCopysChange) {
  struct Case {
    const char* what;
    std::string key;
    std::optional<int> base;
    int mine, theirs, kept;
  };
  const std::string coins(PrefKeys::RewardedCoins);
  const Case cases[] = {
      {"a video here, a mission there", coins, 500, 1000, 1000, 1500},
      {"a truck bought here, a mission there", coins, 3500, 500, 4000, 1000},
      {"spent here what was spent there", coins, 5000, 0, 2000, 0},
      {"fewer missions here", std::string(PrefKeys::UnlockedMissions), 1, 2, 4, 4},
      {"more missions here", std::string(PrefKeys::UnlockedMissions), 1, 3, 2, 3},
      {"faster there", game::BestTimes::key(1), 150, 120, 113, 113},
      {"a first time here, slower there", game::BestTimes::key(1), std::nullopt, 90, 113, 90},
      {"an impossible time there", game::BestTimes::key(1), std::nullopt, 100, 2147483647, 100},
      {"bought there", std::string(PrefKeys::Truck2), 0, 5, 2, 2},
      {"the garage's choice", std::string(PrefKeys::TruckSelected), 0, 2, 1, 2},
      {"a later day finished there", std::string(PrefKeys::DailyLast), 20270103, 20270104, 20270105,
       20270105},
      {"a later day paid here", std::string(PrefKeys::DailyPaid), 20270103, 20270105, 20270104,
       20270105},
      {"a longer streak there", std::string(PrefKeys::DailyStreak), 3, 1, 4, 4},
      {"the day's faster time there", std::string(PrefKeys::DailyBest), std::nullopt, 200, 150,
       150},
      {"the day's faster time here", std::string(PrefKeys::DailyBest), 300, 120, 150, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto storage = std::make_shared<engine::MemoryPrefsBackend::Storage>();
    if (c.base) storage->data[c.key] = *c.base;
    storage->held_elsewhere = true;
    engine::LogCapture quiet;
    Prefs prefs(std::make_unique<engine::MemoryPrefsBackend>(storage));
    SavedProgress::install_merge_rules(prefs);
    prefs.set_int(c.key, c.mine);
    storage->data[c.key] = c.theirs;
    storage->held_elsewhere = false;
    ASSERT_TRUE(prefs.commit());
    EXPECT_EQ(storage->data[c.key], engine::PrefValue{c.kept});
  }
}

}  // namespace
