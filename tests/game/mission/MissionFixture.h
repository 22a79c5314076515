#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/DriverControls.h"
#include "engine/input/InputState.h"
#include "engine/minimap/Minimap.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/vehicle/TruckController.h"
#include "game/core/Constants.h"
#include "game/core/GameController.h"
#include "game/core/RunState.h"
#include "game/core/SoundController.h"
#include "game/frontend/StorePages.h"
#include "game/mission/AnimationHandler.h"
#include "game/mission/ArrowMove.h"
#include "game/mission/ButtonId.h"
#include "game/mission/GameManager.h"
#include "game/mission/GarbageController.h"
#include "game/mission/GarbageItemPos.h"
#include "game/mission/LevelComplete.h"
#include "game/mission/LevelManager.h"
#include "game/mission/ObjectivesScript.h"
#include "game/mission/RefinaryTruckHandler.h"
#include "game/mission/TimeCounter2.h"
#include "game/mission/TriggerHandler.h"
#include "game/mission/TruckHealthAndFuel.h"
#include "game/mission/TruckSelection.h"
#include "game/mission/UIScript.h"
#include "game/presentation/ObjectiveTextTyping.h"
#include "game/presentation/UIFader.h"
#include "game/scenes/GameContent.h"

namespace test {

using engine::GameObject;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

// A small gameplay scene, "GamePlay", built the way the real one is wired: a straight road
// running along -Z, three trucks with the real vehicle controller (each with a loading rig of
// three garbage items that drop into its container), the briefing, the HUD, the panels, a
// civilian and a crate beside the road, and one mission's content: a collection point 30 m down
// the road, then the disposal site at 80 m with its unloading scene. An empty "MainMenu" scene
// is there to be left for. Frames are stepped at a fixed 1/60 s unless a test says otherwise.
struct MissionFixture : ::testing::Test {
  static constexpr double kDt = 1.0 / 60.0;  // s per frame
  static constexpr float kDest0Z = -30.0f;   // m along the road
  static constexpr float kDest1Z = -80.0f;
  static constexpr int kItems = 3;
  // Seconds from a state's start to the loading animation's marked moments.
  static constexpr float kHideItemsAt = 1.5f;
  static constexpr float kLoadingEnd = 2.5f;
  static constexpr float kUnloadingEnd = 2.0f;

  engine::LogCapture log;
  std::unique_ptr<engine::Runtime> runtime = engine::Runtime::headless();
  engine::Engine& engine = runtime->engine();
  engine::PhysicsWorld physics{engine};
  engine::AnimationSystem animation{engine};

  // Which mission (1..10) the content root with the destination sequence belongs to.
  int contentMission = 1;

  // The loaded scene's objects (rebuilt on every load).
  struct Truck {
    GameObject* root = nullptr;
    engine::TruckController* controller = nullptr;
    engine::RigidBody* body = nullptr;
    game::TruckHealthAndFuel* health = nullptr;
    game::GarbageController* container = nullptr;
    engine::Animator* loader = nullptr;
    std::array<GameObject*, kItems> items{};
  };
  std::array<Truck, 3> trucks;
  std::array<GameObject*, 3> arrows{};
  std::array<GameObject*, 10> missionRoots{};
  GameObject* hud = nullptr;
  GameObject* controls = nullptr;
  GameObject* chaseCamera = nullptr;
  GameObject* loadCamera = nullptr;
  GameObject* loadPose = nullptr;
  GameObject* bin0 = nullptr;
  GameObject* dest0 = nullptr;
  GameObject* dest1 = nullptr;
  GameObject* unload = nullptr;
  GameObject* briefing = nullptr;
  GameObject* objectivePanel = nullptr;
  GameObject* completePanel = nullptr;
  GameObject* ratePanel = nullptr;
  GameObject* failPanel = nullptr;
  GameObject* pausePanel = nullptr;
  GameObject* progress = nullptr;
  GameObject* miniMap = nullptr;
  GameObject* civilian = nullptr;
  GameObject* crate = nullptr;
  engine::Button* gotIt = nullptr;
  engine::Button* rateButton = nullptr;
  engine::Button* laterButton = nullptr;
  engine::Image* overlay = nullptr;
  engine::Image* mapIcon = nullptr;
  engine::Text* typed = nullptr;
  engine::Text* timerText = nullptr;
  engine::Text* totalTime = nullptr;
  engine::Text* coinsLine = nullptr;
  engine::Text* coinDisplay = nullptr;
  engine::Text* failedTime = nullptr;
  engine::Text* healthText = nullptr;
  engine::Text* fuelText = nullptr;
  engine::Slider* healthBar = nullptr;
  engine::Slider* fuelBar = nullptr;
  engine::AudioSource* music = nullptr;
  engine::AudioSource* tick = nullptr;
  engine::AudioSource* deathSound = nullptr;
  game::ObjectivesScript* objectives = nullptr;
  game::TimeCounter2* countdown = nullptr;
  game::LevelComplete* level = nullptr;
  game::UIScript* pauseMenu = nullptr;
  game::LevelManager* levelManager = nullptr;

