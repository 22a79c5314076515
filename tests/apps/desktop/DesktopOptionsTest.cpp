/*
 * Checks how command-line arguments become the desktop program's settings, without opening a
 * window or starting the game. Each test hands a list of arguments straight to the parser and
 * looks at the result, which carries both the options and an error text. Accepted lines are judged
 * by the option values, refused ones by fragments of the error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopOptions.h"

using skipwagon::DesktopOptions;

namespace {

TEST(DesktopOptions, ReadsEveryOptionItDocuments) {
  const auto p = DesktopOptions::parse(
      {"--fullscreen", "--size", "1600x900", "--no-vsync", "--quality", "low", "--data-dir",
       "/tmp/d", "--screenshot", "a.png", "--after", "12.5", "--autoplay", "--missions", "2,4-5"});
  ASSERT_TRUE(p.ok()) << p.error;
  const DesktopOptions& o = p.options;
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.width, 1600);
  EXPECT_EQ(o.height, 900);
  EXPECT_FALSE(o.vsync);
  EXPECT_EQ(o.quality, "low");
  EXPECT_EQ(o.data_dir, "/tmp/d");
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_DOUBLE_EQ(o.after, 12.5);
  EXPECT_TRUE(o.autoplay);
  // A range includes both ends, so "2,4-5" gives 2, 4 and 5.
  EXPECT_EQ(o.missions, (std::vector<int>{2, 4, 5}));

  const std::string usage = DesktopOptions::usage();
  for (const char* name :
       {"--windowed", "--fullscreen", "--size", "--vsync", "--no-vsync", "--quality", "--data-dir",
        "--screenshot", "--after", "--autoplay", "--missions", "--script", "--version", "--help"})
    EXPECT_NE(usage.find(name), std::string::npos) << name << " is missing from the usage";
}

TEST(DesktopOptions, DefaultsPlayInAWindowWithVsync) {
  const auto p = DesktopOptions::parse({});
  ASSERT_TRUE(p.ok());
  EXPECT_FALSE(p.options.fullscreen);
  EXPECT_TRUE(p.options.vsync);
  EXPECT_EQ(p.options.width, 1280);
  EXPECT_EQ(p.options.height, 720);
  EXPECT_TRUE(p.options.screenshot.empty());
  EXPECT_TRUE(p.options.quality.empty());  // the kept quality, else measured
}

TEST(DesktopOptions, BadCommandLinesNameTheOptionAndWhatWasWrong) {
  struct Case {
    std::vector<std::string> args;
    // A fragment of the expected error; it must not be empty, since an empty one is found in any
    // text.
    const char* says;
  };
  // The bad --after values come with --screenshot, so that the value is refused and not the
  // missing partner, which the lone "--after 3" covers.
  const Case cases[] = {
      {{"--size", "800"}, "--size 800"},
      {{"--size", "100x100"}, "320x200"},
      {{"--size", "800x600x2"}, "--size 800x600x2"},
      {{"--size"}, "--size needs a value"},
      {{"--screenshot", "a.png", "--after", "soon"}, "--after soon"},
      {{"--screenshot", "a.png", "--after", "-1"}, "0 or more"},
      {{"--after", "3"}, "only goes with --screenshot"},
      {{"--missions", "1"}, "only goes with --autoplay"},
      {{"--autoplay", "--missions", "11"}, "outside missions 1 to 10"},
      {{"--autoplay", "--script", "x.sw"}, "exclude each other"},
      {{"--data-dir", "--fullscreen"}, "--data-dir needs a value"},
      {{"--quality", "ultra"}, "--quality ultra: expected low, medium or high"},
      {{"--turbo"}, "unknown option '--turbo'"},
  };
  for (const Case& c : cases) {
    const auto p = DesktopOptions::parse(c.args);
    // If a bad line were accepted with an empty error, the search would find nothing and fail here
    // too. The message reads args[0], so every case needs at least one argument.
    EXPECT_NE(p.error.find(c.says), std::string::npos)
        << "args[0] " << c.args[0] << ": got '" << p.error << "'";
  }
}

}  // namespace
