// skipwagon.js: the game in a browser page. The state lives on the heap and outlives main(),
// which sets everything up and returns; the browser's frame callback then steps and draws one
// frame at a time (a blocking loop would freeze the page, and unwinding main would destroy
// the game with it).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/InputState.h"
#include "engine/platform/DataRoot.h"
#include "engine/platform/openal/OpenALAudioDevice.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebPrefsBackend.h"
#include "engine/render/DynamicResolution.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/vehicle/TruckController.h"
#include "game/sim/ButtonLocator.h"
#include "game/sim/GameRuntime.h"
#include "game/sim/SceneLookups.h"
#include "game/sim/StateDump.h"
#include "game/view/GameView.h"

// The page's side (apps/web/page/page.js): a message instead of the game, and the note that tilt
// steering fell back to the buttons.
// clang-format off: the bodies are JavaScript, which clang-format would mangle
EM_JS(void, sw_web_fatal, (const char* message), {
  if (window.skipwagonPage) window.skipwagonPage.fatal(UTF8ToString(message));
});
EM_JS(double, sw_web_max_pixel_ratio, (),
      { return (window.skipwagonPage && window.skipwagonPage.maxPixelRatio) || 0; });
EM_JS(void, sw_web_ready, (), {
  if (window.skipwagonPage) window.skipwagonPage.ready();
});
EM_JS(int, sw_web_tilt_refused, (),
      { return (window.skipwagonPage && window.skipwagonPage.tiltRefused) ? 1 : 0; });
EM_JS(void, sw_web_tilt_fallback, (), {
  if (window.skipwagonPage) window.skipwagonPage.tiltFallback();
});
// Whether the 3D view's resolution follows the frame budget (false: ?scale=off, or the page's
// setDynamicScale(false)); the level and scale in use, for the page's hook.
EM_JS(int, sw_web_dynamic_scale, (),
      { return (window.skipwagonPage && window.skipwagonPage.dynamicScale == false) ? 0 : 1; });
EM_JS(void, sw_web_render_report, (const char* level, double scale), {
  if (!window.skipwagonPage) return;
  window.skipwagonPage.quality = UTF8ToString(level);
  window.skipwagonPage.resolutionScale = scale;
});
// clang-format on

namespace {

// The packaged virtual folder (apps/web/CMakeLists.txt) holding content/ and fonts/.
constexpr const char* kDataFolder = "/skipwagon";
// How long the motion sensor may stay silent before tilt steering counts as absent (seconds of
// real time); a phone reports within a few frames once allowed.
constexpr double kTiltGrace = 2.0;

// The page's frame budget: 20 ms, a little over the display's 60 Hz (16.7 ms), so that the
// view gives up pixels until the frames keep up with the display, or nearly.
engine::DynamicResolution::Options web_resolution() {
  engine::DynamicResolution::Options o;
  o.budget = 0.020;
  return o;
}

struct App {
  std::unique_ptr<engine::WebPage> page;
  std::unique_ptr<game::GameRuntime> game;
  // After the game, so the renderer, which holds its meshes on the GPU, goes first.
  std::unique_ptr<engine::GlRenderer> renderer;
  std::unique_ptr<game::GameView> view;
  // On top of the quality level, while driving: the 3D view's share of the drawing buffer that
  // keeps the frame within its budget. Held at 1 while the level is still being measured.
  engine::DynamicResolution resolution{web_resolution()};
  float reported_scale = -1.0f;
  engine::QualityLevel reported_level = engine::QualityLevel::High;
  double last_ms = 0.0;
  double real_seconds = 0.0;
  bool tilt_fallback_told = false;
  bool hold_time = false;  // a test's hook keeps the game's clock still (skipwagon_hold_time)
  std::string hook_text;   // the last text handed to a page hook
};

App* g_app = nullptr;

// Tilt steering needs the motion sensor: where there is none (a laptop), or the player refused
// it (iOS asks), the buttons scheme takes over and the page says so once.
void fall_back_from_tilt(App& app) {
  auto& settings = engine::ControlSettings::instance();
  if (settings.scheme() != engine::SteeringScheme::Tilt || app.page->has_tilt()) return;
  if (!sw_web_tilt_refused() && app.real_seconds < kTiltGrace) return;
  settings.set_scheme(engine::SteeringScheme::TouchButtons);
  if (!app.tilt_fallback_told) sw_web_tilt_fallback();
  app.tilt_fallback_told = true;
}

// After each frame: the scale the next one draws the 3D view at, and what the page reports.
void follow_frame_budget(App& app, double dt) {
  const game::QualityChoice& quality = *app.game->quality();
  // The frame just drawn found the minimap's views already: no second search of the scene.
  const bool driving = app.game->drew_minimap();
  if (sw_web_dynamic_scale() && !quality.probing())
    app.resolution.frame(dt, driving);
  else
    app.resolution.reset();
  const float scale = app.resolution.scale();
  app.renderer->set_view_scale(scale);
  if (scale == app.reported_scale && quality.level() == app.reported_level) return;
  app.reported_scale = scale;
  app.reported_level = quality.level();
  sw_web_render_report(engine::RenderQuality::name(quality.level()), scale);
}

void frame() {
  App& app = *g_app;
  const double now = emscripten_get_now();
  // The engine clamps a long frame (a tab back from the background) to its max_delta().
  const double dt = app.last_ms > 0 ? (now - app.last_ms) / 1000.0 : 1.0 / 60;
  app.last_ms = now;
  app.real_seconds += dt;
  if (app.game->runtime().platform().quit_requested()) {
    emscripten_cancel_main_loop();
    return;
  }
  app.page->poll(engine::InputState::current());
  fall_back_from_tilt(app);
  if (app.hold_time) app.game->engine().set_time_scale(0.0);
  const engine::Vec2 fb = app.page->framebuffer_size();
  app.game->frame(dt, static_cast<int>(fb.x), static_cast<int>(fb.y));
  follow_frame_budget(app, dt);
}

}  // namespace

