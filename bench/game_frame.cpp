// The game's real frame as a player sees it: mission 1 played by the autopilot in the window,
// measured mid-mission while the truck drives, with the minimap, shadows and the HUD on; against
// a bare clear-and-swap of the same window in the same run. Reports median and p99 wall frame
// time, main-thread CPU, draw calls and triangles per pass and the peak memory; and the time to
// the first frame of the game against that of a bare window. Needs a display (xvfb-run). The
// driving frame is measured at each render quality (BM_DrivingFrame is high, the default).
//
// The autopilot's own decisions are timed apart (autopilot_ms) and left out of the frame: a
// player's thumbs cost the frame nothing.

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include "FrameBench.h"
#include "PlainRenderer.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/gl/GlRenderer.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/platform/desktop/Screenshot.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/vehicle/TruckController.h"
#include "game/feedback/TruckEffects.h"
#include "game/ghost/GhostRecord.h"
#include "game/ghost/GhostTruck.h"
#include "game/scenes/MinimapFraming.h"
#include "game/sim/Autopilot.h"
#include "game/sim/GameRuntime.h"
#include "game/sim/PointerQueue.h"
#include "game/view/GameView.h"

namespace {

using bench::Clock;
using bench::window;

constexpr double kDt = 1.0 / 60.0;
// The moment the frames are measured from: mission 1 under way, the truck on its way to the
// first stop (the "driving" screenshot of the same run is taken here).
constexpr double kMidMission = 20.0;  // s of game time since start
constexpr float kDrivingKmh = 20.0f;  // the speed that counts as driving

// The game as the desktop app runs it, with fresh saved progress in memory and no sound card;
// the autopilot plays mission 1.
struct Game {
  std::unique_ptr<game::GameRuntime> runtime;
  std::unique_ptr<engine::GlRenderer> renderer;  // goes before the game whose meshes it holds
  std::unique_ptr<game::GameView> view;
  std::unique_ptr<game::PointerQueue> pointer;
  std::unique_ptr<game::Autopilot> autopilot;
  std::ostringstream log;
  // Wall time of each step of start-up, ms, in order: where the wait for the first frame goes.
  std::vector<std::pair<std::string, double>> phases;

