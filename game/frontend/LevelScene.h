#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// A simpler mission list: every entry can be chosen, the chosen one is highlighted and its index
// kept under "LevelLoad" (which nothing reads).
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class LevelScene : public engine::Behaviour {
 public:
  // One entry per mission, each carrying an Image.
  engine::RefList<engine::GameObject> LevelList{this, "LevelList"};
  std::vector<std::string> LevelSelected;
  std::vector<std::string> PreviousSprite;
  engine::Ref<engine::GameObject> lockedLevelPanel{this, "lockedLevelPanel"};
  engine::Ref<engine::GameObject> disableUI{this, "disableUI"};
  engine::Ref<engine::GameObject> loadingImage{this, "loadingImage"};

  LevelScene();

  // `index` counts from 0; outside any of the three lists nothing changes.
  void AllLevels(int index);
  void watchVideoBtn();
  void SelectBtn();

 private:
  void ChangeSprite(std::size_t index, const std::string& sprite);
  bool InLists(int index) const;

  int previousLevel = 0;
};

}  // namespace game
