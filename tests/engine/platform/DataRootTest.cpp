#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/DataRoot.h"

namespace fs = std::filesystem;
using engine::DataRoot;

namespace {

TEST(DataRootTest, TheOverrideWinsThenTheFolderBesideTheExecutable) {
  const fs::path base = fs::temp_directory_path() / ("sw-dataroot-" + std::to_string(getpid()));
  fs::create_directories(base / "bin");
  fs::create_directories(base / "share" / "game");
  const char* var = "SW_DATAROOT_TEST_VAR";
  struct Case {
    const char* env;  // nullptr: unset
    fs::path exe_dir;
    fs::path want;
  };
  for (const Case& c : {
           Case{nullptr, base / "bin", base / "share" / "game"},
           Case{"", base / "bin", base / "share" / "game"},  // an empty override is no override
           Case{"/elsewhere/data", base / "bin", "/elsewhere/data"},  // reported, not ignored
           Case{nullptr, base / "opt" / "bin", {}},                   // no share/game beside it
           Case{nullptr, {}, {}},  // the browser: no executable folder to start from
       }) {
    if (c.env)
      setenv(var, c.env, 1);
    else
      unsetenv(var);
    EXPECT_EQ(DataRoot::locate(var, c.exe_dir, "../share/game"), c.want)
        << (c.env ? c.env : "(unset)") << " " << c.exe_dir;
  }
  unsetenv(var);
  fs::remove_all(base);
}

TEST(DataRootTest, SetReplacesTheLookupAndTheBuildTreeHasOne) {
  // The tests run from <build>/tests, beside <build>/share/skipwagon, as an installed copy's
  // programs run from <prefix>/bin.
  const fs::path found = DataRoot::get();
  ASSERT_FALSE(found.empty()) << DataRoot::searched();
  EXPECT_TRUE(fs::exists(found / "content" / "missions.json")) << found;
  EXPECT_TRUE(fs::exists(found / "fonts" / "DejaVuSans.ttf")) << found;
  EXPECT_EQ(DataRoot::executable_dir(), fs::read_symlink("/proc/self/exe").parent_path());

  DataRoot::set("/packaged");  // what the browser build does with its virtual folder
  EXPECT_EQ(DataRoot::get(), "/packaged");
  DataRoot::set(found);
}

}  // namespace