  Game(engine::DesktopWindow& w, std::optional<engine::QualityLevel> quality,
       const std::string& ghost = {}) {
    auto t = Clock::now();
    auto phase = [&](const std::string& name) {
      const auto now = Clock::now();
      phases.emplace_back(name, std::chrono::duration<double, std::milli>(now - t).count());
      t = now;
    };
    renderer = std::make_unique<engine::GlRenderer>();
    renderer->set_context_may_be_lost(false);  // as the desktop app's
    view = std::make_unique<game::GameView>(*renderer);
    phase("ff_renderer_ms");
    game::GameRuntime::Desc desc;
    desc.renderer = view.get();
    desc.screen = w.framebuffer_size();
    desc.quality = quality;
    runtime = std::make_unique<game::GameRuntime>(std::move(desc));
    if (!ghost.empty()) engine::Prefs::current()->set_string("Ghost1", ghost);
    for (const auto& [name, ms] : runtime->setup_phases())
      phases.emplace_back("ff_" + std::string(name) + "_ms", ms);
    t = Clock::now();
    pointer = std::make_unique<game::PointerQueue>(engine(), runtime->ui());
    autopilot = std::make_unique<game::Autopilot>(engine(), *pointer, runtime->lookups(), log);
    autopilot->start_autoplay({1});
    runtime->start();
    phase("ff_start_ms");
  }
  engine::Engine& engine() { return runtime->engine(); }
  engine::UiSystem* ui() { return &runtime->ui(); }
  void step() { runtime->step(kDt); }
  // The frame as the game draws it; or, with the HUD or the minimap left out (to tell what each
  // costs), straight through the renderer.
  void render(engine::DesktopWindow& w, bool hud = true, bool minimap = true) {
    const engine::Vec2 fb = w.framebuffer_size();
    if (hud && minimap) {
      runtime->draw(static_cast<int>(fb.x), static_cast<int>(fb.y));
      return;
    }
    renderer->render_frame(
        static_cast<int>(fb.x), static_cast<int>(fb.y), hud ? ui() : nullptr,
        minimap ? game::MinimapFraming::views(engine()) : std::vector<engine::MinimapView>{});
  }
};

// The ghost of mission 1 as the autopilot drives it, headless, a second ahead of the run it
// will drive beside (the same line: it shows just in front of the truck).
std::string ghost_of_mission_1() {
  game::GameRuntime runtime{game::GameRuntime::Desc{}};
  game::PointerQueue pointer(runtime.engine(), runtime.ui());
  std::ostringstream log;
  game::Autopilot autopilot(runtime.engine(), pointer, runtime.lookups(), log);
  autopilot.start_autoplay({1});
  runtime.start();
  while (autopilot.update() == game::Autopilot::Status::Running &&
         runtime.engine().unscaled_time() < 600.0)
    runtime.step(kDt);
  const auto run = game::GhostRecord::decode(engine::Prefs::current()->get_string("Ghost1"));
  if (!run) return {};
  game::GhostRecord ahead;
  ahead.subject = run->subject;
  ahead.seconds = run->seconds;
  ahead.height = run->height;
  for (std::size_t i = game::GhostRecord::kRateHz; i < run->poses().size(); ++i)
    ahead.add(run->poses()[i]);
  return ahead.encode();
}

void BM_ClearAndSwap(benchmark::State& state) {
  bench::clear_and_swap(state);
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->Iterations(300);

// Every effect at once, the worst a frame can hold: each particle pool filled to its room around
// the truck (flat marks in the skid pool), both lamps lit, the view shaking. The filling is done
// between frames, outside the measure; ageing, the lamps and the drawing are inside it.
struct AllEffects {
  std::uint32_t seed = 1;
  float random01() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) * (1.0f / 16777216.0f);
  }
  void fill(engine::Engine& e) {
    auto truck = e.find_object_of_type<engine::TruckController>();
    if (!truck) return;
    const engine::Vec3 at = truck->game_object().transform().position();
    for (engine::ParticleSystem* system : engine::ParticleSystem::enabled_systems()) {
      engine::ParticlePool& pool = system->pool();
      const bool marks = system->game_object().name() == "SkidMarks";
      while (pool.live() < pool.capacity()) {
        engine::Particle& p = pool.emit();
        p.position =
            at + engine::Vec3((random01() - 0.5f) * 8.0f, marks ? 0.05f : 0.5f + 2.5f * random01(),
                              (random01() - 0.5f) * 12.0f);
        p.axis = marks ? engine::Vec3(0.0f, 0.0f, 0.3f) : engine::Vec3(0.0f);
        p.life = 2.0f + random01();
        p.size_start = 0.2f;
        p.size_end = 0.6f;
        p.color = {0.6f, 0.6f, 0.6f, 0.4f};
      }
    }
    if (auto* fx = truck->game_object().get_component<game::TruckEffects>()) {
      if (fx->chaseCamera) fx->chaseCamera->shake(0.1f, 0.5f);
    }
  }
  // After the step, which sets the lamps from the pedals: both lit for the drawing.
  static void lamps(engine::Engine& e) {
    auto truck = e.find_object_of_type<engine::TruckController>();
    auto* fx = truck ? truck->game_object().get_component<game::TruckEffects>() : nullptr;
    if (!fx) return;
    if (fx->brakeLights) fx->brakeLights->set_active(true);
    if (fx->reverseLights) fx->reverseLights->set_active(true);
  }
};

// The game's driving frame at the high level (medians, ms): what the plain renderer's rows
// are set against.
struct Figures {
  double wall_ms = 0.0, all_cpu_ms = 0.0;
};
Figures& game_high() {
  static Figures f;
  return f;
}

