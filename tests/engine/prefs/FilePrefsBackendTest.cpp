#include "engine/prefs/FilePrefsBackend.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::TempDir;
using test::write_bytes;

std::unique_ptr<Prefs> open(const fs::path& dir) {
  return std::make_unique<Prefs>(std::make_unique<FilePrefsBackend>(dir));
}

// Every damaged file set aside in `dir`, by name, with its contents.
std::map<std::string, std::string> damaged_files(const fs::path& dir) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.json.damaged-")) found[name] = read_bytes(entry.path());
  }
  return found;
}

class FilePrefsBackendTest : public ::testing::Test {
 protected:
  TempDir temp_;
  fs::path dir_ = temp_.path() / "data" / "skipwagon";  // parents missing: save creates them
  fs::path file_ = dir_ / "prefs.json";
};

TEST_F(FilePrefsBackendTest, OddKeysAndValuesRoundTrip) {
  const std::string odd[] = {"",
                             "with spaces ",
                             "\"quoted\" and 'single'",
                             "back\\slash",
                             "new\nline\r\ttab",
                             std::string("nul\0byte", 8),
                             "ünïcødé 🚛 ключ",
                             "{\"ints\": {}}",
                             "ints",
                             "version"};
  PrefsData expected;
  {
    auto prefs = open(dir_);
    std::int32_t n = 0;
    for (const std::string& key : odd) {
      prefs->set_int("int " + key, n);
      expected["int " + key] = n++;
      prefs->set_string(key, key);
      expected[key] = key;
    }
    prefs->set_int("min", std::numeric_limits<std::int32_t>::min());
    prefs->set_int("max", std::numeric_limits<std::int32_t>::max());
    expected["min"] = std::numeric_limits<std::int32_t>::min();
    expected["max"] = std::numeric_limits<std::int32_t>::max();
    ASSERT_TRUE(prefs->commit());
  }
  EXPECT_EQ(FilePrefsBackend(dir_).load(), expected);
  EXPECT_EQ(std::set<fs::path>(fs::directory_iterator(dir_), fs::directory_iterator()),
            (std::set<fs::path>{dir_ / "prefs.lock", file_}))
      << "a save leaves nothing beside the file but the lock";
}

TEST_F(FilePrefsBackendTest, TextThatIsNotUtf8StillSaves) {
  // JSON cannot hold such bytes; refusing the save would fail every commit from then on.
  LogCapture log;  // the once-per-run warning about it is not this test's subject
  auto prefs = open(dir_);
  prefs->set_string("name", "bad \xff byte");
  prefs->set_int("volume", 3);
  EXPECT_TRUE(prefs->commit());
  EXPECT_EQ(FilePrefsBackend(dir_).load(),
            (PrefsData{{"name", "bad \xEF\xBF\xBD byte"}, {"volume", 3}}));
}

// Runs `body` in a child process and returns its exit status; the child never returns.
template <typename Body>
int run_in_child(Body body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FilePrefsBackendTest, ValuesWrittenByOneProcessAreReadByTheNext) {
  // A run that crashes: commit() ends a frame, the next frame's write is lost with the process.
  EXPECT_EQ(run_in_child([&] {
              Prefs prefs(std::make_unique<FilePrefsBackend>(dir_));
              prefs.set_int("level", 3);
              prefs.set_string("name", "Ana");
              if (!prefs.commit()) return 1;
              prefs.set_int("unsaved frame", 1);
              _exit(0);  // no destructor, no flush: as a crash would leave it
            }),
            0);
  // A run that quits normally without calling commit() itself.
  EXPECT_EQ(run_in_child([&] {
              Prefs prefs(std::make_unique<FilePrefsBackend>(dir_));
              if (prefs.get_int("level") != 3) return 1;
              prefs.set_int("level", 4);
              return 0;
            }),
            0);

  auto prefs = open(dir_);
  EXPECT_EQ(prefs->get_int("level"), 4);
  EXPECT_EQ(prefs->get_string("name"), "Ana");
  EXPECT_FALSE(prefs->has_key("unsaved frame"));
}

