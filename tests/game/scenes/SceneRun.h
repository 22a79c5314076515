#pragma once

// One run of the game's real scenes on the headless runtime, as the sim runs them, over a store
// that may outlive it (as the file on disk does), with what the scene tests do to it: step it,
// click its buttons as a player would, and play into mission 1.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/GameScenes.h"
#include "game/town/GameContent.h"

namespace test {

struct SceneRun {
  using Storage = engine::MemoryPrefsBackend::Storage;

  explicit SceneRun(std::shared_ptr<Storage> store = std::make_shared<Storage>())
      : storage(std::move(store)),
        rt(engine::Runtime::headless(std::make_unique<engine::MemoryPrefsBackend>(storage))) {
    game::register_scenes(engine, game::load_assets(game::GameContent::default_dir()));
  }

  std::shared_ptr<Storage> storage;
  std::unique_ptr<engine::Runtime> rt;
  engine::Engine& engine = rt->engine();
  engine::PhysicsWorld physics{engine};
  engine::AnimationSystem animation{engine};
  engine::UiSystem ui;

  // `seconds` of game time in frames of 1/60 s.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) engine.step(1.0 / 60);
  }
  // Clicks the active button bound to `operation`.
  bool press(std::string_view operation) {
    for (auto* b : engine.find_objects_of_type<engine::Button>())
      if (b->is_bound_to(operation) && b->game_object().active_in_hierarchy()) return b->click();
    return false;
  }
  // Clicks the active button whose object has this name.
  bool tap(const std::string& name) {
    for (auto* b : engine.find_objects_of_type<engine::Button>())
      if (b->game_object().name() == name && b->game_object().active_in_hierarchy())
        return b->click();
    return false;
  }
  // Mission 1 from its start to the driving controls: its cutscene skipped and its briefing
  // read. `on_the_way` is called with "the cutscene" and "the briefing" while each is shown.
  void start_mission(const std::function<void(const char*)>& on_the_way = {}) {
    ASSERT_TRUE(engine.load_scene("GamePlay"));
    run(0.5);
    if (on_the_way) on_the_way("the cutscene");
    ASSERT_TRUE(press("SkipCutScene1"));
    run(0.5);
    if (on_the_way) on_the_way("the briefing");
    ASSERT_TRUE(press("GotItBtnLevel1"));
    run(0.5);
    ASSERT_TRUE(press("GotItBtnLevel1"));
    run(0.5);
  }
};

}  // namespace test