// At the given render quality (high unless named: the picture a player gets by default), with
// the ghost of an earlier run driving when `ghost` holds its record, and with every effect live
// at once (AllEffects) when `all_effects`.
void driving_frame(benchmark::State& state, engine::QualityLevel level,
                   const std::string& ghost = {}, bool all_effects = false) {
  auto* w = window();
  if (!w) {
    state.SkipWithError("no display");
    return;
  }
  bench::reset_peak_rss();  // this level's own peak: the window's, the game's and its frames'
  Game g(*w, level, ghost);
  engine::Engine& e = g.engine();
  // Up to the measured moment: every frame stepped, every thirtieth drawn (uploads and batches are
  // built as in play, without spending the warm-up's wall time on pictures).
  // Then on until the truck is really driving (at most 30 s more), so the frames measured are a
  // moving truck's: the still town's shadow map is re-centred as it goes.
  auto truck_kmh = [&] {
    auto truck = e.find_object_of_type<engine::TruckController>();
    return truck ? std::abs(truck->speed_kmh()) : 0.0f;
  };
  double map_first_ms = -1.0;  // wall time of the first frame with the map, ms
  for (int frame = 0; e.unscaled_time() < kMidMission ||
                      (truck_kmh() < kDrivingKmh && e.unscaled_time() < kMidMission + 30.0);
       ++frame) {
    g.autopilot->update();
    g.step();
    // The first frame that shows the map draws the town into the map's layer: the hitch a
    // player sees at the start of the mission. Timed to the end of the GPU's work, after the
    // same frame drawn without the map (so the world's own first-draw costs are paid).
    const bool first_map = map_first_ms < 0.0 && !game::MinimapFraming::views(e).empty();
    if (first_map) {
      const engine::Vec2 fb = w->framebuffer_size();
      g.renderer->render_frame(static_cast<int>(fb.x), static_cast<int>(fb.y), g.ui(), {});
      glFinish();
      const auto r0 = Clock::now();
      g.render(*w);
      glFinish();
      map_first_ms = std::chrono::duration<double, std::milli>(Clock::now() - r0).count();
    } else if (frame % 30 == 0) {
      g.render(*w);
    }
  }
  // SKIPWAGON_FRAME_WITHOUT=shadows|minimap|hud|fog|windows switches one part of the picture off
  // for the measured frames: what each part costs is the difference to the whole frame.
  const std::string without =
      std::getenv("SKIPWAGON_FRAME_WITHOUT") ? std::getenv("SKIPWAGON_FRAME_WITHOUT") : "";
  if (without == "shadows") {
    engine::RenderQuality q = g.renderer->quality();
    q.shadow_map_size = 0;
    g.renderer->set_quality(q);
  }
  if (without == "fog" || without == "windows") {
    for (engine::RenderSettings* settings : e.find_objects_of_type<engine::RenderSettings>()) {
      if (without == "fog") settings->environment().fog = false;
      if (without == "windows") settings->environment().window_grid.reset();
    }
  }
  const bool draw_minimap = without != "minimap", draw_hud = without != "hud";
  if (!without.empty()) state.SetLabel("without " + without);
  bench::FrameTimes t;
  std::vector<double> autopilot_ms, step_cpu, render_cpu, shadow_cpu, world_cpu, minimap_cpu,
      ui_cpu;
  engine::GlRenderer::FrameStats sum;
  int frames = 0;
  double speed_sum = 0.0;  // km/h, to show the truck was driving while measured
  AllEffects effects;
  for (auto _ : state) {
    const auto a0 = Clock::now();
    g.autopilot->update();
    autopilot_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a0).count());
    if (all_effects) effects.fill(e);
    t.begin();
    w->poll_events();
    const double s0 = bench::thread_cpu_ms();
    g.step();
    if (all_effects) AllEffects::lamps(e);
    const double s1 = bench::thread_cpu_ms();
    g.render(*w, draw_hud, draw_minimap);
    const double s2 = bench::thread_cpu_ms();
    w->swap_buffers();
    t.end();
    step_cpu.push_back(s1 - s0);
    render_cpu.push_back(s2 - s1);
    const auto& s = g.renderer->frame_stats();
    shadow_cpu.push_back(s.shadow.cpu_ms);
    world_cpu.push_back(s.world.cpu_ms);
    minimap_cpu.push_back(s.minimap.cpu_ms);
    ui_cpu.push_back(s.ui.cpu_ms);
    for (auto [total, pass] : {std::pair{&sum.shadow, &s.shadow},
                               {&sum.world, &s.world},
                               {&sum.minimap, &s.minimap},
                               {&sum.ui, &s.ui}}) {
      total->draw_calls += pass->draw_calls;
      total->triangles += pass->triangles;
    }
    ++frames;
    speed_sum += truck_kmh();
  }
  bench::report(state, t);
  if (level == engine::QualityLevel::High && ghost.empty() && !t.wall.empty())
    game_high() = {bench::median(t.wall), bench::median(t.all_cpu)};
  const double n = frames > 0 ? frames : 1;
  state.counters["draw_calls"] =
      (sum.shadow.draw_calls + sum.world.draw_calls + sum.minimap.draw_calls + sum.ui.draw_calls) /
      n;
  state.counters["calls_shadow"] = sum.shadow.draw_calls / n;
  state.counters["calls_world"] = sum.world.draw_calls / n;
  state.counters["calls_minimap"] = sum.minimap.draw_calls / n;
  state.counters["calls_ui"] = sum.ui.draw_calls / n;
  state.counters["ktris"] =
      static_cast<double>(sum.shadow.triangles + sum.world.triangles + sum.minimap.triangles) / n /
      1e3;
  state.counters["ktris_shadow"] = static_cast<double>(sum.shadow.triangles) / n / 1e3;
  state.counters["ktris_world"] = static_cast<double>(sum.world.triangles) / n / 1e3;
  state.counters["ktris_minimap"] = static_cast<double>(sum.minimap.triangles) / n / 1e3;
  state.counters["autopilot_ms"] = bench::median(autopilot_ms);
  // The main thread's CPU split: the game's step (logic, physics) and the renderer's calls up
  // to the swap (llvmpipe shades vertices and bins triangles inside them).
  state.counters["step_cpu_ms"] = bench::median(step_cpu);
  state.counters["render_cpu_ms"] = bench::median(render_cpu);
  // Of which the shadow map's pass, the 3D view's (without its shadow map), the minimap's and
  // the HUD's.
  state.counters["shadow_cpu_ms"] = bench::median(shadow_cpu);
  state.counters["world_cpu_ms"] = bench::median(world_cpu);
  state.counters["minimap_cpu_ms"] = bench::median(minimap_cpu);
  state.counters["ui_cpu_ms"] = bench::median(ui_cpu);
  state.counters["map_first_ms"] = map_first_ms;
  state.counters["game_s"] = e.unscaled_time();
  state.counters["truck_kmh"] = speed_sum / n;
  if (!ghost.empty()) {
    auto gt = e.find_object_of_type<game::GhostTruck>();
    state.counters["ghost_driving"] = gt && gt->model->active_in_hierarchy() ? 1 : 0;
  }
}
void BM_DrivingFrame(benchmark::State& state) {
  driving_frame(state, engine::QualityLevel::High);
}
BENCHMARK(BM_DrivingFrame)->Unit(benchmark::kMillisecond)->Iterations(180);
// The same with every effect live at once (AllEffects).
void BM_DrivingFrameAllEffects(benchmark::State& state) {
  driving_frame(state, engine::QualityLevel::High, {}, true);
}
BENCHMARK(BM_DrivingFrameAllEffects)->Unit(benchmark::kMillisecond)->Iterations(180);
// The same frame with the ghost of the best run driving just ahead of the truck: the ghost costs
// a draw call of its own and the time to place it.
void BM_DrivingFrameGhost(benchmark::State& state) {
  const std::string ghost = ghost_of_mission_1();
  if (ghost.empty()) {
    state.SkipWithError("the autopilot's run left no ghost");
    return;
  }
  driving_frame(state, engine::QualityLevel::High, ghost);
}
BENCHMARK(BM_DrivingFrameGhost)->Unit(benchmark::kMillisecond)->Iterations(180);
// The cheaper levels a slow device is given: a smaller shadow map, a shorter draw distance and
// the 3D view drawn at fewer pixels.
void BM_DrivingFrameMedium(benchmark::State& state) {
  driving_frame(state, engine::QualityLevel::Medium);
}
BENCHMARK(BM_DrivingFrameMedium)->Unit(benchmark::kMillisecond)->Iterations(180);
void BM_DrivingFrameLow(benchmark::State& state) {
  driving_frame(state, engine::QualityLevel::Low);
}
BENCHMARK(BM_DrivingFrameLow)->Unit(benchmark::kMillisecond)->Iterations(180);

