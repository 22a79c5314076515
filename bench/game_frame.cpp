// The game's own frame while driving a mission, against a bare clear-and-swap loop of the same
// window, with draw calls per frame and the process's peak memory. Needs a display (run under
// xvfb-run); without one it skips.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include "FrameBench.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/gl/GlRenderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/TruckController.h"
#include "game/core/RunState.h"
#include "game/models/sprites/GameSprites.h"
#include "game/scenes/GameScenes.h"

namespace {

using bench::Clock;
using bench::report;
using bench::window;

void BM_ClearAndSwap(benchmark::State& state) {
  bench::clear_and_swap(state);
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_DrivingFrame(benchmark::State& state) {
  auto* w = window();
  if (!w) {
    state.SkipWithError("no display");
    return;
  }
  auto rt = engine::Runtime::headless();
  engine::Engine& e = rt->engine();
  engine::PhysicsWorld physics(e);
  engine::AnimationSystem animation(e);
  engine::UiSystem ui(w->framebuffer_size());
  engine::GlRenderer renderer;
  game::GameSprites::install(renderer);
  game::register_scenes(e, game::load_assets(game::GameContent::default_dir()));
  // Mission 2 (no cutscene), its briefing dismissed, the truck pulling away.
  game::runstate::LevelSelection::levelNum = 1;
  e.load_scene("GamePlay");
  auto press = [&](const char* op) {
    for (auto* b : e.find_objects_of_type<engine::Button>())
      if (b->is_bound_to(op) && b->accepts_input()) return b->click();
    return false;
  };
  for (int i = 0; i < 60; ++i) e.step(1.0 / 60.0);
  press("GotItBtnLevel1");
  for (int i = 0; i < 30; ++i) e.step(1.0 / 60.0);
  auto truck = e.find_object_of_type<engine::TruckController>();
  engine::DriverInput go;
  go.throttle = 0.5f;
  if (truck) truck->set_input_override(go);
  const engine::Vec2 fb = w->framebuffer_size();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    w->poll_events();
    e.step(1.0 / 60.0);
    renderer.render_frame(static_cast<int>(fb.x), static_cast<int>(fb.y), &ui);
    w->swap_buffers();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  report(state, ms);
  state.counters["draw_calls"] = renderer.draw_calls();
  state.counters["static_batches"] =
      static_cast<double>(renderer.static_batcher().batches().size());
}
BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMillisecond)->Iterations(240);

}  // namespace

BENCHMARK_MAIN();
