/*
 * Opens the menu scene on the right panel, moves between panels and pays out rewarded videos.
 * awake reads two flags on the GameController to choose the opening panel; start then shows the
 * stored balance and registers this menu with the controller. A reward runs from GetCashBtn to the
 * advert's completion event and on to OnCashCalculate, which stores the coins while a routine
 * counts them up.
 */
#include "game/frontend/MainMenu.h"

#include <string>

#include "engine/adsplugin/AdsPlugin.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/ads/QuorvelAdsHelperClass.h"
#include "game/core/Coins.h"
#include "game/core/GameController.h"
#include "game/core/GameTexts.h"
#include "game/core/SoundController.h"
#include "game/frontend/CoinCountUp.h"
#include "game/frontend/StorePages.h"

namespace game {

namespace {}  // namespace

MainMenu::MainMenu() {
  bind_operation("Play", &MainMenu::Play);
  bind_operation("Setting", &MainMenu::Setting);
  bind_operation("Exit", &MainMenu::Exit);
  bind_operation("Rate", &MainMenu::Rate);
  bind_operation("More", &MainMenu::More);
  bind_operation("GetCashBtn", &MainMenu::GetCashBtn);
  bind_operation("OnCashCalculate", &MainMenu::OnCashCalculate);
  bind_operation("Counting_Sound", &MainMenu::Counting_Sound);
  bind_operation("Stop_Sound", &MainMenu::Stop_Sound);
}

void MainMenu::awake() {
  engine::Time::set_scale(1.0);
  anim = game_object().get_component<engine::Animator>();
  ac = game_object().get_component<engine::AudioSource>();
  GameController& registry = *GameController::Instance();
  if (registry.NextLevelCalled == 1) {
    mainMenu->set_active(false);
    levelSelection->set_active(true);
  }
  if (registry.settingBtnPressed == 1) {
    mainMenu->set_active(false);
    settingControlls->set_active(true);
  }
}

void MainMenu::on_enable() {
  // TruckSelection1 adds its own handler to this event, so each screen listens only while enabled;
  // with both listening, one video would pay twice.
  engine::AdsPlugin::rewarded_video_completed().add(this, &MainMenu::OnCashCalculate);
}

void MainMenu::on_disable() {
  engine::AdsPlugin::rewarded_video_completed().remove(this, &MainMenu::OnCashCalculate);
}

void MainMenu::start() {
  anim->play("MainMenuAnim");
  TotalCoins->set_text(Coins::text());
  GameController::Instance()->ref_MainMenu = this;
}

void MainMenu::Play() {
  button_click();
  mainMenu->set_active(false);
  truckSelection->set_active(true);
  truckContainer->set_active(true);
  // Screen numbers as the menus set them: 1 main menu, 2 garage, 3 mission selection.
  GameController::Instance()->switchScreen = 2;
}

void MainMenu::Setting() {
  button_click();
  mainMenu->set_active(false);
  settingControlls->set_active(true);
}

void MainMenu::Exit() {
  button_click();
  mainMenu->set_active(false);
  exitMenu->set_active(true);
}

void MainMenu::Rate() {
  button_click();
  StorePages::Open(StorePages::kDetailsPath, StorePages::kThisGame);
}

void MainMenu::More() {
  button_click();
  StorePages::Open(StorePages::kDeveloperPath, StorePages::kDeveloper);
}

void MainMenu::GetCashBtn() {
  button_click();
  QuorvelAdsHelperClass::ShowRewardedVideo();
}

void MainMenu::OnCashCalculate() {
  start_routine(AddCoins());
  // Stored at once, so the reward does not depend on the count finishing. The total set below
  // shows only until the count writes its first number 0.05 s later.
  coins = Coins::add(Coins::kRewardedVideoReward);
  TotalCoins->set_text(GameTexts::coins(coins));
}

engine::Routine MainMenu::AddCoins() {
  // The final text reads the member when the count ends, by which time OnCashCalculate has set it,
  // although the routine is started first.
  return CoinCountUp::run([this](const std::string& t) { TotalCoins->set_text(t); },
                          [this] { return std::to_string(coins); }, [this] { Counting_Sound(); },
                          [this] { Stop_Sound(); });
}

void MainMenu::Counting_Sound() {
  ac->set_clip(countingSound);
  ac->play();
  // Looped because the count, not the clip's length, decides when Stop_Sound ends it.
  ac->set_loop(true);
}

void MainMenu::Stop_Sound() {
  ac->set_loop(false);
  ac->stop();
}

}  // namespace game
