/*
 * Moves a highlight through a list of mission entries by swapping sprites, and stores the chosen
 * index. The other handlers only switch panels on and off.
 */
#include "game/frontend/LevelScene.h"

#include "engine/core/MissingReference.h"
#include "engine/ui/Image.h"
#include "game/core/PrefKeys.h"
#include "game/core/SavedProgress.h"

namespace game {

LevelScene::LevelScene() {
  bind_operation("AllLevels", &LevelScene::AllLevels);
  bind_operation("watchVideoBtn", &LevelScene::watchVideoBtn);
  bind_operation("SelectBtn", &LevelScene::SelectBtn);
}

bool LevelScene::InLists(int index) const {
  // A negative index turns into a huge value here, but the sign test below rejects it. All three
  // lists are checked because AllLevels reads them in parallel.
  const auto i = static_cast<std::size_t>(index);
  return index >= 0 && i < LevelList.size() && i < LevelSelected.size() &&
         i < PreviousSprite.size();
}

void LevelScene::ChangeSprite(std::size_t index, const std::string& sprite) {
  auto* image = LevelList.at(index)->get_component<engine::Image>();
  if (!image) throw engine::MissingReference(class_name(), "LevelList.Image", false);
  image->set_sprite(sprite);
}

void LevelScene::AllLevels(int index) {
  if (!InLists(index) || !InLists(previousLevel)) return;
  // The old entry is restored before the new one is highlighted, so choosing entry 2 while
  // previousLevel is 2 still leaves it highlighted.
  ChangeSprite(static_cast<std::size_t>(previousLevel),
               PreviousSprite[static_cast<std::size_t>(previousLevel)]);
  ChangeSprite(static_cast<std::size_t>(index), LevelSelected[static_cast<std::size_t>(index)]);
  previousLevel = index;
  SavedProgress::store().set_int(PrefKeys::LevelLoad, index);
}

void LevelScene::watchVideoBtn() {
  disableUI->set_active(true);
  lockedLevelPanel->set_active(false);
}

void LevelScene::SelectBtn() {
  disableUI->set_active(false);
  loadingImage->set_active(true);
}

}  // namespace game
