/*
 * Sets the selected mission up when the gameplay scene starts. awake() settles which GameManager
 * is the registered instance; start() then turns the selected level into a number counted from 1,
 * moves the truck to that mission's starting pose and switches on its destination root. The daily
 * route takes the same path with its own pair of references.
 */
#include "game/mission/GameManager.h"

#include "engine/core/Engine.h"
#include "game/core/DailyProgress.h"
#include "game/mission/TruckSelection.h"

namespace game {

// The place in each list is the mission: entry 0 belongs to mission 1.
GameManager::GameManager()
    : starts_{&level1_startingPostition, &level2_startingPostition, &level3_startingPostition,
              &level4_startingPostition, &level5_startingPostition, &level6_startingPostition,
              &level7_startingPostition, &level8_startingPostition, &level9_startingPostition,
              &level10_startingPostition},
      roots_{&level1_destination, &level2_destination, &level3_destination, &level4_destination,
             &level5_destination, &level6_destination, &level7_destination, &level8_destination,
             &level9_destination, &level10_destination} {}

// at() throws for a mission outside the table; mission 0 wraps to a huge index and throws too.
engine::Ref<engine::GameObject>& GameManager::startingPosition(int mission) {
  return *starts_.at(static_cast<std::size_t>(mission - 1));
}

engine::Ref<engine::GameObject>& GameManager::destinationRoot(int mission) {
  return *roots_.at(static_cast<std::size_t>(mission - 1));
}

void GameManager::awake() {
  // The registered one of an unloaded scene reads as not alive, so each new gameplay scene's
  // GameManager takes over; a second one in the same scene removes itself.
  if (!instance.alive()) {
    instance = this;
  } else if (instance.raw() != this) {
    engine::Engine::current().destroy(game_object());
  }
}

void GameManager::start() {
  truck = engine::Engine::current().find_object_of_type<TruckSelection>()->activePlayer;
  LevelNumber = runstate::LevelSelection::levelNum + 1;
  const bool daily = LevelNumber == DailyProgress::kLevelNum + 1 && daily_destination.is_set();
  // Any other number leaves the truck and the destinations as they are.
  if (!daily && (LevelNumber < 1 || LevelNumber > kMissionCount)) return;
  const engine::Transform& pose =
      (daily ? daily_startingPostition : startingPosition(LevelNumber))->transform();
  // The pose is set before the truck is switched on, so an inactive truck wakes already at its
  // start.
  truck->transform().set_position(pose.position());
  truck->transform().set_rotation(pose.rotation());
  truck->set_active(true);
  (daily ? daily_destination : destinationRoot(LevelNumber))->set_active(true);
}

}  // namespace game