  MissionFixture() {
    // As register_scenes does for the real game.
    runtime->platform().set_store_host(std::string(game::StorePages::kStoreHost));
    game::reset_run_state();
    engine::InputState::current().clear();
    engine::DriverControls::instance().reset();
    engine::ControlSettings::instance().reset();
    // Missing references are logged once per process; every test wants to see its own.
    engine::Log::reset_once();
    engine.add_scene("MainMenu", [](Scene&) {});
    engine.add_scene("GamePlay", [this](Scene& s) { build(s); });
  }

  ~MissionFixture() override {
    engine::InputState::current().clear();
    engine::DriverControls::instance().reset();
  }

  // A set-up fault in the scene or a handler ended by an error shows up here.
  void TearDown() override {
    for (const std::string& line : log.lines())
      EXPECT_EQ(line.find("issing"), std::string::npos) << line;
  }

  // ---- driving the frame ------------------------------------------------------------------
  void load(int levelNum = 0) {
    game::runstate::LevelSelection::levelNum = levelNum;
    engine.load_scene("GamePlay");
  }
  void steps(int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) engine.step(dt);
  }
  void seconds(double s) { steps(static_cast<int>(s / kDt + 0.5)); }
  // Steps until `done` holds (checked after each frame); false if `limit` seconds pass first.
  bool step_until(const std::function<bool()>& done, double limit) {
    for (int i = 0; i < static_cast<int>(limit / kDt); ++i) {
      engine.step(kDt);
      if (done()) return true;
    }
    return false;
  }
  // Loads mission `levelNum` and dismisses its briefing (two pages for mission 1): the truck is
  // released and the countdown starts on the next frame.
  void start_mission(int levelNum = 0) {
    load(levelNum);
    steps(2);
    if (levelNum == 0) gotIt->click();
    gotIt->click();
    steps(1);
  }

  Truck& truck() { return trucks[0]; }
  void drive(float throttle, float brake = 0.0f) {
    engine::DriverInput in;
    in.throttle = throttle;
    in.brake = brake;
    truck().controller->set_input_override(in);
  }
  // Drives on at full throttle until a destination holds the truck (it turns kinematic).
  bool drive_to_arrival() {
    drive(1.0f);
    return step_until([&] { return truck().body->is_kinematic(); }, 30.0);
  }

  // ---- the scene --------------------------------------------------------------------------
  static std::shared_ptr<engine::AnimatorController> states(
      std::initializer_list<std::shared_ptr<const engine::AnimationClip>> clips) {
    auto c = std::make_shared<engine::AnimatorController>();
    for (const auto& clip : clips) c->add_state(clip->name(), clip);
    return c;
  }
  static std::shared_ptr<engine::AnimationClip> clip(std::string name, float length) {
    auto c = std::make_shared<engine::AnimationClip>(std::move(name));
    c->set_length(length);
    return c;
  }
  static GameObject& at(Scene& s, std::string name, Vec3 position, GameObject* parent = nullptr) {
    GameObject& o = s.create(std::move(name), parent);
    o.transform().set_position(position);
    return o;
  }
  static engine::Text& text(Scene& s, std::string name, GameObject* parent) {
    return s.create(std::move(name), parent).add_component<engine::Text>();
  }

