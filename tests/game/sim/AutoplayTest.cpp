/*
 * Runs the simulator's --autoplay mode against a miniature game built here and judges it by exit
 * code, printed mission lines and final state. Control goes round a loop: consent loads the menu
 * scene, whose panels lead through garage and mission selection to gameplay; arrival pays out, and
 * the completion button loads the menu again. What must outlast a scene load is kept in Prefs, in
 * the runstate statics and in this file's own statics, because the behaviours are built anew with
 * their scene. fixture_game wires the scenes and lookups for each run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "DriveFixture.h"
#include "SimFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/core/RunState.h"
#include "game/frontend/StorePages.h"

// A three-scene fixture game with the class and operation names the autopilot presses by
// default: a consent screen, a menu scene (main menu, garage, mission selection as panels) and
// a gameplay scene with a briefing, one destination up the road, a rating prompt and a
// completion panel. Payouts: 1000 under 30 s.

namespace {

using engine::GameObject;
using engine::Scene;
using simtest::button;
using simtest::widget;

// Browsing changes only this value; the stored TruckSelected follows when SelectBtn accepts the
// truck.
int g_shown_truck = 0;             // the garage's current truck
bool g_mission_completed = false;  // the menu scene opens at mission selection after a mission

// The current store is dereferenced unchecked, so a Prefs must be current whenever a behaviour
// calls this.
engine::Prefs& prefs() {
  return *engine::Prefs::current();
}

// Hiding comes before showing, so the shown panel ends up active even if it is also in the hide
// list.
void show_only(GameObject* show, std::initializer_list<GameObject*> hide) {
  for (GameObject* h : hide) h->set_active(false);
  show->set_active(true);
}

// The name bound in the constructor is the string the scene's button refers to, so the two must be
// changed together. The other behaviours here follow the same pattern.
class UserConsentManager : public engine::Behaviour {
 public:
  UserConsentManager() { bind_operation("OnClickYes", &UserConsentManager::OnClickYes); }
  void OnClickYes() {
    prefs().set_int("TermsShown", 1);
    prefs().set_int("userConsent", 1);
    engine::Engine::current().load_scene("MainMenu");
  }
};

// The menu scene's three panels and their operations in one behaviour per owner.
class MainMenu : public engine::Behaviour {
 public:
  engine::Ref<GameObject> menu{this, "menu"}, garage{this, "garage"}, selection{this, "selection"};
  MainMenu() { bind_operation("Play", &MainMenu::Play); }
  // This dereferences panels that the scene builder assigns only after add_component returns, so
  // it depends on awake running later than that.
  void awake() override {
    if (g_mission_completed) show_only(selection.get(), {menu.get(), garage.get()});
  }
  void Play() { show_only(garage.get(), {menu.get(), selection.get()}); }
};

// Truck 0 is owned from the start and truck 1 costs 3000 coins. Truck 2 can be looked at but
// neither bought nor selected, so pressing Select on it leaves the garage open.
class TruckSelection1 : public engine::Behaviour {
 public:
  engine::Ref<GameObject> garage{this, "garage"}, selection{this, "selection"};
  TruckSelection1() {
    bind_operation("TuggleRight", &TruckSelection1::TuggleRight);
    bind_operation("BuyBtn1", &TruckSelection1::BuyBtn1);
    bind_operation("SelectBtn", &TruckSelection1::SelectBtn);
  }
  // Each load of the menu scene starts the garage at the last selected truck, dropping any
  // browsing that was not confirmed.
  void awake() override { g_shown_truck = prefs().get_int("TruckSelected"); }
  void TuggleRight() { g_shown_truck = (g_shown_truck + 1) % 3; }
  void BuyBtn1() {
    // A press on another truck or with too few coins changes nothing. With a balance of exactly
    // 3000 the purchase goes through and leaves 0.
    if (g_shown_truck == 1 && prefs().get_int("RewardedCoins") >= 3000) {
      prefs().set_int("RewardedCoins", prefs().get_int("RewardedCoins") - 3000);
      prefs().set_int("Truck1", 1);
    }
  }
  void SelectBtn() {
    const bool owned = g_shown_truck == 0 || (g_shown_truck == 1 && prefs().get_int("Truck1") == 1);
    if (!owned) return;
    prefs().set_int("TruckSelected", g_shown_truck);
    show_only(selection.get(), {garage.get()});
  }
};

class LevelSelection : public engine::Behaviour {
 public:
  engine::Ref<GameObject> garage{this, "garage"}, selection{this, "selection"};
  LevelSelection() {
    bind_operation("ButtonClicked", &LevelSelection::ButtonClicked);
    bind_operation("SelectBtn", &LevelSelection::SelectBtn);
    bind_operation("Backbtn", &LevelSelection::Backbtn);
  }
  // Buttons count missions from 1, while levelNum and UnlockedMissions count from 0. With
  // UnlockedMissions at 0, mission 1 passes (0 <= 0) and mission 2 does not (1 <= 0); a refused
  // press leaves levelNum as it was.
  void ButtonClicked(int mission) {
    if (mission - 1 <= prefs().get_int("UnlockedMissions"))
      game::runstate::LevelSelection::levelNum = mission - 1;
  }
  void SelectBtn() { engine::Engine::current().load_scene("GamePlay"); }
  void Backbtn() { show_only(garage.get(), {selection.get()}); }
};

// Holds the truck still until the briefing is dismissed. The clock starts at that press, so time
// spent on the briefing does not count towards the payout.
class ObjectivesScript : public engine::Behaviour {
 public:
  engine::Ref<GameObject> briefing{this, "briefing"};
  engine::Ref<engine::TruckController> truck{this, "truck"};
  ObjectivesScript() { bind_operation("GotItBtnLevel1", &ObjectivesScript::GotIt); }
  void awake() override { truck->set_enabled(false); }
  void GotIt() {
    briefing->set_active(false);
    truck->set_enabled(true);
    started_at = engine::Time::time();
  }
  // Static so that LevelComplete can work out the time taken without a reference to this
  // behaviour.
  static inline double started_at = 0.0;
};

// Watches for the truck's arrival each frame, then settles the mission once: time, coins,
// unlocking and the panel to show. Both rating buttons end at the completion panel.
class LevelComplete : public engine::Behaviour {
 public:
  engine::RefList<GameObject> destinations{this, "destinations"};
  engine::Ref<GameObject> rateUsPanel{this, "rateUsPanel"};
  engine::Ref<GameObject> levelComplete{this, "levelComplete"};
  engine::Ref<engine::TruckController> truck{this, "truck"};
  LevelComplete() {
    bind_operation("RateBtn", &LevelComplete::RateBtn);
    bind_operation("LaterBtn", &LevelComplete::LaterBtn);
  }
  void update() override {
    GameObject* d = destinations[0].get_if();
    // Arrival destroys both objects, so these references read as null afterwards and the payout is
    // not repeated on later frames.
    if (!d || !truck.get_if()) return;
    // Only the horizontal distance counts, so the height of the truck's origin above the
    // destination does not matter.
    const engine::Vec3 gap = truck->transform().position() - d->transform().position();
    if (std::hypot(gap.x, gap.z) > 4.0f) return;
    engine::Engine::current().destroy(*d);
    engine::Engine::current().destroy(truck->game_object());
    // The cast drops the fraction: 29.9 s counts as 29 and pays 1000, while 30.0 s counts as 30
    // and pays 100.
    const int took = static_cast<int>(engine::Time::time() - ObjectivesScript::started_at);
    game::runstate::TimeCounter2::consumedTime = static_cast<float>(took);
    prefs().set_int("RewardedCoins", prefs().get_int("RewardedCoins") + (took < 30 ? 1000 : 100));
    // This refers to the static itself, so the increment below moves the selection on to the next
    // mission. Finishing mission 1 with UnlockedMissions at 0 raises that to 1 and levelNum to 1;
    // replaying an earlier mission unlocks nothing.
    int& level = game::runstate::LevelSelection::levelNum;
    if (level == prefs().get_int("UnlockedMissions"))
      prefs().set_int("UnlockedMissions", level + 1);
    ++level;
    (prefs().get_string("IsRateBtnClick") == "yes" ? levelComplete : rateUsPanel)->set_active(true);
  }
  void RateBtn() {
    // Once this is stored, later arrivals go straight to the completion panel, which is why a
    // whole run opens the store page once at most.
    prefs().set_string("IsRateBtnClick", "yes");
    auto* p = engine::Platform::current();
    p->open_url(p->store_url("/store/apps/details", "id=com.example.game"));
    LaterBtn();
  }
  void LaterBtn() {
    rateUsPanel->set_active(false);
    levelComplete->set_active(true);
  }
};

class LevelManager : public engine::Behaviour {
 public:
  LevelManager() { bind_operation("NextLevel", &LevelManager::NextLevel); }
  void NextLevel() {
    // Set before the load so that MainMenu::awake finds it and opens the mission selection instead
    // of the main menu.
    g_mission_completed = true;
    engine::Engine::current().load_scene("MainMenu");
  }
};

GameObject& canvas(Scene& s) {
  GameObject& c = s.create("Canvas");
  c.add_component<engine::Canvas>();
  return c;
}

// Panels share one 1920×1080 rectangle and so overlap; a scene shows them one at a time through
// their active flags.
GameObject& panel(Scene& s, GameObject& parent, const std::string& name, bool active = true) {
  GameObject& p = widget(s, parent, name, {960, 540}, {1920, 1080});
  p.add_component<engine::Image>();
  p.set_active(active);
  return p;
}

// The lookup hands out a pointer to this network, so it is a static that stays valid for as long
// as runs need it.
const game::RoadNetwork& roads() {
  static const game::RoadNetwork r = simtest::l_roads();
  return r;
}

// The flag is a global that survives a run in the same process. Without this reset, a second run
// would open its menu at the mission selection.
void fixture_game(game::SimSetup& setup) {
  g_mission_completed = false;
  // The store the rating prompt opens, as the real game's register_scenes names it.
  engine::Platform::current()->set_store_host(std::string(game::StorePages::kStoreHost));
  setup.engine.add_scene("Startup", [](Scene& s) {
    auto& consent = s.create("Consent").add_component<UserConsentManager>();
    GameObject& terms = panel(s, canvas(s), "TermsPanel");
    button(s, terms, "Yes", {960, 700}).add_on_click(consent, "OnClickYes");
  });
  // Only the main menu panel is built active; MainMenu::awake swaps it for the selection after a
  // completed mission.
  setup.engine.add_scene("MainMenu", [](Scene& s) {
    GameObject& c = canvas(s);
    GameObject& menu = panel(s, c, "MainMenuPanel");
    GameObject& garage = panel(s, c, "GaragePanel", false);
    GameObject& selection = panel(s, c, "LevelSelectionPanel", false);
    GameObject& owner = s.create("Menus");
    auto& mm = owner.add_component<MainMenu>();
    mm.menu = menu;
    mm.garage = garage;
    mm.selection = selection;
    auto& ts = owner.add_component<TruckSelection1>();
    ts.garage = garage;
    ts.selection = selection;
    auto& ls = owner.add_component<LevelSelection>();
    ls.garage = garage;
    ls.selection = selection;
    button(s, menu, "Play", {960, 800}).add_on_click(mm, "Play");
    button(s, garage, "Next", {1700, 540}).add_on_click(ts, "TuggleRight");
    button(s, garage, "Buy", {960, 800}).add_on_click(ts, "BuyBtn1");
    button(s, garage, "Select", {960, 950}).add_on_click(ts, "SelectBtn");
    // The ten buttons stand 150 apart, from x = 350 for mission 1 to x = 1700 for mission 10. Each
    // passes its own number to the same operation.
    for (int m = 1; m <= 10; ++m)
      button(s, selection, "Mission" + std::to_string(m), {200.0f + 150 * m, 300})
          .add_on_click(ls, "ButtonClicked", m);
    button(s, selection, "Start", {960, 950}).add_on_click(ls, "SelectBtn");
    button(s, selection, "Back", {100, 950}).add_on_click(ls, "Backbtn");
  });
  // The ground box is 1 m high and centred at −0.5, which puts its surface at y = 0. Truck and
  // destination share the lane at x = 1.5, 50 m apart on the first road, so the drive has no turn.
  // The same scene serves each mission.
  setup.engine.add_scene("GamePlay", [](Scene& s) {
    GameObject& ground = s.create("Ground");
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<engine::BoxCollider>(engine::Vec3(600, 1, 600));
    engine::TruckController& truck = simtest::make_truck(s, {1.5f, 0.3f, -5.0f});
    GameObject& dest = s.create("Destination");
    dest.transform().set_position({1.5f, 0, -55});

    GameObject& c = canvas(s);
    GameObject& briefing = panel(s, c, "BriefingPanel");
    GameObject& rate = panel(s, c, "RateUsPanel", false);
    GameObject& complete = panel(s, c, "LevelCompletePanel", false);
    GameObject& owner = s.create("Mission");
    auto& os = owner.add_component<ObjectivesScript>();
    os.briefing = briefing;
    os.truck = truck;
    auto& lc = owner.add_component<LevelComplete>();
    lc.destinations.push_back(engine::Ref<GameObject>(dest));
    lc.rateUsPanel = rate;
    lc.levelComplete = complete;
    lc.truck = truck;
    auto& lm = owner.add_component<LevelManager>();
    button(s, briefing, "GotIt", {960, 800}).add_on_click(os, "GotItBtnLevel1");
    button(s, rate, "Rate", {760, 800}).add_on_click(lc, "RateBtn");
    button(s, rate, "Later", {1160, 800}).add_on_click(lc, "LaterBtn");
    button(s, complete, "ToMenu", {960, 800}).add_on_click(lm, "NextLevel");
  });
  setup.lookups.roads = [] { return &roads(); };
  setup.lookups.button_id_name = [](const GameObject& o) { return o.name(); };
  // These conditions are written as in a script, naming a behaviour's class and reference field.
  // They must match the names given to the Ref members of LevelComplete.
  setup.lookups.rating_shown = "active LevelComplete.rateUsPanel true";
  setup.lookups.completion_shown = "active LevelComplete.levelComplete true";
}

// Covers the whole loop in one run. The balance goes 1000, 2000, 3000, drops to 0 with the
// purchase and ends at 1000 after mission 4, so the last line shows that the truck was paid for.
TEST(AutoplayTest, PlaysFromTheConsentQuestionBuysTruckOneAndReportsEachMission) {
  const auto r = simtest::run_sim({"--autoplay", "--missions", "1-4", "--state"}, fixture_game);
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  // Three missions at 1000 buy truck 1 (3000) before the fourth.
  for (const char* line : {"mission 1: completed, time ", ", payout 1000, balance 1000\n",
                           "mission 3: completed, time ", ", payout 1000, balance 3000\n",
                           "mission 4: completed, time ", ", payout 1000, balance 1000\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  // The state follows the mission lines on the same stream, so parsing starts at the first brace;
  // a brace in a mission line would break this.
  const auto state = nlohmann::json::parse(r.out.substr(r.out.find('{')));
  EXPECT_EQ(state["prefs"]["Truck1"], 1);
  EXPECT_EQ(state["prefs"]["TruckSelected"], 1) << "truck 1 was bought but not driven";
  EXPECT_EQ(state["prefs"]["UnlockedMissions"], 4);
  EXPECT_EQ(state["prefs"]["TermsShown"], 1);
  // "Later" at the first prompt, "Rate" at the second, and no prompt after that.
  EXPECT_EQ(state["prefs"]["IsRateBtnClick"], "yes");
  EXPECT_EQ(state["opened"].size(), 1u);
  EXPECT_EQ(state["panels"], nlohmann::json::array({"LevelSelectionPanel"}))
      << "did not return to the mission selection";
  EXPECT_EQ(r.err.find("MissingReference"), std::string::npos) << r.err;
}

// With nothing completed, UnlockedMissions reads 0, so the press for mission 2 is refused and
// levelNum does not change.
TEST(AutoplayTest, ALockedMissionIsReportedAndTheRunFails) {
  const auto r = simtest::run_sim({"--autoplay", "--missions", "2"}, fixture_game);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("mission 2: locked"), std::string::npos) << r.out;
}

TEST(AutoplayTest, TheSameSeedAndInputsGiveTheSameLinesAndState) {
  const std::vector<std::string> args = {"--autoplay", "--missions", "1-2",
                                         "--state",    "--seed",     "5"};
  const auto first = simtest::run_sim(args, fixture_game);
  const auto second = simtest::run_sim(args, fixture_game);
  // Checked first so that two runs failing in the same way do not pass as equal. The comparison
  // below then covers the mission times as well as the state.
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
}

}  // namespace
