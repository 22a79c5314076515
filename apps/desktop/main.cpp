// skipwagon: the game in a desktop window.
#include <GLFW/glfw3.h>

#include "DesktopOptions.h"
#include "WindowKeys.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/platform/desktop/Screenshot.h"
#include "engine/platform/openal/OpenALAudioDevice.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SavedProgress.h"
#include "game/models/sprites/GameSprites.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MinimapFraming.h"
#include "game/scenes/QualityChoice.h"
#include "game/sim/Autopilot.h"
#include "game/sim/GameLookups.h"
#include "game/sim/PointerQueue.h"
#include "game/sim/ScriptRunner.h"

#ifndef SKIPWAGON_VERSION
// What --version prints when the build defines no version.
#define SKIPWAGON_VERSION "0"
#endif

namespace {

// The gamepad's state as the engine reads it (the keys go through WindowKeys).
void feed_gamepad(const engine::DesktopWindow& w) {
  auto& in = engine::InputState::current();
  const auto pad = w.gamepad();
  auto& g = in.gamepad();
  g.connected = pad.connected;
  // Without a pad only the connected flag is updated; the axes and buttons are not read.
  if (pad.connected) {
    g.left_x = pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
    // GLFW reports a stick pushed up as negative, so the sign is turned to make up positive.
    g.left_y = -pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
    // GLFW gives triggers from -1 (released) to 1 (fully pressed); this maps them to 0 to 1, so a
    // trigger at rest reads (-1 + 1) / 2 = 0.
    g.left_trigger = (pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] + 1) / 2;
    g.right_trigger = (pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] + 1) / 2;
    g.south = pad.buttons[GLFW_GAMEPAD_BUTTON_A];
    g.east = pad.buttons[GLFW_GAMEPAD_BUTTON_B];
    g.north = pad.buttons[GLFW_GAMEPAD_BUTTON_Y];
    g.start = pad.buttons[GLFW_GAMEPAD_BUTTON_START];
  }
}

}  // namespace

