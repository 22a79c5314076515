#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/adsplugin/HouseAds.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/MediationSettings.h"
#include "game/core/GameController.h"
#include "game/core/RunState.h"
#include "game/core/SoundController.h"
#include "game/frontend/ExitMenu.h"
#include "game/frontend/LoadingScene.h"
#include "game/frontend/MainMenu.h"
#include "game/scenes/GameScenes.h"
#include "game/town/GameContent.h"

namespace test {

// The game's own scenes, registered as the programs register them, with the shipped content:
// the tests open the menu scene and press its controls by their objects' names.
struct MenuScene : ::testing::Test {
  static constexpr double kDt = 0.05;  // seconds per frame
  // Seconds until a requested advert has loaded.
  static constexpr double kAdLoad = engine::HouseAds::Timing{}.load_seconds;

  std::unique_ptr<engine::Runtime> rt = engine::Runtime::headless();
  engine::Engine& engine = rt->engine();
  engine::AnimationSystem animation{engine};
  engine::UiSystem ui;
  engine::LogCapture log;

  MenuScene() {
    game::runstate::LevelSelection::levelNum = 0;
    engine::AdsPlugin::rewarded_video_completed().clear();
    game::register_scenes(engine, assets());
  }
  ~MenuScene() override { engine::AdsPlugin::rewarded_video_completed().clear(); }

  // Read and made once: content and sounds are never changed by a scene.
  static const game::SceneAssets& assets() {
    static const game::SceneAssets shared = game::load_assets(game::GameContent::default_dir());
    return shared;
  }

  // Loads the menu scene and runs its first frame.
  void open_menu() {
    engine.load_scene(game::kMenuScene);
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
  // Button clicks played so far (the click sound is a one-shot on the music's source).
  std::size_t clicks() { return static_cast<std::size_t>(music().one_shot_count()); }
  engine::HouseAds& ads() { return *engine.find_object_of_type<engine::HouseAds>(true); }
  game::ExitMenu& exit_menu() { return *obj("ExitPanel").get_component<game::ExitMenu>(); }
  const std::vector<std::string>& opened() {
    return static_cast<engine::HeadlessPlatform&>(rt->platform()).opened();
  }
  int coins() { return rt->prefs().get_int("RewardedCoins"); }
  void set_coins(int n) { rt->prefs().set_int("RewardedCoins", n); }
};

}  // namespace test
