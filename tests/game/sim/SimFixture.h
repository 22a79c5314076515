#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/sim/Sim.h"
#include "game/sim/SimOptions.h"

namespace simtest {

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

// Where run_sim writes the current test's script: the process id keeps test runs of several
// checkouts on one machine from overwriting each other's file.
inline std::filesystem::path script_file() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() /
         ("sw-sim-" + std::string(info->name()) + "-" + std::to_string(::getpid()) + ".script");
}

// Runs the sim in this process with `args` (and `script` written to a file passed as --script
// when given), as skipwagon-sim would with that command line.
inline RunResult run_sim(std::vector<std::string> args, const game::Sim::Setup& setup,
                         const std::string& script = {}) {
  std::filesystem::path file;
  if (!script.empty()) {
    file = script_file();
    std::ofstream(file) << script;
    args.push_back("--script");
    args.push_back(file.string());
  }
  auto parsed = game::SimOptions::parse(args);
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  std::ostringstream out, err;
  RunResult r;
  r.code = game::Sim(parsed.options, setup, out, err).run();
  r.out = out.str();
  r.err = err.str();
  if (!file.empty()) std::filesystem::remove(file);
  return r;
}

inline engine::GameObject& widget(engine::Scene& s, engine::GameObject& parent,
                                  const std::string& name, engine::Vec2 centre, engine::Vec2 size) {
  engine::GameObject& o = s.create(name, &parent);
  o.add_component<engine::RectTransform>().place({0, 0}, {0.5f, 0.5f}, centre, size);
  return o;
}

inline engine::Button& button(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                              engine::Vec2 centre) {
  engine::GameObject& o = widget(s, parent, name, centre, {200, 80});
  o.add_component<engine::Image>();
  return o.add_component<engine::Button>();
}

// The front screen of the fixture game: its panel, its texts and what its buttons did.
class Menu : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> panel{this, "panel"};
  engine::Ref<engine::Text> coins{this, "coins"};
  engine::Ref<engine::GameObject> popup{this, "popup"};
  engine::Ref<engine::Text> hiddenText{this, "hiddenText"};
  static inline std::uint64_t horn_down_frame = 0, horn_up_frame = 0;

  Menu() {
    bind_operation("Play", &Menu::Play);
    bind_operation("Rate", &Menu::Rate);
    bind_operation("Pick", &Menu::Pick);
    bind_operation("Locked", &Menu::Play);
    bind_operation("Hidden", &Menu::Play);
    bind_operation("Covered", &Menu::Play);
    bind_operation("ShowPopupLater", &Menu::ShowPopupLater);
    bind_operation("Freeze", &Menu::Freeze);
    bind_operation("HornDown", &Menu::HornDown);
    bind_operation("HornUp", &Menu::HornUp);
  }
  // Reads the store when the scene is built, as the game's coin texts do.
  void awake() override {
    coins->set_text("Coins : " +
                    std::to_string(engine::Prefs::current()->get_int("RewardedCoins")));
  }
  void Play() { engine::Engine::current().load_scene("Game"); }
  void Rate() {
    auto* p = engine::Platform::current();
    p->open_url(p->store_url("/store/apps/details", "id=com.example.game"));
  }
  void Pick(int) {}
  void ShowPopupLater() {
    invoke("popup", 1.0, [this] { popup->set_active(true); });
  }
  void Freeze() { engine::Engine::current().set_time_scale(0.0); }
  void HornDown() { horn_down_frame = engine::Engine::current().frame_count(); }
  void HornUp() { horn_up_frame = engine::Engine::current().frame_count(); }
};

// The popup's own behaviour, on the popup it shows: readable while the popup is hidden.
class PopupScreen : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> panel{this, "panel"};
};

// "Title": a canvas with the menu panel and its buttons (one covered by an overlay, one not
// interactable, one on a hidden panel), an inactive popup, and a 3D object that is not a panel;
// "Game": an empty scene.
inline void menu_scenes(game::SimSetup& setup) {
  // The fixture game's store, as the real game's register_scenes names its own.
  engine::Platform::current()->set_store_host("play.google.com");
  setup.engine.add_scene("Title", [](engine::Scene& s) {
    engine::GameObject& holder = s.create("MenuHolder");
    Menu& menu = holder.add_component<Menu>();
    engine::GameObject& canvas = s.create("Canvas");
    canvas.add_component<engine::Canvas>();
    engine::GameObject& panel = widget(s, canvas, "MenuPanel", {960, 540}, {1920, 1080});
    menu.panel = panel;
    engine::GameObject& coins = widget(s, panel, "Coins", {200, 60}, {300, 60});
    menu.coins = coins.add_component<engine::Text>();
    button(s, panel, "PlayButton", {960, 300}).add_on_click(menu, "Play");
    button(s, panel, "Rate", {960, 400}).add_on_click(menu, "Rate");
    button(s, panel, "PickButton", {960, 500}).add_on_click(menu, "Pick", 3);
    button(s, panel, "LaterButton", {960, 600}).add_on_click(menu, "ShowPopupLater");
    button(s, panel, "FreezeButton", {960, 700}).add_on_click(menu, "Freeze");
    engine::Button& horn = button(s, panel, "HornButton", {1500, 900});
    horn.add_on_pressed(menu, "HornDown");
    horn.add_on_released(menu, "HornUp");
    button(s, panel, "LockedButton", {300, 900}).set_interactable(false);
    s.find("LockedButton")->get_component<engine::Button>()->add_on_click(menu, "Locked");
    button(s, panel, "CoveredButton", {700, 900}).add_on_click(menu, "Covered");
    widget(s, panel, "Overlay", {700, 900}, {400, 200}).add_component<engine::Image>();

    engine::GameObject& hidden = widget(s, canvas, "HiddenPanel", {960, 540}, {600, 400});
    button(s, hidden, "HiddenButton", {960, 540}).add_on_click(menu, "Hidden");
    menu.hiddenText = widget(s, hidden, "HiddenText", {960, 440}, {300, 60})
                          .add_component<engine::Text>("secret");
    hidden.set_active(false);
    engine::GameObject& popup = widget(s, canvas, "PopupPanel", {960, 540}, {600, 400});
    menu.popup = popup;
    popup.add_component<PopupScreen>().panel = popup;
    popup.set_active(false);
    s.create("Panel3D");
  });
  setup.engine.add_scene("Game", [](engine::Scene& s) { s.create("GameRoot"); });
  // The fixture's named buttons: the object's name stands for the ButtonId name.
  setup.lookups.button_id_name = [](const engine::GameObject& o) { return o.name(); };
}

}  // namespace simtest