// Sets up in order of cost: command line, data folder, window, assets, then the engine and its
// systems, and runs the frame loop. Exit codes: 2 for a bad command line or a script that can't be
// loaded or asks for a restart, 3 for no window, 1 for missing or broken content, an unwritten
// screenshot or an autopilot that didn't succeed. Otherwise a script's own code is returned, or 0.
int main(int argc, char** argv) {
  const auto parsed = skipwagon::DesktopOptions::parse({argv + 1, argv + argc});
  if (!parsed.ok()) {
    std::fprintf(stderr, "skipwagon: %s\n%s", parsed.error.c_str(),
                 skipwagon::DesktopOptions::usage().c_str());
    return 2;
  }
  const skipwagon::DesktopOptions& opt = parsed.options;
  if (opt.help) {
    std::printf("%s", skipwagon::DesktopOptions::usage().c_str());
    return 0;
  }
  if (opt.version) {
    std::printf("skipwagon %s\n", SKIPWAGON_VERSION);
    return 0;
  }

  // Before the window: a copy without its data folder says so and opens nothing.
  const std::string content = game::GameContent::default_dir();
  if (content.empty()) {
    std::fprintf(stderr, "skipwagon: %s\n", game::GameContent::missing_data_message().c_str());
    return 1;
  }

  engine::DesktopWindow::Options wo;
  wo.title = "Skipwagon";
  wo.width = opt.width;
  wo.height = opt.height;
  wo.fullscreen = opt.fullscreen;
  // A screenshot run steps by a fixed time, so waiting for the display would only slow it down.
  wo.vsync = opt.vsync && opt.screenshot.empty();
  std::string error;
  auto window = engine::DesktopWindow::open(wo, &error);
  if (!window) {
    std::fprintf(stderr, "skipwagon: no window (%s)\n", error.c_str());
    return 3;
  }

  game::SceneAssets assets;
  try {
    assets = game::load_assets(content);
  } catch (const engine::ContentError& e) {
    std::fprintf(stderr, "skipwagon: a content file is broken: %s\n", e.what());
    return 1;
  }

  const std::filesystem::path dir = opt.data_dir.empty() ? engine::FilePrefsBackend::default_dir()
                                                         : std::filesystem::path(opt.data_dir);
  // Physics and animation are built on this runtime's engine. They are declared after it, so they
  // are destroyed before it.
  engine::Runtime rt(std::make_unique<engine::FilePrefsBackend>(dir),
                     engine::OpenALAudioDevice::open_or_silent(),
                     std::make_unique<engine::DesktopPlatform>());
  engine::Engine& e = rt.engine();
  engine::PhysicsWorld physics(e);
  engine::AnimationSystem animation(e);
  engine::UiSystem ui;
  window->attach_ui(&ui);
  // Created after the window and so destroyed before it, while the window still exists.
  engine::GlRenderer renderer;
  game::GameSprites::install(renderer);
  // A screenshot run keeps high, unmeasured, so its picture is the same on every machine.
  game::QualityChoice quality(
      rt.prefs(), engine::RenderQuality::parse(opt.quality), opt.screenshot.empty(),
      [&renderer](const engine::RenderQuality& q) { renderer.set_quality(q); }, &std::cerr);

  game::register_scenes(e, assets);

  // The headless game's autopilot and scripts drive the window too (for screenshots and demos).
  game::PointerQueue pointer(e, ui);
  game::SceneLookups lookups;
  game::GameLookups::install(lookups, assets);
  lookups.complete_defaults();
  std::unique_ptr<game::ScriptRunner> script;
  std::unique_ptr<game::Autopilot> autopilot;
  // parse() refuses --script together with --autoplay, so at most one of the two drivers exists in
  // the loop below.
  if (!opt.script.empty()) {
    script = std::make_unique<game::ScriptRunner>(std::cout, std::cerr);
    script->attach(e, pointer, lookups);
    if (!script->load_file(opt.script)) {
      std::fprintf(stderr, "%s\n", script->error().c_str());
      return 2;
    }
    // The script's setup is applied before the first scene is loaded further down.
    script->apply_setup();
  } else if (opt.autoplay) {
    autopilot = std::make_unique<game::Autopilot>(e, pointer, lookups, std::cout);
    std::vector<int> all;
    // Missions count from 1, so the last one is kMissionCount itself.
    for (int m = 1; m <= game::SavedProgress::kMissionCount; ++m) all.push_back(m);
    autopilot->start_autoplay(opt.missions.empty() ? all : opt.missions);
  }
  e.load_scene(0);

  // The window only feeds raw input; game::GameKeys gives Esc, H, the gamepad's Start and Y and
  // the focus their meaning.
  skipwagon::WindowKeys window_keys;
  using clock = std::chrono::steady_clock;
  // Taken just before the loop, so the loading time above doesn't count towards the first frame.
  auto last = clock::now();
  while (!window->should_close() && !rt.platform().quit_requested()) {
    window->poll_events();
    // A key pressed and let go between two frames still reads down for one frame.
    window_keys.feed([&](int key) { return window->key_down(key) || window->key_pressed(key); },
                     engine::InputState::current());
    feed_gamepad(*window);
    engine::InputState::current().set_focused(window->focused());
    // The drivers run after the window's input has been fed and before e.step(), so what they do
    // takes effect in this same frame.
    if (script) {
      const auto status = script->update();
      if (status == game::ScriptRunner::Status::Restart) {
        std::fprintf(stderr, "%s: restart runs only in skipwagon-sim\n", opt.script.c_str());
        return 2;
      }
      // A finished script closes the game, except in a screenshot run, which plays on until the
      // picture is due.
      if (status == game::ScriptRunner::Status::Done && opt.screenshot.empty()) break;
    }
    if (autopilot && autopilot->update() != game::Autopilot::Status::Running &&
        opt.screenshot.empty())
      break;
    const auto now = clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (!opt.screenshot.empty()) dt = 1.0 / 60.0;  // a screenshot run is reproducible
    e.step(dt);
    const engine::Vec2 fb = window->framebuffer_size();
    const auto maps = game::MinimapFraming::views(e);
    quality.frame(dt, !maps.empty());
    renderer.render_frame(static_cast<int>(fb.x), static_cast<int>(fb.y), &ui, maps);
    // At 1/60 s a step, the default of 5 s comes after about 300 frames.
    if (!opt.screenshot.empty() && e.unscaled_time() >= opt.after) {
      // Captured before swap_buffers(), because the back buffer's content is undefined after a
      // swap.
      const auto shot = engine::Screenshot::capture(static_cast<int>(fb.x), static_cast<int>(fb.y));
      if (!shot.write_png(opt.screenshot)) {
        std::fprintf(stderr, "skipwagon: could not write %s\n", opt.screenshot.c_str());
        return 1;
      }
      std::printf("wrote %s after %.1f s\n", opt.screenshot.c_str(), e.unscaled_time());
      return 0;  // the picture was the job, however far the autopilot or script had got
    }
    window->swap_buffers();
  }
  if (script) return script->exit_code();
  // Closing the window before the autopilot has succeeded also ends here with 1.
  if (autopilot && autopilot->status() != game::Autopilot::Status::Succeeded) return 1;
  return 0;
}
