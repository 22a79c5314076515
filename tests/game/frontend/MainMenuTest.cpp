#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuScene.h"
#include "engine/core/Time.h"

namespace {

using test::MenuScene;

struct MainMenuTest : MenuScene {};

TEST_F(MainMenuTest, TheRegistryFlagsChooseTheOpeningScreen) {
  struct Case {
    int next_level, setting_pressed;
    bool menu, levels, settings;
  };
  const Case cases[] = {
      {0, 0, true, false, false},
      {1, 0, false, true, false},
      {0, 1, false, false, true},
      {1, 1, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.next_level << c.setting_pressed);
    reg().NextLevelCalled = c.next_level;
    reg().settingBtnPressed = c.setting_pressed;
    engine::Time::set_scale(0.0);  // as the pause menu leaves it
    open_menu();
    EXPECT_EQ(engine::Time::scale(), 1.0);
    EXPECT_EQ(shown("MainMenuPanel"), c.menu);
    EXPECT_EQ(shown("LevelSelectionScreen"), c.levels);
    EXPECT_EQ(shown("Settings"), c.settings);
  }
}

TEST_F(MainMenuTest, FirstFramePlaysTheAnimationAndShowsTheBalance) {
  set_coins(1200);
  open_menu();
  EXPECT_TRUE(obj("MainMenuPanel").get_component<engine::Animator>()->is_in_state("MainMenuAnim"));
  EXPECT_EQ(text("MenuCoins"), "Coins : 1200");
  EXPECT_EQ(reg().ref_MainMenu.get_if(), obj("MainMenuPanel").get_component<game::MainMenu>());
}

// The screen marker the settings screen returns by, along the journeys of the front end.
TEST_F(MainMenuTest, JourneysThroughTheScreensSetTheMarkerTheSettingsReturnBy) {
  open_menu();
  EXPECT_EQ(reg().switchScreen, 1);
  press("Play");
  EXPECT_TRUE(shown("TruckSelection") && shown("TruckContainer"));
  EXPECT_FALSE(shown("MainMenuPanel"));
  EXPECT_EQ(reg().switchScreen, 2);

  engine.step(kDt);
  press("GarageSetting");  // garage → settings: the marker still names the garage
  EXPECT_TRUE(shown("Settings"));
  EXPECT_FALSE(shown("TruckSelection") || shown("TruckContainer"));
  EXPECT_EQ(reg().switchScreen, 2);

  obj("Settings").set_active(false);  // the settings screen's back (controls) reopens the garage
  obj("TruckSelection").set_active(true), obj("TruckContainer").set_active(true);
  press("SelectBtn");  // choosing a truck moves on to mission selection
  EXPECT_TRUE(shown("LevelSelectionScreen"));
  EXPECT_EQ(reg().switchScreen, 3);

  press("LevelsSetting");  // mission selection → settings returns to mission selection
  EXPECT_TRUE(shown("Settings"));
  EXPECT_FALSE(shown("LevelSelectionScreen"));
  EXPECT_EQ(reg().switchScreen, 3);

  obj("Settings").set_active(false);
  obj("LevelSelectionScreen").set_active(true);
  press("Backbtn");  // mission selection → back lands in the garage, and so do settings
  EXPECT_TRUE(shown("TruckSelection") && shown("TruckContainer"));
  EXPECT_EQ(reg().switchScreen, 2);

  press("Back");
  EXPECT_TRUE(shown("MainMenuPanel"));
  EXPECT_EQ(reg().switchScreen, 1);
  press("Setting");
  EXPECT_TRUE(shown("Settings"));
  EXPECT_EQ(reg().switchScreen, 1);
}

TEST_F(MainMenuTest, RateAndMoreOpenTheStorePagesOnTheConfiguredHost) {
  rt->platform().set_store_host("store.example.org");
  open_menu();
  press("Rate");
  press("More");
  EXPECT_EQ(opened(),
            (std::vector<std::string>{
                "https://store.example.org/store/apps/details?id=com.Vantrel.Skipwagon&hl=en",
                "https://store.example.org/store/apps/developer?id=Orlenvik&hl=en"}));
  EXPECT_EQ(clicks(), 2u);
}

// Watches the video that the panel's get-coins button shows, to the end or closing it early.
struct RewardTest : MenuScene {
  void SetUp() override {
    set_coins(1200);
    open_menu();
    ads().start(false, [] {});
    ads().load_rewarded(game::MediationSettings::rewardedAdUnitId);
    run_for(kAdLoad + 0.1);
  }
  void watch(const std::string& get_cash, double seconds) {
    ASSERT_TRUE(press(get_cash));
    ASSERT_TRUE(ads().is_showing_fullscreen());
    run_for(seconds);
    ads().CloseAdvert();
    ads().CloseAdvert();  // an early close asks first; after the end the first one closes
  }
};

TEST_F(RewardTest, AVideoWatchedToTheEndPays500AndCountsUpToTheNewBalance) {
  struct Case {
    const char* open;  // the button that opens the screen, if any
    const char* get_cash;
    const char* coins_text;
    const char* final_text;
    const char* source;  // the object whose audio source plays the counting sound
  };
  const Case cases[] = {
      {nullptr, "GetCashBtn", "MenuCoins", "1700", "MainMenuPanel"},
      {"Play", "GetCoins", "GarageCoins", "Coins : 1700", "TruckContainer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.get_cash);
    if (c.open) {
      press(c.open);
      engine.step(kDt);
      press("TuggleRight");  // a truck for sale shows the get-coins button
    }
    watch(c.get_cash, 5.1);
    EXPECT_EQ(coins(), 1700) << "stored at once, and only once: the other screen is hidden";
    engine::AudioSource& source = *obj(c.source).get_component<engine::AudioSource>();
    EXPECT_TRUE(source.is_playing() && source.loop());
    std::vector<std::string> shown_numbers;
    for (int frame = 0; frame < 80; ++frame) {
      engine.step(kDt);
      const std::string t = text(c.coins_text);
      if (shown_numbers.empty() || shown_numbers.back() != t) shown_numbers.push_back(t);
    }
    ASSERT_EQ(shown_numbers.size(), 71u);
    for (int n = 0; n < 70; ++n) EXPECT_EQ(shown_numbers[n], std::to_string(n));
    EXPECT_EQ(shown_numbers.back(), c.final_text);
    EXPECT_FALSE(source.is_playing() || source.loop());
    set_coins(1200);
    ads().load_rewarded(game::MediationSettings::rewardedAdUnitId);
    run_for(kAdLoad + 0.1);
  }
}

TEST_F(RewardTest, AVideoClosedEarlyPaysNothing) {
  watch("GetCashBtn", 2.0);
  run_for(4.0);
  EXPECT_EQ(coins(), 1200);
  EXPECT_EQ(text("MenuCoins"), "Coins : 1200");
}

}  // namespace
