/*
 * Runs the settings screen: it shows the stored sound, music, vibration, tilt and steering choices
 * and writes back what the player changes. Taps arrive through the operations bound by name in the
 * constructor. Steering and tilt go straight to the shared control settings, while the switches go
 * through a short delayed routine and are then read again for display. previousInd remembers which
 * scheme is marked, so start() must set it before update() compares against it.
 */
#include "game/controls/Controller.h"

#include <cmath>

#include "game/core/Coins.h"
#include "game/core/Constants.h"
#include "game/core/GameController.h"
#include "game/core/PrefKeys.h"
#include "game/core/SavedProgress.h"
#include "game/core/SoundController.h"

namespace game {

namespace {
constexpr double kPressDelay = 0.1;       // seconds from the press to its effect
constexpr float kPercentPerStep = 25.0f;  // slider 4 reads 100%
constexpr int kSchemeCount = 4;

Constants& Switches() {
  return *GameController::Instance()->ref_Constants;
}
}  // namespace

Controller::Controller() {
  bind_operation("SetToggle_Status", &Controller::SetToggle_Status);
  bind_operation("GyroSensitivity", &Controller::GyroSensitivity);
  bind_operation("SetMobileController", &Controller::SetMobileController);
  bind_operation("ChangeSprite", &Controller::ChangeSprite);
  bind_operation("BackPress", &Controller::BackPress);
  bind_operation("ButtonInput", &Controller::ButtonInput);
}

engine::ControlSettings& Controller::Settings() {
  if (!settings_) settings_ = &engine::ControlSettings::instance();
  return *settings_;
}

void Controller::start() {
  totalCoins->set_text(Coins::text());
  const float tilt = Settings().tilt_sensitivity();
  sensitivity->set_value(tilt);
  // The slider notifies only when its value moves; a scene whose slider already stands at the
  // package's value still gets its percentage.
  ShowSliderText(sensitivity->value());
  // The joystick is marked like the others, so the screen always shows the scheme in use.
  previousInd = static_cast<int>(Settings().scheme());
  controlImg.at(static_cast<std::size_t>(previousInd))
      ->set_sprite(clickedSprite.at(static_cast<std::size_t>(previousInd)));
  SetToggle_Status();
}

// Follows a scheme changed from elsewhere while this screen is open. ChangeSprite() brings
// previousInd level, so the sprites are touched once per change, not every frame.
void Controller::update() {
  const int scheme = static_cast<int>(Settings().scheme());
  if (scheme == previousInd || scheme < 0 || scheme >= kSchemeCount) return;
  buttonIndex = scheme;
  ChangeSprite();
}

void Controller::SetToggle_Status() {
  engine::Prefs& store = SavedProgress::store();
  soundVal = store.get_int(PrefKeys::SoundValue);
  // A stored 0 enables the sound and music marks and any other value disables them; the vibration
  // mark may be left unwired.
  sound->set_enabled(soundVal == 0);
  musicVal = store.get_int(PrefKeys::MusicValue);
  music->set_enabled(musicVal == 0);
  if (vibration) vibration->set_enabled(SavedProgress::vibration_on());
}

void Controller::GyroSensitivity() {
  const float value = sensitivity->value();
  Settings().set_tilt_sensitivity(value);
  ShowSliderText(value);
}

void Controller::ShowSliderText(float value) {
  // The "f0" format: whole percent, halves rounded away from zero.
  const long percent = std::lround(value * kPercentPerStep);
  sliderValue->set_text(std::to_string(percent) + "%");
}

void Controller::SetMobileController(int index) {
  button_click();
  buttonIndex = index;
  if (index >= 0 && index < kSchemeCount)
    Settings().set_scheme(static_cast<engine::SteeringScheme>(index));
  ChangeSprite();
}

void Controller::ChangeSprite() {
  const auto previous = static_cast<std::size_t>(previousInd);
  const auto pressed = static_cast<std::size_t>(buttonIndex);
  // The normal sprite goes first: when the chosen scheme is pressed again both indices are equal,
  // and the clicked sprite has to be the last one written.
  controlImg.at(previous)->set_sprite(normalSprite.at(previous));
  controlImg.at(pressed)->set_sprite(clickedSprite.at(pressed));
  previousInd = buttonIndex;
}

void Controller::BackPress() {
  button_click();
  // A screen already open underneath is left as it is; otherwise switchScreen names the one to
  // return to, and any value but 1, 2 or 3 simply closes this one.
  if (!mainMenu->active_self() && !truck_Selection->active_self()) {
    switch (GameController::Instance()->switchScreen) {
      case 1:
        mainMenu->set_active(true);
        break;
      case 2:
        truck_Selection->set_active(true);
        truckContainer->set_active(true);
        break;
      case 3:
        levelSelection->set_active(true);
        break;
      default:
        break;
    }
  }
  game_object().set_active(false);
}

void Controller::ButtonInput(std::string data) {
  start_routine(ButttonPress(std::move(data)));
}

// Takes data by value because the routine resumes after its caller has returned, when a reference
// could dangle. Text matching no branch still clicks and waits, then does nothing.
engine::Routine Controller::ButttonPress(std::string data) {
  button_click();
  co_await engine::wait_seconds(kPressDelay);
  if (data == "Next") {
    loadingScreen->set_active(true);
    game_object().set_active(false);
  } else if (data == "Sound") {
    Constants& switches = Switches();
    switches._Set_Sound_Status(switches._Get_Sound_Status() ? 1 : 0);
    SetToggle_Status();
  } else if (data == "Music") {
    Constants& switches = Switches();
    switches._Set_Music_Status(switches._Get_Music_Status() ? 1 : 0);
    SetToggle_Status();
  } else if (data == "Vibration") {
    SavedProgress::set_vibration(SavedProgress::vibration_on() ? 1 : 0);
    SetToggle_Status();
  }
}

}  // namespace game
