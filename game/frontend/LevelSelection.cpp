/*
 * Keeps the mission buttons in step with stored progress and writes the choice to levelNum, which
 * the gameplay scene reads. The order matters: awake() settles the highest unlocked index, start()
 * marks and paints the buttons from it, and presses then repaint the unlocked ones around the new
 * choice. Available() decides whether a press counts, using the flags start() has set.
 */
#include "game/frontend/LevelSelection.h"

#include <algorithm>

#include "engine/core/MissingReference.h"
#include "engine/ui/Image.h"
#include "game/core/Coins.h"
#include "game/core/GameController.h"
#include "game/core/SavedProgress.h"
#include "game/core/SoundController.h"

namespace game {

namespace {
constexpr double kAfterChoice = 0.1;  // seconds the choice routine lingers; nothing follows

}  // namespace

LevelSelection::LevelSelection() {
  bind_operation("ButtonClicked", &LevelSelection::ButtonClicked);
  bind_operation("SelectBtn", &LevelSelection::SelectBtn);
  bind_operation("Backbtn", &LevelSelection::Backbtn);
  bind_operation("Setting", &LevelSelection::Setting);
}

void LevelSelection::awake() {
  // unlocked_missions() already keeps a stored value the game never writes inside 0..9; the
  // same bound applies to levelNum, so the gameplay scene is never handed a mission that does
  // not exist.
  const int last = std::max(0, static_cast<int>(ref_total_missions.size()) - 1);
  // With five missions listed last is 4, so stored progress of 7 gives 4; an empty list gives 0.
  availableMissions = std::min(SavedProgress::unlocked_missions(), last);
  // Preselects the newest unlocked mission, so SelectBtn has a valid choice even if no mission
  // button was pressed.
  levelNum = availableMissions;
}

void LevelSelection::on_enable() {
  TotalCoins->set_text(Coins::text());
}

void LevelSelection::start() {
  UnLock_Mission();
}

bool LevelSelection::Available(int index) const {
  // The range tests must come first, as they guard the element access; mission number 0 arrives
  // here as -1.
  return index >= 0 && index < static_cast<int>(ref_total_missions.size()) &&
         ref_total_missions[static_cast<std::size_t>(index)].is_Available;
}

void LevelSelection::ShowSprite(std::size_t index, const std::string& sprite) {
  // The records are plain data, not named fields, so a missing picture is named here.
  const engine::Ref<engine::GameObject>& picture = ref_total_missions.at(index).ref_lockImg;
  if (!picture.alive())
    throw engine::MissingReference(class_name(), "ref_total_missions.ref_lockImg",
                                   picture.is_set());
  auto* image = picture->get_component<engine::Image>();
  if (!image) throw engine::MissingReference(class_name(), "ref_lockImg.Image", false);
  image->set_sprite(sprite);
}

void LevelSelection::UnLock_Mission() {
  for (std::size_t i = 0; i < ref_total_missions.size(); ++i) {
    Mission_Meta& mission = ref_total_missions[i];
    if (static_cast<int>(i) > availableMissions) {
      mission.is_Available = false;
      continue;
    }
    mission.is_Available = true;
    ShowSprite(i, mission.unlockSpriteImg);
    const auto chosen = static_cast<std::size_t>(availableMissions);
    // Repeated on each unlocked pass, so the last one paints the plain sprite and then the
    // highlight over it. With availableMissions at 2, buttons 0 and 1 end plain and 2 highlighted.
    ShowSprite(chosen, ref_total_missions[chosen].clickSpriteImage);
  }
}

void LevelSelection::ButtonClicked(int missionNO) {
  button_click();
  // Missions count from 1 and the list from 0. A locked or unlisted mission clicks but leaves
  // levelNum as it was.
  if (Available(missionNO - 1)) start_routine(buttonClick(missionNO));
}

engine::Routine LevelSelection::buttonClick(int mission_NO) {
  const int idx = mission_NO - 1;
  if (Available(idx)) {
    // Resets every unlocked button, so the previous choice need not be remembered; the highlight
    // must follow this loop or it would be painted over.
    for (int i = 0; i <= availableMissions; ++i)
      ShowSprite(static_cast<std::size_t>(i),
                 ref_total_missions[static_cast<std::size_t>(i)].unlockSpriteImg);
    ShowSprite(static_cast<std::size_t>(idx),
               ref_total_missions[static_cast<std::size_t>(idx)].clickSpriteImage);
  }
  // Written ahead of the wait, so the choice does not depend on the delay running out; mission 3
  // stores 2.
  levelNum = idx;
  co_await engine::wait_seconds(kAfterChoice);
}

void LevelSelection::SelectBtn() {
  button_click();
  disableAllUI->set_active(false);
  loadingImage->set_active(true);
}

void LevelSelection::Backbtn() {
  button_click();
  disableAllUI->set_active(false);
  truckContainer->set_active(true);
  truckSelection->set_active(true);
  // The same value MainMenu::Play sets when it shows the truck objects.
  GameController::Instance()->switchScreen = 2;
}

void LevelSelection::Setting() {
  disableAllUI->set_active(false);
  settingControlls->set_active(true);
}

}  // namespace game