TEST_F(FilePrefsBackendTest, LeftoverTempFileIsIgnored) {
  const fs::path temp_file = dir_ / "prefs.json.tmp";
  const std::string newer = R"({"version": 1, "ints": {"volume": 99}, "texts": {}})";
  fs::create_directories(dir_);
  {
    // Only an interrupted first save: nothing was ever saved.
    write_bytes(temp_file, newer);
    LogCapture log;
    EXPECT_TRUE(FilePrefsBackend(dir_).load().empty());
    EXPECT_TRUE(log.lines().empty());
  }
  ASSERT_TRUE(FilePrefsBackend(dir_).save({{"volume", 7}}));
  {
    // An interrupted later save, even a complete-looking one, is not the last finished save.
    write_bytes(temp_file, newer);
    LogCapture log;
    EXPECT_EQ(FilePrefsBackend(dir_).load(), (PrefsData{{"volume", 7}}));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(damaged_files(dir_).empty());
  }
}

TEST_F(FilePrefsBackendTest, DamagedFileIsSetAsideAndTheGameStartsFromDefaults) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"not JSON", "volume = 7\n"},
      {"truncated", R"({"version": 1, "ints": {"volume": 7}, "te)"},
      {"empty", ""},
      {"top level not an object", R"([1, 2])"},
      {"no version", R"({"ints": {"volume": 7}, "texts": {}})"},
      {"ints not an object", R"({"version": 1, "ints": [7], "texts": {}})"},
      {"fraction", R"({"version": 1, "ints": {"volume": 7.5}, "texts": {}})"},
      {"int above 32 bits", R"({"version": 1, "ints": {"volume": 2147483648}, "texts": {}})"},
      {"int below 32 bits", R"({"version": 1, "ints": {"volume": -2147483649}, "texts": {}})"},
      {"int above 64 bits", R"({"version": 1, "ints": {"v": 99999999999999999999}, "texts": {}})"},
      {"text not a string", R"({"version": 1, "ints": {}, "texts": {"name": true}})"},
      {"key of both kinds", R"({"version": 1, "ints": {"k": 1}, "texts": {"k": "one"}})"},
      {"bytes not UTF-8", "{\"version\": 1, \"ints\": {}, \"texts\": {\"name\": \"\xff\"}}"},
      {"number beyond a double", R"({"version": 1, "ints": {"volume": 1e999}, "texts": {}})"},
      {"NUL-filled", std::string(300, '\0')},
      {"garbage", "\x8f\x01\xfe{\x7f\"\x1b[2J\xc3("},
      {"duplicate keys", R"({"version": 1, "ints": {"volume": 7, "volume": 8}, "texts": {}})"},
      {"version twice", R"({"version": 1, "version": 1, "ints": {}, "texts": {}})"},
      {"version of the wrong type", R"({"version": "1", "ints": {}, "texts": {}})"},
      // A text nested 100 000 arrays deep once overflowed the stack of the log message.
      {"deeply nested text", R"({"version": 1, "ints": {}, "texts": {"X": )" +
                                 std::string(100000, '[') + std::string(100000, ']') + "}}"},
      {"deeply nested version",
       R"({"version": )" + std::string(100000, '[') + std::string(100000, ']') + "}"},
      {"larger than a store can be",
       R"({"version": 1, "ints": {}, "texts": {"X": ")" + std::string(2 << 20, 'x') + "\"}}"},
  };
  // All cases share one directory and usually one second, so the set-aside names collide: each
  // damaged file must still be kept, none overwritten.
  std::multiset<std::string> kept;
  fs::create_directories(dir_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(file_, c.bytes);
    {
      LogCapture log;
      auto prefs = open(dir_);
      EXPECT_EQ(prefs->get_int("volume"), 0);
      EXPECT_FALSE(prefs->has_key("v"));
      EXPECT_FALSE(prefs->has_key("k"));
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_TRUE(log.contains(file_.string())) << log.lines()[0];
      EXPECT_TRUE(log.contains("damaged")) << log.lines()[0];
      EXPECT_LT(log.lines()[0].size(), 400u) << "the file's text is not copied into the log";

      kept.insert(c.bytes);
      std::multiset<std::string> on_disk;
      for (const auto& [name, bytes] : damaged_files(dir_)) on_disk.insert(bytes);
      EXPECT_EQ(on_disk, kept);

      prefs->set_int("volume", 5);
      EXPECT_TRUE(prefs->commit());
    }
    LogCapture log;
    EXPECT_EQ(FilePrefsBackend(dir_).load(), (PrefsData{{"volume", 5}}));
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST_F(FilePrefsBackendTest, SomethingOtherThanAFileIsSetAsideWithoutBeingRead) {
  // A FIFO once hung start-up forever and a link to /dev/zero read until memory ran out.
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    fs::file_type kept_as;
  };
  const Case cases[] = {
      {"directory", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       fs::file_type::fifo},
      {"symlink to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       fs::file_type::symlink},
      {"dangling symlink", [](const fs::path& p) { fs::create_symlink("nowhere", p); },
       fs::file_type::not_found},
  };
  fs::create_directories(dir_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(file_);
    LogCapture log;
    {
      auto prefs = open(dir_);
      EXPECT_EQ(prefs->get_int("volume"), 0);
      prefs->set_int("volume", 5);
      EXPECT_TRUE(prefs->commit());
    }
    if (c.kept_as != fs::file_type::not_found) {
      EXPECT_TRUE(log.contains("damaged")) << (log.lines().empty() ? "" : log.lines()[0]);
      int kept = 0;
      for (const auto& entry : fs::directory_iterator(dir_)) {
        if (entry.path().filename().string().starts_with("prefs.json.damaged-") &&
            entry.symlink_status().type() == c.kept_as) {
          ++kept;
          fs::remove_all(entry.path());
        }
      }
      EXPECT_EQ(kept, 1) << "set aside as it was";
    }
    EXPECT_EQ(FilePrefsBackend(dir_).load(), (PrefsData{{"volume", 5}}));
    fs::remove(file_);
  }
}

TEST_F(FilePrefsBackendTest, AFileThatCannotBeReadIsKeptAndNotWrittenOver) {
  // Unreadable is not damaged: the file may hold a player's whole progress. Root reads any
  // file whatever its mode, so the reading run drops to an unprivileged user when it is root.
  const std::string saved = R"({"version": 1, "ints": {"RewardedCoins": 1700}, "texts": {}})";
  fs::create_directories(dir_);
  write_bytes(file_, saved);
  fs::permissions(file_, fs::perms::none);
  fs::permissions(temp_.path(), fs::perms::all);
  fs::permissions(dir_.parent_path(), fs::perms::all);
  fs::permissions(dir_, fs::perms::all);
  const int rc = run_in_child([&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
    LogCapture log;
    Prefs prefs(std::make_unique<FilePrefsBackend>(dir_));
    if (prefs.get_int("RewardedCoins") != 0) return 11;  // the defaults
    if (prefs.save_status() != SaveStatus{false, "the save file cannot be read"}) return 12;
    if (!log.contains("cannot read") || log.contains("damaged")) return 13;
    prefs.set_int("RewardedCoins", 500);
    if (prefs.commit()) return 14;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(read_bytes(file_), saved) << "kept where it was, as it was";
  EXPECT_TRUE(damaged_files(dir_).empty());
}

TEST_F(FilePrefsBackendTest, ALockFileThatCannotBeUsedMeansNoSaving) {
  // Without the lock nothing keeps a second copy from saving over this one's progress, so a
  // lock file this copy cannot open is a reason not to save, said as plainly as a full disk.
  // The runs drop to an unprivileged user: root opens any file whatever its owner or mode.
  struct Case {
    const char* what;
    bool owned_by_the_player;  // else root's, another user to the run
    fs::perms mode;
  };
  const Case cases[] = {
      {"owned by another user", false,
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
           fs::perms::others_read},
      {"read-only", true, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
  };
  constexpr uid_t kPlayer = 65534;
  const std::string saved = R"({"version": 1, "ints": {"RewardedCoins": 1700}, "texts": {}})";
  fs::create_directories(dir_);
  for (const fs::path& p : {temp_.path(), dir_.parent_path(), dir_})
    fs::permissions(p, fs::perms::all);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.owned_by_the_player && geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
    write_bytes(file_, saved);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    const fs::path lock = dir_ / "prefs.lock";
    write_bytes(lock, "");
    if (c.owned_by_the_player && geteuid() == 0) {
      ASSERT_EQ(::chown(lock.c_str(), kPlayer, kPlayer), 0);
    }
    fs::permissions(lock, c.mode);
    const int rc = run_in_child([&] {
      if (geteuid() == 0 && (setgid(kPlayer) != 0 || setuid(kPlayer) != 0)) return 10;
      LogCapture log;
      Prefs prefs(std::make_unique<FilePrefsBackend>(dir_));
      if (prefs.get_int("RewardedCoins") != 1700) return 11;  // reading needs no lock
      if (prefs.save_status() != SaveStatus{false, "no permission to open the save's lock file"})
        return 12;
      if (!log.contains("prefs.lock")) return 13;
      prefs.set_int("RewardedCoins", 500);
      for (int frame = 0; frame < 100; ++frame) prefs.commit_when_due(1.0);
      if (prefs.commit() || prefs.save_status().works) return 14;
      if (log.count("prefs.lock") != 1) return 15;  // a lasting cause is said once
      return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(read_bytes(file_), saved) << "nothing written without the lock";
    fs::remove(lock);
  }
}

TEST_F(FilePrefsBackendTest, ASecondCopyOnTheSameFolderReadsButNeverSaves) {
  {
    FilePrefsBackend first(dir_);
    ASSERT_TRUE(first.save({{"RewardedCoins", 1700}}));
    // Another copy's save in flight: its temp file must survive this copy's start.
    const fs::path in_flight = dir_ / "prefs.json.tmp-99999-1";
    write_bytes(in_flight, "{");
    LogCapture log;
    auto second = open(dir_);
    EXPECT_EQ(second->get_int("RewardedCoins"), 1700);
    EXPECT_EQ(second->save_status(),
              (SaveStatus{false, "another copy of the game is using this save"}));
    EXPECT_TRUE(fs::exists(in_flight));
    second->set_int("RewardedCoins", 500);
    EXPECT_FALSE(second->commit());
    EXPECT_EQ(log.count("another copy"), 1) << "said once";
    EXPECT_TRUE(first.save({{"RewardedCoins", 2700}}));
    fs::remove(in_flight);
  }
  EXPECT_EQ(FilePrefsBackend(dir_).load(), (PrefsData{{"RewardedCoins", 2700}}));

  // Two processes saving as fast as they can for half a second each: once, the file ended
  // empty and the next start set it aside. Now one of them wins the folder, the other never
  // writes, and the file is always a whole store.
  auto writer = [&] {
    Prefs prefs(std::make_unique<FilePrefsBackend>(dir_));
    const bool owner = prefs.save_status().works;
    for (int i = 0; i < 100000; ++i) {
      prefs.set_int("n", i);
      prefs.commit();
      if (i % 64 == 0) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        static const timespec start = now;
        if ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 > 500) {
          break;
        }
      }
    }
    _exit(owner ? 0 : 1);
  };
  const pid_t a = fork();
  if (a == 0) writer();
  const pid_t b = fork();
  if (b == 0) writer();
  int sa = 0, sb = 0;
  waitpid(a, &sa, 0);
  waitpid(b, &sb, 0);
  ASSERT_TRUE(WIFEXITED(sa) && WIFEXITED(sb));
  EXPECT_LE(WEXITSTATUS(sa) + WEXITSTATUS(sb), 2);
  LogCapture log;
  const PrefsData after = FilePrefsBackend(dir_).load();
  EXPECT_TRUE(after.count("n")) << "a whole store the owner wrote";
  EXPECT_FALSE(log.contains("damaged"));
  EXPECT_TRUE(damaged_files(dir_).empty());
}

TEST_F(FilePrefsBackendTest, UnusableDirectoryIsLoggedNotThrown) {
  // A regular file where a parent directory should be; unlike permissions, this stops root too.
  const fs::path blocker = temp_.path() / "blocker";
  write_bytes(blocker, "");
  FilePrefsBackend backend(blocker / "skipwagon");
  LogCapture log;
  EXPECT_TRUE(backend.load().empty());
  log.clear();
  EXPECT_FALSE(backend.save({{"volume", 1}}));
  EXPECT_FALSE(backend.save({{"volume", 2}}));
  EXPECT_EQ(log.lines().size(), 1u) << "a lasting failure is logged once, not at every commit";
  EXPECT_TRUE(log.contains((blocker / "skipwagon" / "prefs.json").string()));
}

// Sets or clears the environment variables default_dir() reads and restores them afterwards.
class DefaultDirTest : public ::testing::Test {
 protected:
  void TearDown() override {
    put("XDG_DATA_HOME", saved_xdg_);
    put("HOME", saved_home_);
  }

  static std::optional<std::string> get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void put(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  std::optional<std::string> saved_xdg_ = get("XDG_DATA_HOME");
  std::optional<std::string> saved_home_ = get("HOME");
};

TEST_F(DefaultDirTest, PrefersAnAbsoluteXdgDataHomeOverHome) {
  struct Case {
    std::optional<std::string> xdg;
    fs::path expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/some-app"},
      {std::nullopt, "/home/ana/.local/share/some-app"},
      {"", "/home/ana/.local/share/some-app"},
      {"relative/xdg", "/home/ana/.local/share/some-app"},
  };
  put("HOME", "/home/ana");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    put("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(FilePrefsBackend::default_dir("some-app"), c.expected);
  }
}

}  // namespace
}  // namespace engine
