/*
 * Builds the game in its constructor and then runs it frame by frame. Set-up goes from engine to
 * renderer to scenes and lookups, and start() then loads scene 0. Each step() leaves its length in
 * last_step_ for the next draw() to hand to the quality choice, so within a frame step comes
 * first.
 */
#include "game/sim/GameRuntime.h"

#include <chrono>
#include <stdexcept>

#include "engine/audio/NullAudioDevice.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MinimapFraming.h"
#include "game/sim/GameLookups.h"
#include "game/town/GameContent.h"

namespace game {

namespace {

template <class T, class Default>
std::unique_ptr<T> or_default(std::unique_ptr<T> given) {
  if (given) return given;
  return std::make_unique<Default>();
}

}  // namespace

std::optional<SceneAssets> GameRuntime::load_content() {
  const std::string dir = GameContent::default_dir();
  // No folder is not an error here: the constructor is what turns the nullopt into a throw.
  if (dir.empty()) return std::nullopt;
  return load_assets(dir);
}

GameRuntime::GameRuntime(Desc desc)
    : runtime_(or_default<engine::PrefsBackend, engine::MemoryPrefsBackend>(std::move(desc.store)),
               or_default<engine::AudioDevice, engine::NullAudioDevice>(std::move(desc.audio)),
               or_default<engine::Platform, engine::HeadlessPlatform>(std::move(desc.platform))),
      physics_(runtime_.engine()),
      animation_(runtime_.engine()),
      ui_(desc.screen),
      renderer_(desc.renderer) {
  using Clock = std::chrono::steady_clock;
  auto t = Clock::now();
  // Stores the milliseconds since the previous call, then restarts the count: calls at 5 and 12 ms
  // record 5 and 7.
  auto phase = [&](const char* name) {
    const auto now = Clock::now();
    phases_.emplace_back(name, std::chrono::duration<double, std::milli>(now - t).count());
    t = now;
  };
  phase("engine");
  if (renderer_) {
    renderer_->install();
    // The callback keeps `this`, which stays valid because a GameRuntime can be neither copied nor
    // moved.
    quality_.emplace(
        runtime_.prefs(), desc.quality, desc.may_probe,
        [this](const engine::RenderQuality& q) { renderer_->set_quality(q); }, desc.quality_log);
  }
  phase("sprites");
  SimSetup setup{runtime_.engine(), lookups_, desc.seed};
  if (desc.scenes) {
    desc.scenes(setup);
  } else {
    if (!desc.assets) desc.assets = load_content();
    if (!desc.assets) throw std::runtime_error(GameContent::missing_data_message());
    phase("content");
    register_scenes(runtime_.engine(), *desc.assets);
    GameLookups::install(lookups_, *desc.assets);
  }
  // Must follow both branches, since either may set lookups of its own first.
  lookups_.complete_defaults();
  phase("scenes");
}

GameRuntime::~GameRuntime() = default;

void GameRuntime::start() {
  runtime_.engine().load_scene(0);
}

void GameRuntime::step(double seconds) {
  runtime_.engine().step(seconds);
  last_step_ = seconds;
}

void GameRuntime::draw(int width, int height) {
  // Also guards the quality_ dereference below: quality_ is filled only when there is a renderer.
  if (!renderer_) return;
  const auto maps = MinimapFraming::views(runtime_.engine());
  drew_minimap_ = !maps.empty();
  quality_->frame(last_step_, drew_minimap_);
  renderer_->draw(width, height, ui_, maps);
}

}  // namespace game
