#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/adsplugin/HouseAds.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/MediationSettings.h"
#include "game/core/Constants.h"
#include "game/core/GameController.h"
#include "game/core/RunState.h"
#include "game/core/SoundController.h"
#include "game/frontend/ExitMenu.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LoadingScene.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/StorePages.h"
#include "game/frontend/TruckSelection1.h"
#include "game/presentation/ObjectiveTextTyping.h"

namespace test {

// The menu scene as the scene builder lays it out, with every panel a GameObject and every
// control a Button bound to its operation, plus an empty "GamePlay" scene. Adverts load in
// 1 s and a rewarded video lasts 5 s (real time).
struct MenuScene : ::testing::Test {
  static constexpr double kDt = 0.05;  // seconds per frame

  std::unique_ptr<engine::Runtime> rt = engine::Runtime::headless();
  engine::Engine& engine = rt->engine();
  engine::AnimationSystem animation{engine};
  engine::UiSystem ui;
  engine::LogCapture log;
  // Long enough that every click of a test is still counted among the one-shots at its end.
  engine::ClipPtr click = engine::AudioClip::silence("click", 60);
  engine::ClipPtr counting = engine::AudioClip::silence("counting", 0.5);

  MenuScene() {
    // As register_scenes does for the real game.
    rt->platform().set_store_host(std::string(game::StorePages::kStoreHost));
    game::runstate::LevelSelection::levelNum = 0;
    engine::AdsPlugin::rewarded_video_completed().clear();
    engine.add_scene("MainMenu", [this](engine::Scene& s) { build(s); });
    engine.add_scene("GamePlay", [](engine::Scene& s) { s.create("Mission"); });
  }
  ~MenuScene() override { engine::AdsPlugin::rewarded_video_completed().clear(); }

  // Loads the menu scene and runs its first frame.
  void open_menu() {
    engine.load_scene("MainMenu");
    engine.step(kDt);
  }
  void run_for(double seconds) {
    for (double t = 0; t + 1e-9 < seconds; t += kDt) engine.step(kDt);
  }

  engine::GameObject& obj(const std::string& name) { return *engine.active_scene()->find(name); }
  bool shown(const std::string& name) { return obj(name).active_in_hierarchy(); }
  bool press(const std::string& button) {
    return obj(button).get_component<engine::Button>()->click();
  }
  std::string text(const std::string& name) {
    return obj(name).get_component<engine::Text>()->text();
  }
  std::string sprite(const std::string& name) {
    return obj(name).get_component<engine::Image>()->sprite();
  }
  game::GameController& reg() { return *game::GameController::Instance(); }
  engine::AudioSource& music() { return *reg().ref_soundController->ref_AudioSourceBG; }
  std::size_t clicks() { return music().one_shots().size(); }
  engine::HouseAds& ads() { return *engine.find_object_of_type<engine::HouseAds>(true); }
  const std::vector<std::string>& opened() {
    return static_cast<engine::HeadlessPlatform&>(rt->platform()).opened();
  }
  int coins() { return rt->prefs().get_int("RewardedCoins"); }
  void set_coins(int n) { rt->prefs().set_int("RewardedCoins", n); }

 private:
  template <class T>
  static engine::Button& button(engine::Scene& s, engine::GameObject& parent,
                                const std::string& name, T& target, const std::string& op,
                                engine::OpArg arg = {}) {
    auto& b = s.create(name, &parent).add_component<engine::Button>();
    b.add_on_click(target, op, std::move(arg));
    return b;
  }
  static engine::Text& label(engine::Scene& s, engine::GameObject& parent,
                             const std::string& name) {
    return s.create(name, &parent).add_component<engine::Text>();
  }
  static engine::GameObject& hidden(engine::Scene& s, const std::string& name,
                                    engine::GameObject* parent) {
    engine::GameObject& o = s.create(name, parent);
    o.set_active(false);
    return o;
  }

