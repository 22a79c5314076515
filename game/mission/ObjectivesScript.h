#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/SavedProgress.h"

namespace game {

// The mission briefing: fades the scene in, holds the truck, types the mission's objective and,
// on the panel's confirm control, releases the truck, shows the gameplay UI and starts the
// countdown. Mission 1 has two pages (`text`, then `level1obj`); the others one.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class ObjectivesScript : public engine::Behaviour {
 public:
  static constexpr float kFadeInSeconds = 2.0f;

  ObjectivesScript();

  void awake() override;
  void start() override;

  // The briefing panel's confirm control.
  // Name fixed: scripts and the wiring read it (docs/game-core.md, fixed names).
  void GotItBtnLevel1();

  engine::Ref<engine::GameObject> objectivePanelLevel1{this, "objectivePanelLevel1"};
  engine::Ref<engine::GameObject> gameManager{this, "gameManager"};
  engine::Ref<engine::GameObject> allUI{this, "allUI"};
  engine::Ref<engine::GameObject> miniMap{this, "miniMap"};
  // Objectives of missions 1 to 10 (for mission 1 its second page).
  std::string level1obj, level2obj, level3obj, level4obj, level5obj, level6obj, level7obj,
      level8obj, level9obj, level10obj;
  // Mission 1's first page.
  std::string text;
  // The daily route's briefing: the day's stops and its time.
  std::string dailyobj;
  // The truck's minimap icon: an image with an outline.
  engine::Ref<engine::GameObject> mapIcon{this, "mapIcon"};
  // The icon's colour per truck, in garage order (the scene takes them from the trucks'
  // content); a stored truck index outside them leaves the icon's scene colours.
  std::vector<engine::Color> iconColors;

  // Mission n's (1..10) objective.
  const std::string& objective(int mission) const;

 private:
  int levelNumber = 0;
  bool btnClickedOnce = false;
  int playerNumber = 0;
  std::array<const std::string*, SavedProgress::kMissionCount> objectives_;
};

}  // namespace game
