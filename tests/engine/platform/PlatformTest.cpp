/*
 * Checks which addresses HeadlessPlatform::open_url accepts, and that Platform::current follows
 * the lifetime of the platform object. An address passes only if it is https on exactly the host
 * given to set_store_host, so the host must be set before a success can be expected. Accepted
 * addresses collect in opened(), while a refusal returns false and leaves a log message that the
 * tests read through LogCapture.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace {

TEST(PlatformTest, OpensOnlyHttpsAddressesOnTheStoreHost) {
  engine::HeadlessPlatform p;
  // The second address has an empty host, which a bare comparison would match against a store host
  // that is still unset.
  for (const char* before : {"https://play.google.com/x", "https:///x"})
    EXPECT_FALSE(p.open_url(before)) << "no store host named yet: " << before;
  p.set_store_host("play.google.com");
  const std::string page = p.store_url("/store/apps/details", "id=com.example.game");
  EXPECT_EQ(page, "https://play.google.com/store/apps/details?id=com.example.game");
  // Capturing starts after the two refusals above, so the count of 9 below covers just the nine
  // entries of the bad list.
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

  // The new host replaces the old one rather than joining it, so the page that opened a moment ago
  // is now refused.
  p.set_store_host("store.example.org");
  EXPECT_FALSE(p.open_url(page)) << "the host is a setting";
  EXPECT_TRUE(p.open_url("https://store.example.org/apps/dev?id=1"));
}

TEST(PlatformTest, HostileAddressesAreRefusedAndLoggedOnOneShortLine) {
  engine::HeadlessPlatform p;
  p.set_store_host("play.google.com");
  const std::string ok = "https://play.google.com/store/apps/details?id=com.example.game";
  struct Case {
    const char* what;
    // A std::string because the NUL case needs an explicit length: 26 keeps the 25 characters up
    // to x plus the NUL, where a plain literal would stop short of it and read as a good address.
    std::string url;
    bool opened;
  };
  const Case cases[] = {
      {"store page", ok, true},
      {"percent-encoded path and query",
       "https://play.google.com/store/a%20b?q=%0a%24%28x%29&hl=en", true},
      {"fragment", "https://play.google.com/store#reviews", true},
      {"command substitution", "https://play.google.com/x$(touch${IFS}/tmp/pwn)", false},
      {"backticks", "https://play.google.com/x`id`", false},
      {"semicolon", "https://play.google.com/x;id", false},
      {"single quote", "https://play.google.com/x'y", false},
      {"double quote", "https://play.google.com/x\"y", false},
      {"newline", "https://play.google.com/x\nhttps://evil.example/", false},
      {"carriage return", "https://play.google.com/x\r", false},
      {"NUL", std::string("https://play.google.com/x\0y", 26), false},
      {"space", "https://play.google.com/x y", false},
      {"backslash host trick", "https://play.google.com\\@evil.example/", false},
      {"http", "http://play.google.com/store", false},
      {"scheme case", "HTTPS://play.google.com/store", false},
      {"file", "file:///etc/passwd", false},
      {"javascript", "javascript:alert(1)", false},
      {"other host", "https://evil.example/store", false},
      {"host suffix", "https://play.google.com.evil.example/x", false},
      {"trailing dot", "https://play.google.com./x", false},
      {"userinfo", "https://user:pw@play.google.com/x", false},
      {"userinfo after the host", "https://play.google.com@evil.example/x", false},
      {"at sign in the fragment", "https://play.google.com/#@evil.example", false},
      {"port", "https://play.google.com:444/x", false},
      {"empty port", "https://play.google.com:/x", false},
      {"IDN look-alike dot",
       "https://play.google\xE3\x80\x82"
       "com/x",
       false},
      {"fullwidth letters", "https://pl\xEF\xBD\x81y.google.com/x", false},
      {"punycode host", "https://xn--ply-google-com.example/x", false},
      {"percent-encoded host", "https://play%2egoogle.com/x", false},
      {"non-ASCII path", "https://play.google.com/\xC3\xA9", false},
      {"1 MB", "https://play.google.com/" + std::string(1 << 20, 'a'), false},
      {"empty", "", false},
  };
  engine::LogCapture logs;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Dropping earlier lines lets each refusal be judged by its own message.
    logs.clear();
    EXPECT_EQ(p.open_url(c.url), c.opened);
    if (c.opened) {
      expected.push_back(c.url);
      continue;
    }
    // ASSERT rather than EXPECT, since lines()[0] below needs a line to exist.
    ASSERT_EQ(logs.lines().size(), 1u);
    const std::string& line = logs.lines()[0];
    // The 1 MB case can only meet this limit if the message shortens the address.
    EXPECT_LT(line.size(), 300u);
    // Bytes 0x20 to 0x7e may appear, so a newline or the 0xC3 of the non-ASCII path must not reach
    // the log raw. The cast makes 0xC3 read as 195 even where char is signed.
    for (char ch : line) {
      EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && static_cast<unsigned char>(ch) < 0x7f)
          << "raw byte " << static_cast<int>(static_cast<unsigned char>(ch)) << " in the log";
    }
  }
  EXPECT_EQ(p.opened(), expected);
}

TEST(PlatformTest, CurrentIsTheLiveBackEnd) {
  {
    engine::HeadlessPlatform p;
    EXPECT_EQ(engine::Platform::current(), &p);
    EXPECT_FALSE(p.inside_editor());
    p.quit();
    EXPECT_TRUE(p.quit_requested());
  }
  // The inner block has destroyed the platform by now, so current() must not still point at it.
  EXPECT_EQ(engine::Platform::current(), nullptr);
}

}  // namespace
