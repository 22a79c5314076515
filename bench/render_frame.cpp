// Frame time of the engine's box scene (what the render demo draws) against a bare clear-and-swap
// loop of the same window, with the draw calls per frame. Needs a display (run under xvfb-run);
// without one it skips.

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "FrameBench.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gl/GlRenderer.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/render/BoxScene.h"
#include "engine/ui/UiSystem.h"

namespace {

using bench::report;
using bench::window;

void BM_ClearAndSwap(benchmark::State& state) {
  bench::clear_and_swap(state);
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_BoxSceneFrame(benchmark::State& state) {
  auto* w = window();
  if (!w) {
    state.SkipWithError("no display");
    return;
  }
  engine::Engine engine;
  engine::UiSystem ui(w->framebuffer_size());
  engine::BoxScene::Objects objects;
  engine.add_scene("Boxes", [&](engine::Scene& s) { objects = engine::BoxScene::build(s); });
  engine.load_scene("Boxes");
  engine::GlRenderer renderer;
  const engine::Vec2 fb = w->framebuffer_size();
  bench::FrameTimes t;
  for (auto _ : state) {
    t.begin();
    w->poll_events();
    engine.step(1.0 / 60.0);
    engine::BoxScene::animate(objects, static_cast<float>(engine.time()));
    renderer.render_frame(static_cast<int>(fb.x), static_cast<int>(fb.y), &ui);
    w->swap_buffers();
    t.end();
  }
  report(state, t);
  state.counters["draw_calls"] = renderer.draw_calls();
  state.counters["static_batches"] =
      static_cast<double>(renderer.static_batcher().batches().size());
}
BENCHMARK(BM_BoxSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

SKIPWAGON_BENCHMARK_MAIN()