// The page's test and debugging hooks, each answering JSON that stays valid until the next
// call. The game's state, in the shape skipwagon-sim's --state prints:
extern "C" EMSCRIPTEN_KEEPALIVE const char* skipwagon_state_json() {
  if (!g_app) return "null";
  g_app->hook_text = game::StateDump::capture().dump();
  return g_app->hook_text.c_str();
}

// Where a player would tap for a button named as scripts name it ("MainMenu.Play",
// "button:Rate"), or for the centre of the active UI object "object:NAME" (the pedals, which
// are no buttons): {"x", "y"} in CSS pixels of the canvas, or {"error"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skipwagon_find_button(const char* binding) {
  if (!g_app) return "null";
  nlohmann::json out;
  std::string error;
  const std::string_view text = binding;
  const engine::Vec2 css = g_app->page->css_per_pixel();
  if (text.starts_with("object:")) {
    engine::GameObject* o = g_app->game->engine().find(std::string(text.substr(7)));
    const engine::Canvas* canvas = o ? o->get_component_in_parent<engine::Canvas>() : nullptr;
    if (canvas && o->active_in_hierarchy()) {
      const engine::Rect r = canvas->canvas_to_screen(engine::RectTransform::rect_of(*o));
      out = {{"x", (r.x + r.w / 2) * css.x}, {"y", (r.y + r.h / 2) * css.y}};
    } else {
      out = {{"error", "no active UI object " + std::string(text.substr(7))}};
    }
  } else if (const auto b = game::ButtonLocator::parse(binding, error)) {
    const auto found = game::ButtonLocator::find(*b, g_app->game->ui(), g_app->game->lookups());
    if (found.ok())
      out = {{"x", found.centre.x * css.x}, {"y", found.centre.y * css.y}};
    else
      out = {{"error", found.error}};
  } else {
    out = {{"error", error}};
  }
  g_app->hook_text = out.dump();
  return g_app->hook_text.c_str();
}

// The driven truck: {"x", "y", "z"} in metres, "kmh", "steer" (the driver's input, -1 left ..
// 1 right) and "wheels" (the front wheels' angle, degrees), or null while there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skipwagon_truck() {
  if (!g_app) return "null";
  const game::SceneLookups& lookups = g_app->game->lookups();
  engine::TruckController* truck = lookups.truck ? lookups.truck() : nullptr;
  nlohmann::json out;
  if (truck) {
    const engine::Vec3 p = truck->transform().position();
    out = {{"x", p.x},
           {"y", p.y},
           {"z", p.z},
           {"kmh", truck->speed_kmh()},
           {"steer", truck->input().steer},
           {"wheels", truck->steering_degrees()}};
  }
  g_app->hook_text = out.dump();
  return g_app->hook_text.c_str();
}

