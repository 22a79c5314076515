#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/ControlSettings.h"

namespace game {

// The settings screen: steering scheme (four buttons, indexed as engine::SteeringScheme), tilt
// sensitivity, the sound and music switches, the balance, and back to the screen the registry's
// switchScreen names. Scheme and sensitivity live only in the vehicle package's settings for the
// run; the switches are stored through Constants.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class Controller : public engine::Behaviour {
 public:
  // The four scheme buttons and their pictures, in scheme order.
  engine::RefList<engine::Image> controlImg{this, "controlImg"};
  std::vector<std::string> normalSprite;
  std::vector<std::string> clickedSprite;
  // Tilt sensitivity 0..4; its value-changed list calls GyroSensitivity.
  engine::Ref<engine::Slider> sensitivity{this, "sensitivity"};
  // Shown (enabled) while sound effects, and music, are on.
  engine::Ref<engine::Image> sound{this, "sound"};
  engine::Ref<engine::Image> music{this, "music"};
  // Shown while vibration is on; unset where the machine cannot vibrate (no switch shown).
  engine::Ref<engine::Image> vibration{this, "vibration", true};
  engine::Ref<engine::GameObject> loadingScreen{this, "loadingScreen"};
  engine::Ref<engine::GameObject> levelSelection{this, "levelSelection"};
  engine::Ref<engine::GameObject> mainMenu{this, "mainMenu"};
  engine::Ref<engine::GameObject> truck_Selection{this, "truck_Selection"};
  engine::Ref<engine::GameObject> truckContainer{this, "truckContainer"};
  engine::Ref<engine::Text> totalCoins{this, "totalCoins"};
  engine::Ref<engine::Text> sliderValue{this, "sliderValue"};

  Controller();

  // The setup step, the first time the screen is shown.
  void start() override;
  // Follows a scheme changed from outside the screen (tilt steering falling back to the
  // buttons where the motion sensor is missing or refused), so the highlight stays true.
  void update() override;

  void SetToggle_Status();
  void GyroSensitivity();
  void SetMobileController(int index);
  void ChangeSprite();
  void BackPress();
  // "Next", "Sound", "Music" or "Vibration".
  void ButtonInput(std::string data);

 private:
  engine::Routine ButttonPress(std::string data);
  engine::ControlSettings& Settings();
  void ShowSliderText(float value);

  int buttonIndex = 0;
  int previousInd = 0;
  int soundVal = 0;
  int musicVal = 0;
  engine::ControlSettings* settings_ = nullptr;
};

}  // namespace game
