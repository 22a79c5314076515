#pragma once

// Run state shared between behaviours: statics that live for the whole process, survive scene
// loads and are reset only by their writers (or by restarting the game), and the three events
// that decouple the trigger, animation and button behaviours from level completion.
//
// Each holder below carries the name of the behaviour the value belongs to, so code can use it
// before that behaviour exists: `runstate::LevelSelection::levelNum`. When the behaviour is
// written it adopts its holder by deriving from it, which moves no data:
//
//   class LevelSelection : public engine::Behaviour, public runstate::LevelSelection { ... };
//
// after which `LevelSelection::levelNum` and `runstate::LevelSelection::levelNum` name the same
// variable. Holders have no non-static members, so deriving costs nothing.
//
// `GameManager::instance` and `MyAdsManager::instance` are typed handles to behaviours declared
// here but defined later; `engine::Ref` works with an incomplete target, so the later class
// needs no cast: inside GameManager, `instance = this;` and `instance->...` just work.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

class GameManager;
class MyAdsManager;

namespace runstate {

struct LevelSelection {
  // The selected mission, zero-based (0 = mission 1, 9 = mission 10).
  static inline int levelNum = 0;
};

struct LevelComplete {
  // Kind of the destination just reached, as the level-completion behaviour records it.
  enum class GarbageAnimationType { None = 0, PickGarbage = 1, ExitGarbage = 2 };
  // One-shot: the truck reached an unloading point, so the countdown must freeze. Writers only
  // set it; the countdown's freeze step clears it.
  static inline bool timeStop = false;
};

struct TruckHealthAndFuel {
  // One-shot: the mission failed, so the countdown must freeze. Cleared by the freeze step.
  static inline bool isLevelFailed = false;
};

struct TimeCounter2 {
  // Seconds of scaled game time left in the current mission.
  static inline float timeLeft = 0.0f;
  // 1 while the countdown runs, 0 while it is stopped.
  static inline int value = 1;
  // Whole seconds the current or last mission took, recorded when the countdown froze.
  static inline float consumedTime = 0.0f;
};

struct TriggerHandler {
  // Kind of destination a trigger stands for.
  enum class AnimationType { PickGarbage = 0, ExitGarbage = 1 };
  // The truck has reached a destination's trigger.
  static inline engine::Event<> PickDestination;
};

struct AnimationHandler {
  // A loading or unloading animation has ended.
  static inline engine::Event<> loadGarbageAnimationEnd;
};

struct ButtonId {
  // A named button was clicked; the argument is the button's name.
  static inline engine::Event<std::string> buttonAction;
};

struct GameManager {
  // The live mission-start behaviour of the gameplay scene; after that scene unloads it reads as
  // not alive until the next one registers.
  static inline engine::Ref<game::GameManager> instance;
};

struct DailyRoute {
  // The day (yyyymmdd) whose route the gameplay scene builds when levelNum selects the daily
  // route, and that route's time limit in seconds once built.
  static inline int day = 0;
  static inline float limitSeconds = 0.0f;
  // Whether the latest finish beat an earlier best of the same day (the completion card).
  static inline bool beaten = false;
};

// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
struct MyAdsManager {
  // The most recently created ad manager; every new one overwrites it.
  static inline engine::Ref<game::MyAdsManager> instance;
};

}  // namespace runstate
// Puts every run-state static and event back as it is when the process starts, so a test or a
// second run in one process begins alike.
inline void reset_run_state() {
  runstate::LevelSelection::levelNum = 0;
  runstate::LevelComplete::timeStop = false;
  runstate::TruckHealthAndFuel::isLevelFailed = false;
  runstate::TimeCounter2::timeLeft = 0.0f;
  runstate::TimeCounter2::value = 1;
  runstate::TimeCounter2::consumedTime = 0.0f;
  runstate::TriggerHandler::PickDestination.clear();
  runstate::AnimationHandler::loadGarbageAnimationEnd.clear();
  runstate::ButtonId::buttonAction.clear();
  runstate::GameManager::instance = nullptr;
  runstate::MyAdsManager::instance = nullptr;
  runstate::DailyRoute::day = 0;
  runstate::DailyRoute::limitSeconds = 0.0f;
  runstate::DailyRoute::beaten = false;
}

}  // namespace game