// The steering scheme in use ("Tilt", "TouchButtons", "SteeringWheel", "Joystick") and the
// tilt the page reads (degrees, null before the sensor's first reading).
extern "C" EMSCRIPTEN_KEEPALIVE const char* skipwagon_controls() {
  if (!g_app) return "null";
  static constexpr const char* kSchemes[] = {"Tilt", "TouchButtons", "SteeringWheel", "Joystick"};
  const auto scheme = static_cast<std::size_t>(engine::ControlSettings::instance().scheme());
  const auto tilt = engine::InputState::current().tilt_degrees();
  g_app->hook_text = nlohmann::json{{"scheme", scheme < 4 ? kSchemes[scheme] : "?"},
                                    {"tilt", tilt ? nlohmann::json(*tilt) : nlohmann::json()}}
                         .dump();
  return g_app->hook_text.c_str();
}

// The render quality: {"level": "low" | "medium" | "high", "probing": true while the first
// driving frames are still being measured, "scale": the share of the canvas's width the 3D view
// is drawn at (the level's times the frame budget's), "dynamic": the frame budget's share}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* skipwagon_quality() {
  if (!g_app) return "null";
  const game::QualityChoice& quality = *g_app->game->quality();
  g_app->hook_text = nlohmann::json{{"level", engine::RenderQuality::name(quality.level())},
                                    {"probing", quality.probing()},
                                    {"scale", g_app->renderer->quality().resolution_scale *
                                                  g_app->renderer->view_scale()},
                                    {"dynamic", g_app->renderer->view_scale()}}
                         .dump();
  return g_app->hook_text.c_str();
}

// For pictures that must match: the game's clock (scaled time) held still from the next frame on
// whatever the game asks (a resumed pause sets it going), while the UI's own animations run;
// let go, it runs at the normal rate.
extern "C" EMSCRIPTEN_KEEPALIVE void skipwagon_hold_time(int on) {
  if (!g_app) return;
  g_app->hold_time = on != 0;
  if (!on) g_app->game->engine().set_time_scale(1.0);
}

// Puts the driven truck on the current destination, as the tests' shortcut for driving there;
// false when there is no truck or no destination.
extern "C" EMSCRIPTEN_KEEPALIVE int skipwagon_truck_to_destination() {
  if (!g_app) return 0;
  const game::SceneLookups& lookups = g_app->game->lookups();
  engine::TruckController* truck = lookups.truck ? lookups.truck() : nullptr;
  const auto at = lookups.destination ? lookups.destination() : std::nullopt;
  if (!truck || !at) return 0;
  truck->game_object().transform().set_position(*at + engine::Vec3(0.0f, 0.8f, 0.0f));
  return 1;
}

int main() {
  engine::DataRoot::set(kDataFolder);
  std::string error;
  engine::WebPage::Options options;
  if (const double r = sw_web_max_pixel_ratio(); r > 0)
    options.buffer.max_pixel_ratio = std::min(options.buffer.max_pixel_ratio, r);
  options.page_object = game::AppNames::page_object();
  auto page = engine::WebPage::open(options, &error);
  if (!page) {
    sw_web_fatal(("Skipwagon needs WebGL 2: " + error + ".").c_str());
    return 1;
  }
  g_app = new App();
  App& app = *g_app;
  app.page = std::move(page);
  app.renderer = std::make_unique<engine::GlRenderer>();
  app.page->on_context(
      [&app](bool lost) { lost ? app.renderer->release_gpu() : app.renderer->restore_gpu(); });
  app.view = std::make_unique<game::GameView>(*app.renderer);
  game::GameRuntime::Desc desc;
  // The store loads here, before the first frame.
  desc.store = std::make_unique<engine::WebPrefsBackend>(game::AppNames::storage_key(),
                                                         game::AppNames::page_object());
  // Web Audio behind OpenAL; the browser lets it sound from the first tap, click or key.
  desc.audio = engine::OpenALAudioDevice::open_or_silent();
  desc.platform = std::make_unique<engine::WebPlatform>(game::AppNames::page_object());
  desc.renderer = app.view.get();
  // A phone whose first mission runs slowly plays on at a cheaper level (shown in the console).
  desc.may_probe = true;
  desc.quality_log = &std::cerr;
  try {
    app.game = std::make_unique<game::GameRuntime>(std::move(desc));
  } catch (const engine::ContentError& e) {
    sw_web_fatal((std::string("A content file is broken: ") + e.what()).c_str());
    delete g_app;  // the page hooks answer null, as before any game
    g_app = nullptr;
    return 1;
  }
  app.page->attach_ui(&app.game->ui());
  app.game->start();
  sw_web_ready();
  // The browser calls frame() before each repaint; main returns and the runtime stays.
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
