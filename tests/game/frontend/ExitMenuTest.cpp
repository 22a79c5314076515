/*
 * Opens the exit panel from the main menu and checks its buttons by the pages the platform was
 * asked to open, the clicks played and the panels shown. Promotion pages follow the press after a
 * short delay, so that test counts frames, while the other presses are checked without stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuScene.h"

namespace {

struct ExitMenuTest : test::MenuScene {
  void open_exit() {
    open_menu();
    press("Exit");
  }
};

TEST_F(ExitMenuTest, PromotionPagesOpen0point1sAfterThePressWithTheClick) {
  struct Case {
    int id;
    const char* page;  // nullptr: nothing opens
  };
  const Case cases[] = {{1, "id=com.Vantrel.Pellorum&hl=en"},
                        {2, "id=com.Vantrel.Dravenkit&hl=en"},
                        {3, "id=com.Vantrel.Mirsolent&hl=en"},
                        {0, nullptr},
                        {4, nullptr}};
  open_exit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Pages and clicks add up over the cases, so each case compares with the counts just before
    // its own press.
    const std::size_t pages = opened().size();
    const std::size_t clicked = clicks();
    // The panel's three tiles pass 1 to 3; 0 and 4 stand for a tile set up with a wrong id.
    if (c.page)
      press("Promo" + std::to_string(c.id));
    else
      exit_menu().ButtonInput(c.id);
    // One frame is 0.05 s, half the delay, so nothing may have happened yet. The second frame
    // reaches 0.1 s.
    engine.step(kDt);
    EXPECT_EQ(opened().size(), pages);
    EXPECT_EQ(clicks(), clicked) << "the click comes with the page, not with the press";
    engine.step(kDt);
    EXPECT_EQ(clicks(), clicked + 1);
    if (c.page) {
      ASSERT_EQ(opened().size(), pages + 1);
      EXPECT_EQ(opened().back(),
                std::string("https://play.google.com/store/apps/details?") + c.page);
    } else {
      EXPECT_EQ(opened().size(), pages);
    }
  }
}

TEST_F(ExitMenuTest, TheDeveloperPageQuitBackAndSettings) {
  set_coins(640);
  open_exit();
  EXPECT_EQ(text("ExitCoins"), "Coins : 640");
  press("View");
  EXPECT_EQ(opened(), std::vector<std::string>{
                          "https://play.google.com/store/apps/developer?id=Orlenvik&hl=en"});
  press("ExitBack");
  EXPECT_TRUE(shown("MainMenuPanel"));
  EXPECT_FALSE(shown("ExitPanel"));
  // Changed while the panel is closed, to show that the text is read again on opening.
  set_coins(900);
  press("Exit");
  EXPECT_EQ(text("ExitCoins"), "Coins : 900");
  press("ExitSetting");
  EXPECT_TRUE(shown("Settings"));
  EXPECT_FALSE(shown("ExitPanel"));
  EXPECT_EQ(reg().switchScreen, 1) << "the settings return to the main menu, not to this panel";
  EXPECT_FALSE(rt->platform().quit_requested());
  // The settings button hid the panel, so it is put back by hand to reach its quit button.
  obj("ExitPanel").set_active(true);
  press("ExitGame");
  EXPECT_TRUE(rt->platform().quit_requested());
}

}  // namespace