  void build(engine::Scene& s) {
    // Kept across loads by themselves: the plug-in and the sound switches. A later load finds
    // the kept copies and these give way.
    if (!engine.find_object_of_type<engine::HouseAds>(true))
      s.create("Ads").add_component<engine::HouseAds>(engine::HouseAds::Timing{1.0, 3.0, 5.0});
    s.create("Constants").add_component<game::Constants>();
    engine::GameObject& sound = s.create("Sound");
    auto& bg = sound.add_component<engine::AudioSource>();
    bg.set_clip(engine::AudioClip::silence("menu music", 30));
    bg.set_loop(true);
    bg.set_play_on_load(true);
    sound.add_component<game::SoundController>().ButtonSound = click;

    engine::GameObject& canvas = s.create("Canvas");
    canvas.add_component<engine::Canvas>();

    engine::GameObject& typer = s.create("Typer", &canvas);
    typer.add_component<engine::AudioSource>();
    auto& typing = typer.add_component<game::ObjectiveTextTyping>();
    typing.instructionText = label(s, typer, "PopupLine");
    typing.sound = engine::AudioClip::silence("typing", 1);

    // Panels; all but the main menu start hidden.
    engine::GameObject& menuPanel = s.create("MainMenuPanel", &canvas);
    engine::GameObject& garageUi = hidden(s, "TruckSelection", &canvas);
    engine::GameObject& display = hidden(s, "TruckContainer", nullptr);
    engine::GameObject& levels = hidden(s, "LevelSelectionScreen", &canvas);
    engine::GameObject& settings = hidden(s, "Settings", &canvas);
    engine::GameObject& exitPanel = hidden(s, "ExitPanel", &canvas);
    engine::GameObject& loading = hidden(s, "LoadingScreen", &canvas);

    // Main menu: on its own panel, with the panel's animator and audio source.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->add_state("Idle", nullptr);
    controller->add_state("MainMenuAnim", nullptr);
    menuPanel.add_component<engine::Animator>(controller);
    menuPanel.add_component<engine::AudioSource>();
    auto& menu = menuPanel.add_component<game::MainMenu>();
    menu.mainMenu = menuPanel;
    menu.truckSelection = garageUi;
    menu.truckContainer = display;
    menu.settingControlls = settings;
    menu.levelSelection = levels;
    menu.exitMenu = exitPanel;
    menu.TotalCoins = label(s, menuPanel, "MenuCoins");
    menu.countingSound = counting;
    for (const char* op : {"Play", "Setting", "Exit", "Rate", "More", "GetCashBtn"})
      button(s, menuPanel, std::string("Menu.") + op, menu, op);

    // Garage: the behaviour on the truck display, whose children are the trucks.
    display.add_component<engine::AudioSource>();
    auto& garage = display.add_component<game::TruckSelection1>();
    for (const char* t : {"Truck0", "Truck1", "Truck2"}) s.create(t, &display);
    garage.truckContainer = display;
    garage.truckSelection = garageUi;
    garage.mainMenu = menuPanel;
    garage.levelSelection = levels;
    garage.settingControlls = settings;
    garage.availableCoins = label(s, garageUi, "GarageCoins");
    garage.countingSound = counting;
    garage.popupText = "Not enough coins";
    garage.popupPanel = hidden(s, "Popup", &garageUi);
    garage.priceTruck2 = s.create("Price2", &garageUi);
    garage.priceTruck3 = s.create("Price3", &garageUi);
    garage.truck1Specifications = s.create("Spec1", &garageUi);
    garage.truck2Specifications = hidden(s, "Spec2", &garageUi);
    garage.truck3Specifications = hidden(s, "Spec3", &garageUi);
    garage.buyBtn1 = button(s, garageUi, "Garage.BuyBtn1", garage, "BuyBtn1").game_object();
    garage.buyBtn2 = button(s, garageUi, "Garage.BuyBtn2", garage, "BuyBtn2").game_object();
    garage.getCoinBtn =
        button(s, garageUi, "Garage.GetCashBtn", garage, "GetCashBtn").game_object();
    garage.selectBtn = button(s, garageUi, "Garage.SelectBtn", garage, "SelectBtn").game_object();
    for (const char* op : {"TuggleLeft", "TuggleRight", "Back", "Setting"})
      button(s, garageUi, std::string("Garage.") + op, garage, op);

    // Mission selection: ten buttons passing their mission number.
    auto& selection = levels.add_component<game::LevelSelection>();
    engine::GameObject& levelsUi = s.create("LevelsUi", &levels);
    selection.disableAllUI = levelsUi;
    selection.loadingImage = loading;
    selection.truckSelection = garageUi;
    selection.truckContainer = display;
    selection.settingControlls = settings;
    selection.TotalCoins = label(s, levelsUi, "LevelCoins");
    for (int i = 0; i < 10; ++i) {
      const std::string name = "Mission" + std::to_string(i + 1);
      auto& b = button(s, levelsUi, name, selection, "ButtonClicked", i + 1);
      b.game_object().add_component<engine::Image>("locked");
      selection.ref_total_missions.push_back({b.game_object(), "unlocked" + std::to_string(i + 1),
                                              false, "chosen" + std::to_string(i + 1)});
    }
    for (const char* op : {"SelectBtn", "Backbtn", "Setting"})
      button(s, levelsUi, std::string("Levels.") + op, selection, op);

    // Loading screen.
    auto& load = loading.add_component<game::LoadingScene>();
    load.isGamePlay = true;
    load.next_Scene = "GamePlay";
    load.truckMoveSlider = s.create("Bar", &loading);
    load.truckMoveSlider->add_component<engine::Slider>();

    // Exit panel: promotion buttons pass 0 to 4 (0 and 4 are set-up slips that open nothing).
    auto& exit = exitPanel.add_component<game::ExitMenu>();
    exit.exitPanel = exitPanel;
    exit.mainMenuPanel = menuPanel;
    exit.settingControlls = settings;
    exit.TotalCoins = label(s, exitPanel, "ExitCoins");
    for (int id = 0; id <= 4; ++id)
      button(s, exitPanel, "Exit.Promo" + std::to_string(id), exit, "ButtonInput", id);
    for (const char* op : {"View", "Exit", "Back", "Setting"})
      button(s, exitPanel, std::string("Exit.") + op, exit, op);
  }
};

}  // namespace test