  void build(Scene& s) {
    engine::ClipPtr click = engine::AudioClip::silence("click", 0.1);

    s.create("Constants").add_component<game::Constants>();
    GameObject& sound = s.create("Sound");
    music = &sound.add_component<engine::AudioSource>();
    music->set_clip(engine::AudioClip::silence("drive music", 60));
    music->set_loop(true);
    music->set_play_on_load(true);
    sound.add_component<game::SoundController>().ButtonSound = click;

    GameObject& fader = s.create("Fader");
    overlay = &fader.add_component<engine::Image>();
    overlay->set_enabled(false);
    fader.add_component<game::UIFader>().img = *overlay;

    GameObject& typer = s.create("Typer");
    typer.add_component<engine::AudioSource>();
    typed = &typer.add_component<engine::Text>();
    auto& typewriter = typer.add_component<game::ObjectiveTextTyping>();
    typewriter.instructionText = *typed;
    typewriter.sound = engine::AudioClip::silence("typing", 30);

    at(s, "Road", {0, -0.5f, -100}).add_component<engine::BoxCollider>(Vec3(24, 1, 400));

    miniMap = &s.create("MiniMap");
    miniMap->add_component<engine::Minimap>();
    chaseCamera = &s.create("ChaseCamera");
    mapIcon = &s.create("MapIcon").add_component<engine::Image>();
    mapIcon->game_object().add_component<engine::Outline>();

    // The HUD: shown when the briefing is dismissed.
    hud = &s.create("HUD");
    controls = &s.create("Controls", hud);
    healthBar = &s.create("HealthBar", hud).add_component<engine::Slider>();
    healthBar->set_range(0, 100);
    fuelBar = &s.create("FuelBar", hud).add_component<engine::Slider>();
    fuelBar->set_range(0, 100);
    healthText = &text(s, "HealthText", hud);
    fuelText = &text(s, "FuelText", hud);
    timerText = &text(s, "Timer", hud);
    tick = &timerText->game_object().add_component<engine::AudioSource>();
    tick->set_clip(engine::AudioClip::silence("tick", 0.2));
    coinDisplay = &text(s, "Coins", hud);
    progress = &s.create("Progress", hud);
    progress->add_component<engine::Animator>(
        states({clip("Idle", 1), clip("GarbageOutAnimation", 1)}));
    hud->set_active(false);

    // Panels.
    briefing = &s.create("Briefing");
    gotIt = &s.create("GotIt", briefing).add_component<engine::Button>();
    objectivePanel = &s.create("Objective");
    objectivePanel->set_active(false);
    completePanel = &s.create("Complete");
    totalTime = &text(s, "TotalTime", completePanel);
    coinsLine = &text(s, "CoinsLine", completePanel);
    completePanel->set_active(false);
    ratePanel = &s.create("RateUs");
    for (auto [name, button] : {std::pair{"Rate", &rateButton}, std::pair{"Later", &laterButton}}) {
      GameObject& b = s.create(name, ratePanel);
      *button = &b.add_component<engine::Button>();
      b.add_component<game::ButtonId>().buttonName = name;
    }
    ratePanel->set_active(false);
    failPanel = &s.create("Failed");
    failPanel->add_component<engine::Animator>(
        states({clip("Hidden", 1), clip("LevelFailedPanelAnimation", 1)}));
    failedTime = &text(s, "FailedTime", failPanel);
    failedTime->set_text("scene text");
    failPanel->set_active(false);
    pausePanel = &s.create("Pause");
    pausePanel->add_component<engine::Animator>(
        states({clip("Hidden", 1), clip("GamePausedPanelAnimation", 1)}));
    pausePanel->set_active(false);

    GameObject& civilians = s.create("CivilianSounds");
    deathSound = &civilians.add_component<engine::AudioSource>();
    deathSound->set_clip(engine::AudioClip::silence("died", 10));

    civilian = &at(s, "Civilian", {9, 0.9f, -12});
    civilian->set_tag("TrafficCar");
    civilian->add_component<engine::RigidBody>(70).set_kinematic(true);
    civilian->add_component<engine::CapsuleCollider>(0.3f, 1.8f);
    {
      auto walker = std::make_shared<engine::AnimatorController>();
      walker->add_state("Walk", clip("Walk", 1));
      walker->add_bool("IsDied");
      civilian->add_component<engine::Animator>(walker);
    }
    crate = &at(s, "Crate", {9, 1, -20});
    crate->set_tag("HitAble");
    crate->add_component<engine::BoxCollider>(Vec3(2, 2, 1));

    // The three trucks in garage order, and their arrows.
    GameObject& player = s.create("Trucks");
    for (int i = 0; i < 3; ++i) trucks[static_cast<std::size_t>(i)] = make_truck(s, player, i);
    for (int i = 0; i < 3; ++i) {
      GameObject& arrow = s.create("Arrow" + std::to_string(i));
      arrow.add_component<game::ArrowMove>();
      arrow.set_active(false);
      arrows[static_cast<std::size_t>(i)] = &arrow;
    }
    auto& selection = s.create("TruckSelection").add_component<game::TruckSelection>();
    selection.player = player;
    for (GameObject* a : arrows) selection.arrow.push_back(a);

    // The unloading scene at the disposal site, with the truck models in garage order.
    unload = &at(s, "Unload", {0, 0, kDest1Z - 10});
    {
      auto unloading = clip("Unloading", kUnloadingEnd);
      unloading->event(kUnloadingEnd, "AnimationComplete");
      unload->add_component<engine::Animator>(states({unloading}));
      unload->add_component<game::AnimationHandler>().isRegister = false;
      unload->add_component<game::RefinaryTruckHandler>();
      for (int i = 0; i < 3; ++i) s.create("Model" + std::to_string(i), unload).set_active(false);
    }
    unload->set_active(false);

    // Mission start: ten start poses and ten content roots; one root carries the mission.
    GameObject& managerObject = s.create("GameManager");
    auto& manager = managerObject.add_component<game::GameManager>();
    manager.UIEnable = *controls;
    manager.chaseCamera = *chaseCamera;
    for (int m = 1; m <= 10; ++m) {
      manager.startingPosition(m) = at(s, "Start" + std::to_string(m), {0, 0.3f, 0});
      GameObject& root = s.create("Mission" + std::to_string(m));
      root.set_active(false);
      manager.destinationRoot(m) = root;
      missionRoots[static_cast<std::size_t>(m - 1)] = &root;
      game::LoadPosition& poses = manager.loadPosition.emplace_back();
      if (m == contentMission) {
        loadPose = &at(s, "LoadPose0", {1.5f, 0.3f, kDest0Z - 4});
        loadPose->transform().set_rotation(engine::euler_degrees(0, 5, 0));
        poses.garbageLoadPosition.push_back(loadPose);
        build_mission(s, root);
      }
    }
    managerObject.set_active(false);

    // The briefing.
    GameObject& briefingObject = s.create("Objectives");
    objectives = &briefingObject.add_component<game::ObjectivesScript>();
    objectives->objectivePanelLevel1 = *briefing;
    objectives->gameManager = managerObject;
    objectives->allUI = *hud;
    objectives->miniMap = *miniMap;
    objectives->mapIcon = mapIcon->game_object();
    const auto content = game::GameContent::load(game::GameContent::default_dir());
    for (const auto& t : content.trucks()) objectives->iconColors.push_back(t.icon_colour);
    objectives->text = "Welcome";
    objectives->level1obj = "Collect";
    int m = 2;
    for (std::string* objective :
         {&objectives->level2obj, &objectives->level3obj, &objectives->level4obj,
          &objectives->level5obj, &objectives->level6obj, &objectives->level7obj,
          &objectives->level8obj, &objectives->level9obj, &objectives->level10obj})
      *objective = "Mission " + std::to_string(m++);
    gotIt->add_on_click(*objectives, "GotItBtnLevel1");

    GameObject& pauseObject = s.create("PauseMenu");
    pauseMenu = &pauseObject.add_component<game::UIScript>();
    pauseMenu->pausePanel = *pausePanel;
    pauseMenu->miniMap = *miniMap;
    pauseMenu->disableGamePlayUI = *hud;

    GameObject& levelObject = s.create("LevelManager");
    levelManager = &levelObject.add_component<game::LevelManager>();
    countdown = &levelObject.add_component<game::TimeCounter2>();
    countdown->timerText = *timerText;
    countdown->tickSeconds = 10;
    countdown->set_enabled(false);
  }

