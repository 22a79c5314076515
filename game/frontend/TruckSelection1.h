#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// The truck garage. It sits on the truck display object whose children are the three trucks, in
// garage order: the arrows step through them, a truck not yet owned shows its price, its buy
// button and the get-coins button, an owned one only the select button. Buying takes 3000 or
// 5000 coins; select stores the truck and moves on to mission selection. A rewarded video
// watched to the end while the garage is active pays 500 coins, counted up on screen.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class TruckSelection1 : public engine::Behaviour {
 public:
  // Filled before the first frame from this object's children, in order.
  engine::RefList<engine::GameObject> truckList{this, "truckList", true};
  engine::Ref<engine::GameObject> getCoinBtn{this, "getCoinBtn"};
  engine::Ref<engine::GameObject> priceTruck2{this, "priceTruck2"};
  engine::Ref<engine::GameObject> priceTruck3{this, "priceTruck3"};
  engine::Ref<engine::GameObject> buyBtn1{this, "buyBtn1"};
  engine::Ref<engine::GameObject> buyBtn2{this, "buyBtn2"};
  engine::Ref<engine::GameObject> selectBtn{this, "selectBtn"};
  engine::Ref<engine::GameObject> truckContainer{this, "truckContainer"};
  engine::Ref<engine::GameObject> truckSelection{this, "truckSelection"};
  engine::Ref<engine::GameObject> mainMenu{this, "mainMenu"};
  engine::Ref<engine::GameObject> truck1Specifications{this, "truck1Specifications"};
  engine::Ref<engine::GameObject> truck2Specifications{this, "truck2Specifications"};
  engine::Ref<engine::GameObject> truck3Specifications{this, "truck3Specifications"};
  engine::Ref<engine::Text> availableCoins{this, "availableCoins"};
  engine::Ref<engine::GameObject> popupPanel{this, "popupPanel"};
  // Typed out by the scene's typewriter when the coins do not suffice.
  std::string popupText;
  engine::Ref<engine::GameObject> levelSelection{this, "levelSelection"};
  engine::Ref<engine::GameObject> settingControlls{this, "settingControlls"};
  engine::ClipPtr countingSound;

  TruckSelection1();

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void start() override;

  // Name fixed: scripts and the wiring read it (docs/game-core.md, fixed names).
  void TuggleLeft();
  void TuggleRight();
  void BuyBtn1();
  void BuyBtn2();
  void GetCashBtn();
  void SelectBtn();
  void Back();
  void Setting();
  // Name fixed: scripts and the wiring read it (docs/game-core.md, fixed names).
  void PopupDisable();

  // Run by the rewarded-video notification.
  void OnCashCalculate();
  void Counting_Sound();
  void Stop_Sound();
  void Truck1Purchase();
  void Truck2Purchase();

  int shown_index() const { return index; }

 private:
  void Tuggle(int step);
  void ShowIndex();
  void Buy(int truck, std::int32_t price);
  engine::Routine AddCoins();

  int index = 0;
  std::int32_t coinValue = 0;
  std::int32_t coins = 0;
  engine::Ref<engine::AudioSource> ac{this, "ac", true};
};

}  // namespace game