// The plain forward renderer (PlainRenderer.h) in the same window: what the game's frame is
// held against. It runs after the game's driving frames, so that their peak memory is the
// game's own; its rows give the game's high-level medians over its own (game_wall_x, at most 1
// is the goal).

void plain_frame(benchmark::State& state, bool redraw_shadow) {
  auto* w = window();
  if (!w) {
    state.SkipWithError("no display");
    return;
  }
  bench::reset_peak_rss();
  bench::PlainRenderer plain(redraw_shadow);
  const engine::Vec2 fb = w->framebuffer_size();
  double t_s = 0.0;
  for (int i = 0; i < 30; ++i, t_s += kDt)
    plain.frame(t_s, static_cast<int>(fb.x), static_cast<int>(fb.y));
  glFinish();
  bench::FrameTimes t;
  bench::PlainRenderer::Stats stats;
  for (auto _ : state) {
    t.begin();
    w->poll_events();
    stats = plain.frame(t_s, static_cast<int>(fb.x), static_cast<int>(fb.y));
    t_s += kDt;
    w->swap_buffers();
    t.end();
  }
  // To look at what the game is held against: SKIPWAGON_PLAIN_SHOT=DIR writes the last frame.
  if (const char* dir = std::getenv("SKIPWAGON_PLAIN_SHOT")) {
    plain.frame(t_s, static_cast<int>(fb.x), static_cast<int>(fb.y));
    engine::Screenshot::capture(static_cast<int>(fb.x), static_cast<int>(fb.y))
        .write_png(std::string(dir) + (redraw_shadow ? "/plain-redrawn.png" : "/plain-still.png"));
  }
  bench::report(state, t);
  state.counters["draw_calls"] = stats.draw_calls;
  state.counters["ktris"] = static_cast<double>(stats.triangles) / 1e3;
  if (game_high().wall_ms > 0.0 && !t.wall.empty()) {
    state.counters["game_wall_x"] = game_high().wall_ms / bench::median(t.wall);
    state.counters["game_all_cpu_x"] = game_high().all_cpu_ms / bench::median(t.all_cpu);
  }
}
void BM_PlainFrameShadowRedrawn(benchmark::State& state) {
  plain_frame(state, true);
}
BENCHMARK(BM_PlainFrameShadowRedrawn)->Unit(benchmark::kMillisecond)->Iterations(180);
void BM_PlainFrameShadowStill(benchmark::State& state) {
  plain_frame(state, false);
}
BENCHMARK(BM_PlainFrameShadowStill)->Unit(benchmark::kMillisecond)->Iterations(180);