  void build_mission(Scene& s, GameObject& root) {
    loadCamera = &s.create("LoadCam0", &root);
    loadCamera->set_active(false);
    bin0 = &at(s, "Bin0", {6, 0.5f, kDest0Z}, &root);
    bin0->set_active(false);
    dest0 = &at(s, "Dest0", {0, 1.5f, kDest0Z}, &root);
    dest0->set_tag("OtherDestination");
    dest0->add_component<engine::BoxCollider>(Vec3(10, 3, 2)).set_trigger(true);
    auto& pick = dest0->add_component<game::TriggerHandler>();
    pick.progresBarAnimatorReference = *progress;
    pick.animationType = game::TriggerHandler::AnimationType::PickGarbage;
    dest0->set_active(false);
    dest1 = &at(s, "Dest1", {0, 1.5f, kDest1Z}, &root);
    dest1->add_component<engine::BoxCollider>(Vec3(10, 3, 2)).set_trigger(true);
    auto& exit = dest1->add_component<game::TriggerHandler>();
    exit.progresBarAnimatorReference = *progress;
    exit.animationType = game::TriggerHandler::AnimationType::ExitGarbage;
    exit.garbageExitAnimContainer = *unload;
    dest1->set_active(false);

    level = &root.add_component<game::LevelComplete>();
    level->miniMap = *miniMap;
    level->progressCircle = *progress;
    level->levelComplete = *completePanel;
    level->garbageLoadCamera.push_back(loadCamera);
    level->objectivePanelLevel = *objectivePanel;
    level->garbageBasket.push_back(bin0);  // none at the disposal site
    level->destinations.push_back(dest0);
    level->destinations.push_back(dest1);
    level->totalTaskToPerform = 2;
    level->totalTime = *totalTime;
    level->coinsText = *coinsLine;
    level->totalCoins = *coinDisplay;
    level->disableGamePlayUI = *hud;
    level->destinationObjectives = {"Pick up the garbage", "Take it to the refinery"};
    level->rateUsPanel = *ratePanel;
  }

