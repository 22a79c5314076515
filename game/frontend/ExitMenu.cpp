/*
 * Handles the exit panel's buttons: store pages open through StorePages, panel changes hide
 * exitPanel and show another, and quitting goes to the platform. ButtonInput leaves both its click
 * and its page to a routine, while the other handlers click at once. The balance is read again at
 * each enabling, so coins gained in between show up.
 */
#include "game/frontend/ExitMenu.h"

#include <string_view>

#include "engine/platform/Platform.h"
#include "game/core/Coins.h"
#include "game/core/GameController.h"
#include "game/core/SoundController.h"
#include "game/frontend/StorePages.h"

namespace game {

namespace {
constexpr double kPressDelay = 0.1;  // seconds from the press to the click and the page

}  // namespace

ExitMenu::ExitMenu() {
  bind_operation("ButtonInput", &ExitMenu::ButtonInput);
  bind_operation("View", &ExitMenu::View);
  bind_operation("Exit", &ExitMenu::Exit);
  bind_operation("Back", &ExitMenu::Back);
  bind_operation("Setting", &ExitMenu::Setting);
}

void ExitMenu::on_enable() {
  TotalCoins->set_text(Coins::text());
}

void ExitMenu::ButtonInput(int id) {
  start_routine(ButtonPressed(id));
}

engine::Routine ExitMenu::ButtonPressed(int btnId) {
  co_await engine::wait_seconds(kPressDelay);
  button_click();
  std::string_view query;
  switch (btnId) {
    case 1:
      query = StorePages::kPromotion1;
      break;
    case 2:
      query = StorePages::kPromotion2;
      break;
    case 3:
      query = StorePages::kPromotion3;
      break;
    default:
      // The click has already sounded here; an id such as 4 ends the routine before Open.
      co_return;
  }
  StorePages::Open(StorePages::kDetailsPath, query);
}

void ExitMenu::View() {
  button_click();
  StorePages::Open(StorePages::kDeveloperPath, StorePages::kDeveloper);
}

void ExitMenu::Exit() {
  button_click();
  // current() can be null, in which case the button only clicks.
  if (engine::Platform* platform = engine::Platform::current()) platform->quit();
}

void ExitMenu::Back() {
  button_click();
  exitPanel->set_active(false);
  mainMenuPanel->set_active(true);
}

void ExitMenu::Setting() {
  button_click();
  exitPanel->set_active(false);
  settingControlls->set_active(true);
}

}  // namespace game
