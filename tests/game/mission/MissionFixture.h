#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentNode.h"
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
#include "game/core/GameController.h"
#include "game/core/RunState.h"
#include "game/core/SavedProgress.h"
#include "game/mission/AnimationHandler.h"
#include "game/mission/ArrowMove.h"
#include "game/mission/ButtonId.h"
#include "game/mission/GameManager.h"
#include "game/mission/GarbageController.h"
#include "game/mission/GarbageItemPos.h"
#include "game/mission/LevelComplete.h"
#include "game/mission/LevelManager.h"
#include "game/mission/ObjectivesScript.h"
#include "game/mission/TimeCounter2.h"
#include "game/mission/TriggerHandler.h"
#include "game/mission/TruckHealthAndFuel.h"
#include "game/mission/UIScript.h"
#include "game/scenes/CivilianWalker.h"
#include "game/scenes/GamePlayParts.h"
#include "game/scenes/GameScenes.h"
#include "game/town/GameContent.h"

namespace test {

using engine::GameObject;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

// The game's own scenes, registered as the programs register them, on a small town: one column
// of two blocks whose west road runs straight south (+Z). Every mission starts at the road's
// north end, stops at a collection point 30 m down the road and ends at the disposal site 80 m
// down it, past the junction; the missions' texts are short ones of the tests' own. The test
// adds a crate beside the road. Frames are stepped at a fixed 1/60 s unless a test says
// otherwise; mission 1's cutscene is skipped at once, as a player tapping Skip.
struct MissionFixture : ::testing::Test {
  static constexpr double kDt = 1.0 / 60.0;      // s per frame
  static constexpr float kToCollection = 30.0f;  // m along the road from the start
  static constexpr float kToDisposal = 80.0f;
  static constexpr int kItems = game::GamePlayParts::kItemsPerTruck;
  // Seconds from a state's start to the loading animation's marked moments.
  static constexpr float kHideItemsAt = game::GamePlayParts::kLoadHide;
  static constexpr float kLoadingEnd = game::GamePlayParts::kLoadEnd;
  static constexpr float kUnloadingEnd = game::GamePlayParts::kUnloadEnd;

  engine::LogCapture log;
  std::unique_ptr<engine::Runtime> runtime = engine::Runtime::headless();
  engine::Engine& engine = runtime->engine();
  engine::PhysicsWorld physics{engine};
  engine::AnimationSystem animation{engine};

  // The loaded scene's objects (taken again on every load).
  struct Truck {
    GameObject* root = nullptr;
    engine::TruckController* controller = nullptr;
    engine::RigidBody* body = nullptr;
    game::TruckHealthAndFuel* health = nullptr;
    game::GarbageController* container = nullptr;
    engine::Animator* loader = nullptr;
    std::array<GameObject*, kItems> items{};
  };
  std::array<Truck, game::SavedProgress::kTruckCount> trucks;
  std::array<GameObject*, game::SavedProgress::kTruckCount> arrows{};
  std::array<GameObject*, game::SavedProgress::kMissionCount> missionRoots{};
  GameObject* hud = nullptr;
  GameObject* controls = nullptr;
  GameObject* chaseCamera = nullptr;
  GameObject* loadCamera = nullptr;  // mission 1's, at its collection point
  GameObject* loadPose = nullptr;
  GameObject* bin0 = nullptr;
  GameObject* dest0 = nullptr;  // mission 1's collection point
  GameObject* dest1 = nullptr;  // and its disposal site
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
    game::reset_run_state();
    engine::InputState::current().clear();
    engine::DriverControls::instance().reset();
    engine::ControlSettings::instance().reset();
    // Missing references are logged once per process; every test wants to see its own.
    engine::Log::reset_once();
    game::register_scenes(engine, assets(), [this](Scene& s) {
      if (s.name() == game::kGamePlayScene) take_handles(s);
    });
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

