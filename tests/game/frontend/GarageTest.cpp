/*
 * Walks through the garage by pressing its buttons and compares the trucks, controls, coins and
 * stored choices that result. Each visit reloads the menu scene, but balance and ownership live in
 * the prefs and survive it, which lets a test check a second visit and obliges a loop to reset
 * them. The controls on show are joined into one string, so a single comparison catches both a
 * missing and an extra one.
 */
#include <gtest/gtest.h>

#include <string>

#include "MenuScene.h"
#include "game/core/SavedProgress.h"

namespace {

struct GarageTest : test::MenuScene {
  // The added frame lets the garage run once after it is shown, before a test presses anything in
  // it.
  void open_garage() {
    open_menu();
    press("Play");
    engine.step(kDt);
  }
  // Which of the garage's controls show: buy buttons, get-coins, select, prices.
  std::string controls() {
    // Names come in the order of the list below, so a truck for sale reads "BuyBtn1 GetCoins
    // Price2".
    std::string out;
    for (const char* name : {"BuyBtn1", "BuyBtn2", "GetCoins", "SelectBtn", "Price2", "Price3"})
      if (shown(name)) out += std::string(out.empty() ? "" : " ") + name;
    return out;
  }
  int truck_on_show() {
    // Stays -1 when no truck shows and becomes 99 when more than one does. With trucks 0 and 2 on,
    // it goes from 0 to 99, so neither fault passes for a valid index.
    int on = -1;
    for (int i = 0; i < 3; ++i)
      if (shown("Truck" + std::to_string(i))) on = on == -1 ? i : 99;
    return on;
  }
};

TEST_F(GarageTest, ArrowsStepThroughTheTrucksAndOfferATruckForSaleOrItsSelect) {
  open_garage();
  EXPECT_EQ(truck_on_show(), 0);
  EXPECT_EQ(text("GarageCoins"), "Coins : 0");
  EXPECT_TRUE(shown("Spec1"));

  press("TuggleRight");
  EXPECT_EQ(truck_on_show(), 1);
  EXPECT_EQ(controls(), "BuyBtn1 GetCoins Price2");
  EXPECT_TRUE(shown("Spec2") && !shown("Spec1"));
  press("TuggleRight");
  press("TuggleRight");  // the last truck stays, and the buttons are refreshed
  EXPECT_EQ(truck_on_show(), 2);
  EXPECT_EQ(controls(), "BuyBtn2 GetCoins Price3");
  press("TuggleLeft");
  press("TuggleLeft");
  press("TuggleLeft");
  EXPECT_EQ(truck_on_show(), 0);
  EXPECT_EQ(controls(), "SelectBtn");
  // Six arrow presses and the Play press that opened the garage.
  EXPECT_EQ(clicks(), 7u);
}

TEST_F(GarageTest, BuyingNeedsTheWholePriceAndTooLittleTypesThePopup) {
  struct Case {
    int truck, balance;
    bool bought;
  };
  // Each price is tried exactly and with one coin less, to pin the comparison at its edge.
  const Case cases[] = {{1, 3000, true}, {1, 2999, false}, {2, 5000, true}, {2, 4999, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "truck " << c.truck << " with " << c.balance);
    // A truck bought in an earlier case would still be owned, as the prefs outlast the reload.
    rt->prefs().set_int("Truck1", 0);
    rt->prefs().set_int("Truck2", 0);
    set_coins(c.balance);
    open_garage();
    for (int i = 0; i < c.truck; ++i) press("TuggleRight");
    const std::string buy = "BuyBtn" + std::to_string(c.truck);
    ASSERT_TRUE(press(buy));
    EXPECT_EQ(coins(), c.bought ? 0 : c.balance);
    EXPECT_EQ(game::SavedProgress::truck_owned(c.truck), c.bought);
    EXPECT_EQ(shown("Popup"), !c.bought);
    if (c.bought) {
      EXPECT_EQ(text("GarageCoins"), "Coins : 0");
      EXPECT_EQ(controls(), "SelectBtn");
    } else {
      // Price labels count from 1 and trucks from 0, so truck 1 goes with "Price2".
      EXPECT_EQ(controls(), buy + " GetCoins Price" + std::to_string(c.truck + 1));
      run_for(4.8);  // typed out, and still sounding until its closing pause ends
      EXPECT_EQ(text("PopupText"),
                "Not enough coins! Watch a video or finish missions to earn more.");
      press("TuggleLeft");  // stepping away closes the popup and stops its sound
      EXPECT_FALSE(shown("Popup"));
      EXPECT_FALSE(obj("PopupTyper").get_component<engine::AudioSource>()->is_playing());
    }
  }
}

TEST_F(GarageTest, AnOwnedTruckShowsOnlySelectAfterSteppingAwayAndOnTheNextVisit) {
  // Exactly the price of both trucks, 3000 and 5000, so the balance must end at 0.
  set_coins(8000);
  open_garage();
  press("TuggleRight");
  press("BuyBtn1");
  press("TuggleRight");
  press("BuyBtn2");
  EXPECT_EQ(coins(), 0);
  press("TuggleLeft");
  EXPECT_EQ(controls(), "SelectBtn");
  press("TuggleRight");
  EXPECT_EQ(controls(), "SelectBtn");

  press("SelectBtn");
  EXPECT_EQ(rt->prefs().get_int("TruckSelected"), 2);
  EXPECT_TRUE(shown("LevelSelectionScreen"));
  EXPECT_FALSE(shown("TruckSelection") || shown("TruckContainer"));

  open_garage();  // a new visit of the menu scene: the stored truck is on show, owned
  EXPECT_EQ(truck_on_show(), 2);
  EXPECT_EQ(controls(), "SelectBtn");
  press("TuggleLeft");
  EXPECT_EQ(controls(), "SelectBtn");
}

TEST_F(GarageTest, InsideTheEditorGetCoinsPaysAtOnceWithoutAnAdvert) {
  rt->platform().set_inside_editor(true);
  open_garage();
  press("TuggleRight");
  press("GetCoins");
  EXPECT_EQ(coins(), 500);
  EXPECT_FALSE(ads().is_showing_fullscreen());
  // Play and the arrow account for both clicks, so the get-coins button adds none here.
  EXPECT_EQ(clicks(), 2u) << "the arrow's click only";
}

}  // namespace
