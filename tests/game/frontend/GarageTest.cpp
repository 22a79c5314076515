#include <gtest/gtest.h>

#include <string>

#include "MenuScene.h"
#include "game/core/SavedProgress.h"

namespace {

struct GarageTest : test::MenuScene {
  void open_garage() {
    open_menu();
    press("Menu.Play");
    engine.step(kDt);
  }
  // Which of the garage's controls show: buy buttons, get-coins, select, prices.
  std::string controls() {
    std::string out;
    for (const char* name : {"Garage.BuyBtn1", "Garage.BuyBtn2", "Garage.GetCashBtn",
                             "Garage.SelectBtn", "Price2", "Price3"})
      if (shown(name)) out += std::string(out.empty() ? "" : " ") + name;
    return out;
  }
  int truck_on_show() {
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

  press("Garage.TuggleRight");
  EXPECT_EQ(truck_on_show(), 1);
  EXPECT_EQ(controls(), "Garage.BuyBtn1 Garage.GetCashBtn Price2");
  EXPECT_TRUE(shown("Spec2") && !shown("Spec1"));
  press("Garage.TuggleRight");
  press("Garage.TuggleRight");  // the last truck stays, and the buttons are refreshed
  EXPECT_EQ(truck_on_show(), 2);
  EXPECT_EQ(controls(), "Garage.BuyBtn2 Garage.GetCashBtn Price3");
  press("Garage.TuggleLeft");
  press("Garage.TuggleLeft");
  press("Garage.TuggleLeft");
  EXPECT_EQ(truck_on_show(), 0);
  EXPECT_EQ(controls(), "Garage.SelectBtn");
  EXPECT_EQ(clicks(), 7u);
}

TEST_F(GarageTest, BuyingNeedsTheWholePriceAndTooLittleTypesThePopup) {
  struct Case {
    int truck, balance;
    bool bought;
  };
  const Case cases[] = {{1, 3000, true}, {1, 2999, false}, {2, 5000, true}, {2, 4999, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "truck " << c.truck << " with " << c.balance);
    rt->prefs().set_int("Truck1", 0);
    rt->prefs().set_int("Truck2", 0);
    set_coins(c.balance);
    open_garage();
    for (int i = 0; i < c.truck; ++i) press("Garage.TuggleRight");
    const std::string buy = "Garage.BuyBtn" + std::to_string(c.truck);
    ASSERT_TRUE(press(buy));
    EXPECT_EQ(coins(), c.bought ? 0 : c.balance);
    EXPECT_EQ(game::SavedProgress::truck_owned(c.truck), c.bought);
    EXPECT_EQ(shown("Popup"), !c.bought);
    if (c.bought) {
      EXPECT_EQ(text("GarageCoins"), "Coins : 0");
      EXPECT_EQ(controls(), "Garage.SelectBtn");
    } else {
      EXPECT_EQ(controls(), buy + " Garage.GetCashBtn Price" + std::to_string(c.truck + 1));
      run_for(2.0);
      EXPECT_EQ(text("PopupLine"), "Not enough coins");
      press("Garage.TuggleLeft");  // stepping away closes the popup and stops its sound
      EXPECT_FALSE(shown("Popup"));
      EXPECT_FALSE(obj("Typer").get_component<engine::AudioSource>()->is_playing());
    }
  }
}

TEST_F(GarageTest, AnOwnedTruckShowsOnlySelectAfterSteppingAwayAndOnTheNextVisit) {
  set_coins(8000);
  open_garage();
  press("Garage.TuggleRight");
  press("Garage.BuyBtn1");
  press("Garage.TuggleRight");
  press("Garage.BuyBtn2");
  EXPECT_EQ(coins(), 0);
  press("Garage.TuggleLeft");
  EXPECT_EQ(controls(), "Garage.SelectBtn");
  press("Garage.TuggleRight");
  EXPECT_EQ(controls(), "Garage.SelectBtn");

  press("Garage.SelectBtn");
  EXPECT_EQ(rt->prefs().get_int("TruckSelected"), 2);
  EXPECT_TRUE(shown("LevelSelectionScreen"));
  EXPECT_FALSE(shown("TruckSelection") || shown("TruckContainer"));

  open_garage();  // a new visit of the menu scene: the stored truck is on show, owned
  EXPECT_EQ(truck_on_show(), 2);
  EXPECT_EQ(controls(), "Garage.SelectBtn");
  press("Garage.TuggleLeft");
  EXPECT_EQ(controls(), "Garage.SelectBtn");
}

TEST_F(GarageTest, InsideTheEditorGetCoinsPaysAtOnceWithoutAnAdvert) {
  rt->platform().set_inside_editor(true);
  open_garage();
  press("Garage.TuggleRight");
  press("Garage.GetCashBtn");
  EXPECT_EQ(coins(), 500);
  EXPECT_FALSE(ads().is_showing_fullscreen());
  EXPECT_EQ(clicks(), 2u) << "the arrow's click only";
}

}  // namespace
