#include "engine/platform/desktop/DesktopPlatform.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A launcher that writes its arguments (NUL-separated) beside itself and then takes 3 s, as a
// slow xdg-open would.
struct SlowLauncher {
  fs::path dir;
  fs::path script;
  SlowLauncher() {
    std::string pattern = (fs::temp_directory_path() / "skipwagon-launcher-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    script = dir / "launcher";
    // Its output closed at once, so the test's own output ends when the test does.
    std::ofstream(script) << "#!/bin/sh\nexec >/dev/null 2>&1\n"
                             "printf '%s\\0' \"$@\" > \"$0.args.tmp\"\n"
                             "mv \"$0.args.tmp\" \"$0.args\"\nsleep 3\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  ~SlowLauncher() { fs::remove_all(dir); }

  // The argument vector it was given, once it has written it (empty after 10 s).
  std::vector<std::string> args() const {
    const fs::path file = script.string() + ".args";
    for (int i = 0; i < 1000 && !fs::exists(file); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> out;
    std::string arg;
    for (char c : bytes) {
      if (c == '\0') {
        out.push_back(arg);
        arg.clear();
      } else {
        arg += c;
      }
    }
    fs::remove(file);
    return out;
  }
};

TEST(DesktopPlatformTest, OpensAPageWithoutWaitingForTheLauncher) {
  SlowLauncher launcher;
  DesktopPlatform platform(launcher.script.string());
  platform.set_store_host("play.google.com");
  const std::string page = "https://play.google.com/store/apps/details?id=com.example.game";
  const auto before = std::chrono::steady_clock::now();
  EXPECT_TRUE(platform.open_url(page));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  // The launcher sleeps 3 s; a frame that waited for it would show it here.
  EXPECT_LT(seconds, 1.5);
  EXPECT_EQ(launcher.args(), std::vector<std::string>{page});
}

TEST(DesktopPlatformTest, TheLauncherGetsTheAddressAsOneArgumentOrNotAtAll) {
  SlowLauncher launcher;
  DesktopPlatform platform(launcher.script.string());
  platform.set_store_host("play.google.com");
  LogCapture log;
  // Allowed addresses with characters a shell would read: they arrive as one argument, intact.
  for (const std::string url :
       {"https://play.google.com/x?a=1&b=2#c", "https://play.google.com/%24%28id%29%0a%27%22%60"}) {
    ASSERT_TRUE(platform.open_url(url));
    EXPECT_EQ(launcher.args(), std::vector<std::string>{url});
  }
  // Refused ones never start it.
  for (const std::string url :
       {"https://play.google.com/x$(id)", "https://play.google.com/x\n-y",
        "https://play.google.com/x y --new-window", "--help https://play.google.com/"}) {
    EXPECT_FALSE(platform.open_url(url));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(launcher.script.string() + ".args"));
}

TEST(DesktopPlatformTest, AMissingLauncherIsReportedNotFatal) {
  DesktopPlatform platform("/nonexistent/skipwagon-launcher");
  platform.set_store_host("play.google.com");
  LogCapture log;
  EXPECT_FALSE(platform.open_url("https://play.google.com/store"));
  EXPECT_TRUE(log.contains("could not start"));
}

}  // namespace
}  // namespace engine
