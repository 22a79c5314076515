// The desktop program itself, started as a player would start it.
#include <gtest/gtest.h>

#include <unistd.h>
#include "NeedsDevice.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace fs = std::filesystem;

namespace {

fs::path program() {
  return test::program("skipwagon");
}

class SkipwagonProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(program())) GTEST_FAIL() << "build skipwagon first: " << program();
    static std::atomic<int> runs{0};
    dir_ = fs::temp_directory_path() /
           ("sw-desktoptest-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  test::ProgramRun run(const std::vector<std::string>& args) {
    return test::run_program(program(), args);
  }

  fs::path dir_;
};

TEST_F(SkipwagonProgramTest, ABadCommandLineIsRefusedWithTheReasonAndTheUsage) {
  const test::ProgramRun r = run({"--size", "12x9"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--size 12x9"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("usage: skipwagon"), std::string::npos) << r.err;

  const test::ProgramRun help = run({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos) << help.out;
}

TEST_F(SkipwagonProgramTest, AutoplayInAWindowWritesAScreenshotOfTheWindowsSizeAndSaves) {
  SW_NEEDS_DEVICE(std::getenv("DISPLAY"), "no display: run under xvfb-run");
  const fs::path shot = dir_ / "shot.png", data = dir_ / "save";
  const test::ProgramRun r =
      run({"--size", "640x360", "--data-dir", data.string(), "--autoplay", "--missions", "1",
           "--screenshot", shot.string(), "--after", "4"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("wrote " + shot.string()), std::string::npos) << r.out;
  const std::string png = test::slurp(shot);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 640u);  // the header's width and height
  EXPECT_EQ(be32(20), 360u);
  // The autopilot answered the start-up question, and the answer was saved in --data-dir.
  ASSERT_TRUE(fs::exists(data));
  EXPECT_FALSE(fs::is_empty(data));
}

// A display whose X server offers no GLX (the platform's own way to a context on X11): the
// window is made through EGL instead, and the game plays and draws as before.
TEST_F(SkipwagonProgramTest, AWindowIsMadeThroughEglOnADisplayWithoutGlx) {
  SW_NEEDS_DEVICE(std::system("command -v xvfb-run >/dev/null 2>&1") == 0,
                  "no xvfb-run to start a display without GLX");
  const fs::path shot = dir_ / "shot.png", data = dir_ / "save";
  const test::ProgramRun r =
      test::run_program(program(),
                        {"--size", "400x225", "--data-dir", data.string(), "--autoplay",
                         "--missions", "1", "--screenshot", shot.string(), "--after", "2"},
                        "xvfb-run -a -s '-screen 0 400x225x24 -extension GLX'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("wrote " + shot.string()), std::string::npos) << r.out;
  EXPECT_EQ(test::slurp(shot).substr(1, 3), "PNG");
}

}  // namespace
