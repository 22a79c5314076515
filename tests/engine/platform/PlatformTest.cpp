#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace {

TEST(PlatformTest, OpensOnlyHttpsAddressesOnTheStoreHost) {
  engine::HeadlessPlatform p;
  const std::string page = p.store_url("/store/apps/details", "id=com.example.game");
  EXPECT_EQ(page, "https://play.google.com/store/apps/details?id=com.example.game");
  engine::LogCapture logs;
  EXPECT_TRUE(p.open_url(page));

  for (const char* bad : {"http://play.google.com/store", "https://play.google.com.evil.example/x",
                          "https://user@play.google.com/x", "https://play.google.com:444/x",
                          "file:///etc/passwd", "https://play.google.com/x y",
                          "https://play.google.com/x\";rm -rf ~", "javascript:alert(1)", ""}) {
    EXPECT_FALSE(p.open_url(bad)) << bad;
  }
  EXPECT_EQ(p.opened(), std::vector<std::string>{page});
  EXPECT_EQ(logs.count("refused to open"), 9);

  p.set_store_host("store.example.org");
  EXPECT_FALSE(p.open_url(page)) << "the host is a setting";
  EXPECT_TRUE(p.open_url("https://store.example.org/apps/dev?id=1"));
}

TEST(PlatformTest, CurrentIsTheLiveBackEnd) {
  {
    engine::HeadlessPlatform p;
    EXPECT_EQ(engine::Platform::current(), &p);
    EXPECT_FALSE(p.inside_editor());
    p.quit();
    EXPECT_TRUE(p.quit_requested());
  }
  EXPECT_EQ(engine::Platform::current(), nullptr);
}

}  // namespace