  Truck make_truck(Scene& s, GameObject& player, int index) {
    Truck t;
    t.root = &s.create("Truck" + std::to_string(index), &player);
    t.body = &t.root->add_component<engine::RigidBody>(9000);
    t.controller = &t.root->add_component<engine::TruckController>();
    // Two solid parts tagged "Truck", flush at the front: both enter a destination's trigger in
    // the same physics step.
    for (auto [name, size, centre] :
         {std::tuple{"Cab", Vec3(2.5f, 1.8f, 2), Vec3(0, 1.5f, -3)},
          std::tuple{"Body", Vec3(2.4f, 1.8f, 7.5f), Vec3(0, 1.5f, -0.25f)}}) {
      GameObject& part = s.create(name, t.root);
      part.set_tag("Truck");
      part.add_component<engine::BoxCollider>(size, centre);
    }
    // A trigger a little larger than the truck: crashes and civilians are reported through it.
    s.create("Bumper", t.root)
        .add_component<engine::BoxCollider>(Vec3(2.9f, 1.4f, 8.6f), Vec3(0, 1.5f, -0.5f))
        .set_trigger(true);

    GameObject& container = at(s, "Container", {0, 2.9f, 1}, t.root);
    t.container = &container.add_component<game::GarbageController>();

    // The loading rig: a bin prop shown by the loading animation, its items above the container
    // (a 1 m trigger cube added at run time) at staggered heights so they arrive one by one.
    GameObject& loader = s.create("Loader", t.root);
    auto loading = clip("Loading", kLoadingEnd);
    loading->active("LoadBin", {{0.0f, true}, {kLoadingEnd - 0.1f, false}});
    loading->event(kHideItemsAt, "DestroyGarbageItems");
    loading->event(kLoadingEnd, "AnimationComplete");
    t.loader = &loader.add_component<engine::Animator>(states({loading}));
    t.loader->set_enabled(false);
    loader.add_component<game::AnimationHandler>().garbageController = *t.container;
    GameObject& bin = s.create("LoadBin", &loader);
    for (int k = 0; k < kItems; ++k) {
      const float shift = 0.3f * static_cast<float>(k - 1);  // m, so no item lands on another
      GameObject& item =
          at(s, "Item" + std::to_string(k), {shift, 4.5f + static_cast<float>(k), 1 + shift}, &bin);
      item.set_tag("Garbage");
      item.add_component<engine::RigidBody>(5);
      item.add_component<engine::BoxCollider>(Vec3(0.25f));
      item.add_component<game::GarbageItemPos>();
      t.items[static_cast<std::size_t>(k)] = &item;
    }
    bin.set_active(false);

    t.health = &t.root->add_component<game::TruckHealthAndFuel>();
    t.health->disableGamePlayUI = *hud;
    t.health->healthSlider = *healthBar;
    t.health->fuelSlider = *fuelBar;
    t.health->gameOverPanel = *failPanel;
    t.health->healthStatusText = *healthText;
    t.health->fuelStatusText = *fuelText;
    t.health->totalFailedTime = *failedTime;
    t.health->civilianContainer = deathSound->game_object();
    t.health->miniMap = *miniMap;

    t.root->set_active(false);
    return t;
  }
};

}  // namespace test
