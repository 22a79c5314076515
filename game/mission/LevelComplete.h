#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/MissionGrade.h"
#include "game/core/RunState.h"

namespace game {

// The destination sequence of one mission; each mission's content root holds one. It leads the
// truck through `destinations` in order: at each arrival the screen fades out, the truck is
// held, and a loading scene (collection point, SwitchControll) or the unloading scene (disposal
// site, SwitchControll2) plays; when its animation ends the next destination is shown with its
// objective, or, after the last one, the mission is complete: the truck is removed, the rating
// prompt is offered until the player has rated once, and the completion panel shows the time
// taken and pays 1000, 500 or 100 coins by how much of the time limit was used.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class LevelComplete : public engine::Behaviour, public runstate::LevelComplete {
 public:
  // Taking at most a third of the time limit pays 1000 coins, at most half pays 500, more pays
  // the starting addCoins.
  static constexpr int kFastestPayout = MissionGrade::kFastestPayout;
  static constexpr int kFastPayout = MissionGrade::kFastPayout;
  // The payout line of a daily route already paid today.
  static constexpr const char* kPaidToday = "Paid today already";
  static constexpr float kArrivalFadeOut = 1.0f;      // s
  static constexpr float kSceneFadeIn = 2.0f;         // s
  static constexpr double kSceneDelay = 1.2;          // s from arrival to the loading pose
  static constexpr double kDestinationRemoval = 0.1;  // s from arrival
  static constexpr double kArrowDelay = 1.0;          // s after the first frame

  LevelComplete();

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;

  void RateBtn();
  void LaterBtn();
  void LevelComp();
  // Acts on the ButtonId names "Rate" and "Later" (exact, case-sensitive).
  void OnClicked(std::string buttonData);

  engine::Ref<engine::GameObject> miniMap{this, "miniMap"};
  engine::Ref<engine::GameObject> progressCircle{this, "progressCircle"};
  engine::Ref<engine::GameObject> levelComplete{this, "levelComplete"};
  // Per destination index: the camera filming the loading at that collection point.
  engine::RefList<engine::GameObject> garbageLoadCamera{this, "garbageLoadCamera"};
  engine::Ref<engine::GameObject> objectivePanelLevel{this, "objectivePanelLevel"};
  // Per destination index; may be shorter than `destinations` (no bin beyond its length).
  engine::RefList<engine::GameObject> garbageBasket{this, "garbageBasket"};
  // In visiting order; each carries a TriggerHandler.
  engine::RefList<engine::GameObject> destinations{this, "destinations"};
  int currentDestination = 0;
  int totalTaskToPerform = 0;
  engine::Ref<engine::Text> totalTime{this, "totalTime"};
  engine::Ref<engine::Text> coinsText{this, "coinsText"};
  engine::Ref<engine::Text> totalCoins{this, "totalCoins"};
  int addCoins = 100;
  engine::Ref<engine::GameObject> disableGamePlayUI{this, "disableGamePlayUI"};
  // Per destination index: the objective typed when that destination becomes current.
  std::vector<std::string> destinationObjectives;
  engine::Ref<engine::GameObject> rateUsPanel{this, "rateUsPanel"};
  GarbageAnimationType animationType = GarbageAnimationType::None;
  // The unloading scene of the destination just reached, handed over by its trigger.
  engine::Ref<engine::GameObject> garbageExitTruckContainer{this, "garbageExitTruckContainer",
                                                            true};

 private:
  void AssignDelay();
  void TriggerCall();
  // Name fixed: scripts and the wiring read it (docs/game-core.md, fixed names).
  engine::Routine SwitchControll();
  engine::Routine SwitchControll2();
  void CheckForLevelCompleteCall();
  void RateUs();
  void TimeScale();

  // The first step of both arrival sequences.
  void LeaveDestination();
  // garbageBasket[index], or null past the end of the list.
  engine::GameObject* basket(int index);
  void TypeObjective(const std::string& text);

  int previousDestination = 0;
  bool IsCoinsAdd = true;
  bool isRatebtn = true;
  bool progressApplied_ = false;
  // The scene's ArrowMove object, taken a second after the first frame.
  engine::Ref<engine::GameObject> arrow{this, "arrow", true};
};

}  // namespace game
