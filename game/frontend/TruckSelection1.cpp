/*
 * Shows one truck at a time, sells the second and third, and passes the chosen one on to the
 * mission selection. The arrows, ShowIndex and SelectBtn share index, which start loads from the
 * saved progress and SelectBtn stores back. Tuggle resets the buttons, moves index and lets
 * ShowIndex bring back what an unowned truck needs. Purchases go through Buy, which reads the
 * balance afresh, and rewards arrive through OnCashCalculate while the garage is enabled.
 */
#include "game/frontend/TruckSelection1.h"

#include <algorithm>

#include "engine/adsplugin/AdsPlugin.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/ads/QuorvelAdsHelperClass.h"
#include "game/core/Coins.h"
#include "game/core/GameController.h"
#include "game/core/GameTexts.h"
#include "game/core/SavedProgress.h"
#include "game/core/SoundController.h"
#include "game/frontend/CoinCountUp.h"
#include "game/presentation/ObjectiveTextTyping.h"

namespace game {

namespace {}  // namespace

// Bindings find these methods by the text given here, so renaming a method must leave its string
// unchanged.
TruckSelection1::TruckSelection1() {
  bind_operation("TuggleLeft", &TruckSelection1::TuggleLeft);
  bind_operation("TuggleRight", &TruckSelection1::TuggleRight);
  bind_operation("BuyBtn1", &TruckSelection1::BuyBtn1);
  bind_operation("BuyBtn2", &TruckSelection1::BuyBtn2);
  bind_operation("GetCashBtn", &TruckSelection1::GetCashBtn);
  bind_operation("SelectBtn", &TruckSelection1::SelectBtn);
  bind_operation("Back", &TruckSelection1::Back);
  bind_operation("Setting", &TruckSelection1::Setting);
  bind_operation("PopupDisable", &TruckSelection1::PopupDisable);
  bind_operation("OnCashCalculate", &TruckSelection1::OnCashCalculate);
  bind_operation("Counting_Sound", &TruckSelection1::Counting_Sound);
  bind_operation("Stop_Sound", &TruckSelection1::Stop_Sound);
  bind_operation("Truck1Purchase", &TruckSelection1::Truck1Purchase);
  bind_operation("Truck2Purchase", &TruckSelection1::Truck2Purchase);
}

void TruckSelection1::awake() {
  if (SavedProgress::truck_owned(1)) Truck1Purchase();
  if (SavedProgress::truck_owned(2)) Truck2Purchase();
  ac = game_object().get_component<engine::AudioSource>();
}

void TruckSelection1::on_enable() {
  engine::AdsPlugin::rewarded_video_completed().add(this, &TruckSelection1::OnCashCalculate);
  // Read again on every showing, because the main menu can add coins while the garage is hidden.
  coinValue = Coins::balance();
  availableCoins->set_text(GameTexts::coins(coinValue));
}

void TruckSelection1::on_disable() {
  engine::AdsPlugin::rewarded_video_completed().remove(this, &TruckSelection1::OnCashCalculate);
}

void TruckSelection1::start() {
  GameController::Instance()->ref_truckSelection1 = this;
  index = SavedProgress::truck_selected();
  engine::Time::set_scale(1.0);
  truck1Specifications->set_active(true);
  // The order of the children gives each truck its index, the same number used for ownership and
  // for the saved choice.
  truckList.clear();
  for (engine::GameObject* truck : game_object().children()) truckList.push_back(truck);
  for (auto& truck : truckList) truck->set_active(false);
  // The cast turns a negative index into a huge value, so this one comparison rejects both ends of
  // the range.
  if (static_cast<std::size_t>(index) < truckList.size()) truckList[index]->set_active(true);
}

// Changes only what is shown, not coins or ownership, so awake can call it for a truck bought
// earlier. Trucks count from 0 but price tags from 1: truck 1 is the second truck, with buyBtn1
// and priceTruck2.
void TruckSelection1::Truck1Purchase() {
  priceTruck2->set_active(false);
  popupPanel->set_active(false);
  buyBtn1->set_active(false);
  getCoinBtn->set_active(false);
  selectBtn->set_active(true);
}

void TruckSelection1::Truck2Purchase() {
  priceTruck3->set_active(false);
  popupPanel->set_active(false);
  buyBtn2->set_active(false);
  getCoinBtn->set_active(false);
  selectBtn->set_active(true);
}

void TruckSelection1::TuggleLeft() {
  Tuggle(-1);
}

void TruckSelection1::TuggleRight() {
  Tuggle(+1);
}

void TruckSelection1::Tuggle(int step) {
  PopupDisable();
  button_click();
  // This is the look of an owned truck. Index 0 keeps it, since ShowIndex has no branch for the
  // first truck.
  selectBtn->set_active(true);
  for (auto* hidden : {&buyBtn1, &buyBtn2, &getCoinBtn, &priceTruck2, &priceTruck3})
    (*hidden)->set_active(false);
  // Hide the old truck before index moves; afterwards nothing here would know which one was
  // showing.
  if (static_cast<std::size_t>(index) < truckList.size()) truckList[index]->set_active(false);
  // With three trucks last is 2, so stepping right from 2 gives 3 and clamps back to 2. An empty
  // list gives 0 instead of -1, as clamp needs an upper bound no lower than its lower one.
  const int last = std::max(0, static_cast<int>(truckList.size()) - 1);
  index = std::clamp(index + step, 0, last);
  // Going from 1 to 0, this is the only place that swaps the specifications. Going from 2 to 1,
  // ShowIndex replaces them again straight after.
  if (step < 0) {
    truck2Specifications->set_active(false);
    truck1Specifications->set_active(true);
  }
  ShowIndex();
  if (static_cast<std::size_t>(index) < truckList.size()) truckList[index]->set_active(true);
}

// Each branch first lays out the truck as unowned, with price, buy and get-coins buttons, then
// turns that back into a plain select button if it is owned.
void TruckSelection1::ShowIndex() {
  if (index == 2) {
    truck1Specifications->set_active(false);
    truck2Specifications->set_active(false);
    truck3Specifications->set_active(true);
    priceTruck2->set_active(false);
    priceTruck3->set_active(true);
    selectBtn->set_active(false);
    buyBtn1->set_active(false);
    buyBtn2->set_active(true);
    getCoinBtn->set_active(true);
    if (SavedProgress::truck_owned(2)) {
      buyBtn2->set_active(false);
      getCoinBtn->set_active(false);
      priceTruck3->set_active(false);
      selectBtn->set_active(true);
    }
  } else if (index == 1) {
    truck1Specifications->set_active(false);
    truck3Specifications->set_active(false);
    truck2Specifications->set_active(true);
    priceTruck3->set_active(false);
    priceTruck2->set_active(true);
    selectBtn->set_active(false);
    buyBtn2->set_active(false);
    buyBtn1->set_active(true);
    getCoinBtn->set_active(true);
    if (SavedProgress::truck_owned(1)) {
      buyBtn1->set_active(false);
      getCoinBtn->set_active(false);
      priceTruck2->set_active(false);
      selectBtn->set_active(true);
    }
  }
}

void TruckSelection1::BuyBtn1() {
  Buy(1, Coins::kTruck1Price);
}

void TruckSelection1::BuyBtn2() {
  Buy(2, Coins::kTruck2Price);
}

void TruckSelection1::Buy(int truck, std::int32_t price) {
  button_click();
  // Read afresh, since a reward may have been stored after coinValue was last set.
  coinValue = Coins::balance();
  // Having exactly the price is enough: 3000 coins buy a truck that costs 3000.
  if (coinValue < price) {
    popupPanel->set_active(true);
    ObjectiveTextTyping& typer = *GameController::Instance()->ref_objectiveTextTyping;
    // A second press may come while the last message is still being typed, so that routine is
    // stopped and the text cleared before the new one starts.
    if (typer.typerRef) typer.typerRef.stop();
    typer.instructionText->set_text("");
    typer.StartInstruction(popupText);
    return;
  }
  SavedProgress::mark_truck_owned(truck);
  Coins::try_spend(price);
  // Taken from the store rather than subtracted here, so the label matches what is saved.
  coinValue = Coins::balance();
  availableCoins->set_text(GameTexts::coins(coinValue));
  (truck == 1 ? buyBtn1 : buyBtn2)->set_active(false);
  getCoinBtn->set_active(false);
  (truck == 1 ? priceTruck2 : priceTruck3)->set_active(false);
  popupPanel->set_active(false);
  selectBtn->set_active(true);
}

void TruckSelection1::GetCashBtn() {
  // A developer build pays at once, so the garage can be tried without watching an advert.
  if (engine::Platform* platform = engine::Platform::current();
      platform && platform->inside_editor()) {
    OnCashCalculate();
    return;
  }
  button_click();
  QuorvelAdsHelperClass::ShowRewardedVideo();
}

void TruckSelection1::OnCashCalculate() {
  // The count is only for show. The coins are stored in this same call, so Buy can already spend
  // them while the numbers are still running.
  start_routine(AddCoins());
  coinValue = Coins::balance();
  coins = Coins::add(Coins::kRewardedVideoReward);
}

engine::Routine TruckSelection1::AddCoins() {
  // The stored balance rather than `coins`: a second reward during the count-up is included.
  return CoinCountUp::run([this](const std::string& t) { availableCoins->set_text(t); },
                          [] { return Coins::text(); }, [this] { Counting_Sound(); },
                          [this] { Stop_Sound(); });
}

void TruckSelection1::Counting_Sound() {
  ac->set_clip(countingSound);
  ac->play();
  // Repeats until the count's end callback runs Stop_Sound, however short the clip is.
  ac->set_loop(true);
}

void TruckSelection1::Stop_Sound() {
  ac->set_loop(false);
  ac->stop();
}

void TruckSelection1::SelectBtn() {
  button_click();
  truckContainer->set_active(false);
  truckSelection->set_active(false);
  // Expects the truck on show to be owned; ShowIndex hides the select button for one that is not.
  SavedProgress::set_truck_selected(index);
  levelSelection->set_active(true);
  // Back sets 1 for the main menu, and the menu's Play sets 2 for this garage.
  GameController::Instance()->switchScreen = 3;
}

void TruckSelection1::Back() {
  button_click();
  truckContainer->set_active(false);
  truckSelection->set_active(false);
  mainMenu->set_active(true);
  GameController::Instance()->switchScreen = 1;
}

void TruckSelection1::Setting() {
  button_click();
  truckSelection->set_active(false);
  truckContainer->set_active(false);
  settingControlls->set_active(true);
}

// The popup can close while its message is still being typed, hence the call to the typewriter
// before the panel is hidden.
void TruckSelection1::PopupDisable() {
  // The arrows call this too; a scene without a typewriter still loses its popup.
  if (ObjectiveTextTyping* typer =
          engine::Engine::current().find_object_of_type<ObjectiveTextTyping>().get_if())
    typer->StopSound();
  popupPanel->set_active(false);
}

}  // namespace game
