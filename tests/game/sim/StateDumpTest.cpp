/*
 * Checks the JSON that StateDump::capture builds from the running game, using a headless runtime
 * and the fixture's "Title" scene. The fixture resets the statics, fills the store and loads the
 * scene; the tests then change some state and capture again, since each capture is a snapshot.
 */
#include <gtest/gtest.h>

#include "SimFixture.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameController.h"
#include "game/core/RunState.h"
#include "game/sim/RunStateStatics.h"
#include "game/sim/StateDump.h"

namespace {

struct StateDumpTest : ::testing::Test {
  std::unique_ptr<engine::Runtime> rt = engine::Runtime::headless();
  engine::UiSystem ui;
  game::SceneLookups lookups;

  StateDumpTest() {
    // These statics outlive a test: the 95 seconds set below would otherwise still be there for
    // the next one in the same process.
    game::RunStateStatics::reset();
    // The store must be filled before load_scene, because Menu::awake reads RewardedCoins once
    // while the scene is built and makes "Coins : 500" of it.
    rt->prefs().set_int("RewardedCoins", 500);
    rt->prefs().set_string("IsRateBtnClick", "yes");
    game::SimSetup setup{rt->engine(), lookups, 1};
    simtest::menu_scenes(setup);
    rt->engine().load_scene("Title");
  }
};

TEST_F(StateDumpTest, ShowsTheStoreTheStaticsTheShownPanelsAndTexts) {
  rt->platform().open_url("https://play.google.com/store/apps/details?id=x");
  game::runstate::TimeCounter2::consumedTime = 95.0f;
  const nlohmann::json j = game::StateDump::capture();

  EXPECT_EQ(j["scene"], "Title");
  EXPECT_EQ(j["prefs"]["RewardedCoins"], 500);
  EXPECT_EQ(j["prefs"]["IsRateBtnClick"], "yes");
  // A key that was never stored is still listed, with null as its value, which is why the size
  // below is 11 although the fixture stores two.
  EXPECT_TRUE(j["prefs"]["UnlockedMissions"].is_null());
  EXPECT_EQ(j["prefs"].size(), 11u);
  EXPECT_EQ(j["statics"]["TimeCounter2.consumedTime"], 95.0);
  EXPECT_EQ(j["statics"]["TimeCounter2.value"], 1);
  // Hidden panels, and objects named like panels outside every canvas, are not panels shown.
  EXPECT_EQ(j["panels"], nlohmann::json::array({"MenuPanel"}));
  // The hidden panel's text is left out.
  EXPECT_EQ(j["texts"], (nlohmann::json{{"Menu.coins", "Coins : 500"}}));
  EXPECT_EQ(j["opened"],
            nlohmann::json::array({"https://play.google.com/store/apps/details?id=x"}));

  rt->engine().active_scene()->find("PopupPanel")->set_active(true);
  EXPECT_EQ(game::StateDump::capture()["panels"],
            nlohmann::json::array({"MenuPanel", "PopupPanel"}));
}

TEST_F(StateDumpTest, ReadsTheRegistryWithoutCreatingOne) {
  EXPECT_TRUE(game::StateDump::capture()["registry"].is_null());
  EXPECT_FALSE(rt->engine().find_object_of_type<game::GameController>(true))
      << "dumping the state created the registry";

  // Instance() makes the registry when there is none, so it has to come after the two checks that
  // none exists. The 1 in switchScreen is what a new registry starts with.
  game::GameController::Instance()->NextLevelCalled = 1;
  const auto reg = game::StateDump::capture()["registry"];
  EXPECT_EQ(reg["switchScreen"], 1);
  EXPECT_EQ(reg["NextLevelCalled"], 1);
  EXPECT_EQ(reg["settingBtnPressed"], 0);
}

}  // namespace