// From nothing to the first frame on screen: a bare window (open, clear, swap) against the game
// (open, load content, compile shaders, build the first scene, step, draw, swap).
void BM_FirstFrameBareWindow(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto w = bench::open_window();
    if (!w) {
      state.SkipWithError("no display");
      return;
    }
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    w->swap_buffers();
    glFinish();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  state.counters["first_frame_ms"] = bench::median(ms);
  state.counters["load_1m"] = bench::load_1min();
}
BENCHMARK(BM_FirstFrameBareWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstFrameGame(benchmark::State& state) {
  std::vector<double> ms;
  std::map<std::string, std::vector<double>> phases;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto w = bench::open_window();
    if (!w) {
      state.SkipWithError("no display");
      return;
    }
    phases["ff_window_ms"].push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    {
      Game g(*w, std::nullopt);
      const auto t1 = Clock::now();
      g.step();
      g.render(*w);
      w->swap_buffers();
      glFinish();
      const auto t2 = Clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
      phases["ff_draw_ms"].push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
      for (const auto& [name, v] : g.phases) phases[name].push_back(v);
    }
  }
  state.counters["first_frame_ms"] = bench::median(ms);
  for (const auto& [name, v] : phases) state.counters[name] = bench::median(v);
  state.counters["load_1m"] = bench::load_1min();
}
BENCHMARK(BM_FirstFrameGame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

SKIPWAGON_BENCHMARK_MAIN()
