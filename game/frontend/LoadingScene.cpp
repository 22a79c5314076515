#include "game/frontend/LoadingScene.h"

#include "engine/core/Engine.h"
#include "engine/core/MissingReference.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"

namespace game {

namespace {
constexpr double kLoadDelay = 4.0;  // seconds of game time the bar stands still
}  // namespace

LoadingScene::LoadingScene() {
  bind_operation("startnextScene", &LoadingScene::startnextScene);
}

void LoadingScene::start() {
  engine::Time::set_scale(1.0);
  invoke("startnextScene", kLoadDelay);
}

void LoadingScene::startnextScene() {
  // An unknown scene gives no handle (the engine logs it): the bar stays and so does the scene.
  if (isGamePlay) ref_Loading_Sync = engine::Engine::current().load_scene_async(next_Scene);
  canLoad = true;
}

void LoadingScene::update() {
  if (!canLoad || !ref_Loading_Sync) return;
  auto* bar = truckMoveSlider->get_component<engine::Slider>();
  if (!bar) throw engine::MissingReference(class_name(), "truckMoveSlider.Slider", false);
  bar->set_value(ref_Loading_Sync->progress());
}

}  // namespace game
