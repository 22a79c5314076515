#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/RunState.h"

namespace game {

// The mission selection screen: one button per mission, unlocked up to the stored progress, a
// highlight on the chosen one, and the choice written to LevelSelection::levelNum for the
// gameplay scene. Select hands over to the loading screen.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class LevelSelection : public engine::Behaviour, public runstate::LevelSelection {
 public:
  // One mission's button, in mission order (element 0 is mission 1).
  struct Mission_Meta {
    // The button's picture object; its Image shows the mission's state. A locked mission keeps
    // the picture the scene gave it.
    engine::Ref<engine::GameObject> ref_lockImg;
    std::string unlockSpriteImg;
    // Recomputed before the first frame.
    bool is_Available = false;
    std::string clickSpriteImage;
  };

  std::vector<Mission_Meta> ref_total_missions;
  engine::Ref<engine::GameObject> loadingImage{this, "loadingImage"};
  engine::Ref<engine::GameObject> disableAllUI{this, "disableAllUI"};
  engine::Ref<engine::GameObject> truckSelection{this, "truckSelection"};
  engine::Ref<engine::GameObject> truckContainer{this, "truckContainer"};
  engine::Ref<engine::GameObject> settingControlls{this, "settingControlls"};
  engine::Ref<engine::Text> TotalCoins{this, "TotalCoins"};

  LevelSelection();

  void awake() override;
  void on_enable() override;
  void start() override;

  // `missionNO` counts from 1.
  void ButtonClicked(int missionNO);
  void SelectBtn();
  // Name fixed: scripts and the wiring read it (docs/game-core.md, fixed names).
  void Backbtn();
  void Setting();

  int available_missions() const { return availableMissions; }

 private:
  void UnLock_Mission();
  engine::Routine buttonClick(int mission_NO);
  void ShowSprite(std::size_t index, const std::string& sprite);
  bool Available(int index) const;

  // Zero-based index of the highest unlocked mission.
  int availableMissions = 0;
};

}  // namespace game