  // ---- the town ---------------------------------------------------------------------------
  // The content the scenes are built from: the small town and its missions, and the game's own
  // trucks. Made once: content and sounds are never changed by a scene.
  static const game::SceneAssets& assets() {
    static const game::SceneAssets shared = [] {
      game::SceneAssets a;
      a.content = std::make_shared<const game::GameContent>(game::GameContent::from_nodes(
          engine::ContentNode::parse("town.json", R"({"seed": 7, "grid": {"columns": 1,
              "rows": 2, "spacing": 80, "road_width": 10, "sidewalk_width": 3}})"),
          engine::ContentNode::parse("missions.json", missions_json()),
          engine::ContentNode::load(game::GameContent::default_dir() + "/trucks.json")));
      a.sounds = std::make_shared<const game::GameSounds>();
      return a;
    }();
    return shared;
  }
  // Kerb spots on the west side of the blocks, whose lane runs from z = 5 to z = 75 (block 0)
  // and z = 85 to z = 155 (block 1): the start at z = 8.5, the collection point 30 m on, the
  // disposal site at z = 88.5.
  static std::string missions_json() {
    auto spot = [](int row, float at) {
      return R"("block": [0, )" + std::to_string(row) + R"(], "side": "west", "at": )" +
             std::to_string(at);
    };
    const std::string stops = R"("stops": [{"kind": "collect", )" +
                              spot(0, (3.5f + kToCollection) / 70.0f) +
                              R"(, "bags": 4, "objective": "Pick up the garbage"},
           {"kind": "dispose", "objective": "Take it to the refinery"}])";
    std::string missions;
    for (int m = 1; m <= game::SavedProgress::kMissionCount; ++m) {
      const std::string briefing =
          m == 1 ? R"(["Welcome", "Collect"])" : R"(["Mission )" + std::to_string(m) + R"("])";
      missions += std::string(m > 1 ? "," : "") + R"({"start": {)" + spot(0, 0.05f) +
                  R"(}, "briefing": )" + briefing + ", " + stops + "}";
    }
    return R"({"disposal_site": {)" + spot(1, 0.05f) + R"(}, "missions": [)" + missions + "]}";
  }
  // A point `metres` down the road from the missions' start, on the truck's lane.
  static Vec3 ahead(float metres, float up = 0.0f) {
    const auto& start = assets().content->missions()[0].start;
    const Vec3 forward = engine::euler_degrees(0, start.yaw_degrees, 0) * Vec3(0, 0, -1);
    return start.position + forward * metres + Vec3(0, up, 0);
  }

  // ---- driving the frame ------------------------------------------------------------------
  // Loads mission `levelNum` (0..9; others load a scene with no mission); mission 1's cutscene
  // is skipped.
  void load(int levelNum = 0) {
    game::runstate::LevelSelection::levelNum = levelNum;
    engine.load_scene(game::kGamePlayScene);
    if (GameObject* skip = engine.active_scene()->find("SkipCutscene");
        skip && skip->active_in_hierarchy())
      skip->get_component<engine::Button>()->click();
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

  static GameObject& at(Scene& s, std::string name, Vec3 position, GameObject* parent = nullptr) {
    GameObject& o = s.create(std::move(name), parent);
    o.transform().set_position(position);
    return o;
  }

  // ---- the scene's objects ----------------------------------------------------------------
  template <class T>
  static T* part(GameObject* o) {
    return o ? o->get_component<T>() : nullptr;
  }
  void take_handles(Scene& s) {
    auto named = [&](std::string_view name) {
      GameObject* o = s.find(name);
      EXPECT_NE(o, nullptr) << "the gameplay scene has no " << name;
      return o;
    };
    GameObject* player = named("Trucks");
    for (std::size_t i = 0; i < trucks.size(); ++i) {
      Truck& t = trucks[i];
      t.root = player->child(i);
      t.controller = part<engine::TruckController>(t.root);
      t.body = part<engine::RigidBody>(t.root);
      t.health = part<game::TruckHealthAndFuel>(t.root);
      t.container = part<game::GarbageController>(t.root->find_child("Container"));
      t.loader = part<engine::Animator>(t.root->find_child("Loader"));
      for (std::size_t k = 0; k < t.items.size(); ++k)
        t.items[k] = t.root->find_child("Loader/LoadBin/Bag" + std::to_string(k));
      arrows[i] = t.root->find_child("Arrow" + std::to_string(i));
    }
    for (std::size_t m = 0; m < missionRoots.size(); ++m)
      missionRoots[m] = named("Mission" + std::to_string(m + 1));
    GameObject& first = *missionRoots[0];
    loadCamera = first.find_child("LoadCamera0");
    loadPose = first.find_child("LoadPose0");
    bin0 = first.find_child("Bin0");
    dest0 = first.find_child("Destination0");
    dest1 = first.find_child("Destination1");
    level = part<game::LevelComplete>(&first);
    hud = named("GamePlayUI");
    controls = hud->find_child("Controls");
    chaseCamera = named("ChaseCamera");
    unload = named("UnloadingScene");
    briefing = named("BriefingPanel");
    objectivePanel = named("ObjectivePanel");
    completePanel = named("LevelCompletePanel");
    ratePanel = named("RateUsPanel");
    failPanel = named("LevelFailedPanel");
    pausePanel = named("PausePanel");
    progress = named("ProgressCircle");
    miniMap = named("MiniMap");
    civilian = named("Civilian0");
    gotIt = part<engine::Button>(named("GotIt"));
    rateButton = part<engine::Button>(named("Rate"));
    laterButton = part<engine::Button>(named("Later"));
    overlay = part<engine::Image>(named("FadeOverlay"));
    mapIcon = part<engine::Image>(named("MapIcon"));
    typed = part<engine::Text>(named("Typed"));
    timerText = part<engine::Text>(named("Timer"));
    totalTime = part<engine::Text>(named("TotalTime"));
    coinsLine = part<engine::Text>(named("CoinsLine"));
    coinDisplay = part<engine::Text>(named("Coins"));
    failedTime = part<engine::Text>(named("FailedTime"));
    healthText = part<engine::Text>(named("HealthBarText"));
    fuelText = part<engine::Text>(named("FuelBarText"));
    healthBar = part<engine::Slider>(named("HealthBar"));
    fuelBar = part<engine::Slider>(named("FuelBar"));
    music = part<engine::AudioSource>(named("SoundController"));
    tick = part<engine::AudioSource>(&timerText->game_object());
    deathSound = part<engine::AudioSource>(named("CivilianSounds"));
    objectives = part<game::ObjectivesScript>(named("Objectives"));
    countdown = part<game::TimeCounter2>(named("LevelManager"));
    levelManager = part<game::LevelManager>(named("LevelManager"));
    pauseMenu = part<game::UIScript>(named("PauseMenu"));

    // A crate beside the road, clear of the truck's lane: tests move it into the way.
    crate = &at(s, "Crate", ahead(20.0f, 1.0f) + Vec3(-9, 0, 0));
    crate->set_tag("HitAble");
    crate->add_component<engine::BoxCollider>(Vec3(2, 2, 1));
  }
};

}  // namespace test
