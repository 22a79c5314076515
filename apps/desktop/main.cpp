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

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/InputState.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/platform/desktop/Screenshot.h"
#include "engine/platform/openal/OpenALAudioDevice.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/render/RenderQuality.h"
#include "game/core/SavedProgress.h"
#include "game/sim/Autopilot.h"
#include "game/sim/GameRuntime.h"
#include "game/sim/PointerQueue.h"
#include "game/sim/ScriptRunner.h"
#include "game/town/GameContent.h"
#include "game/view/GameView.h"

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

// The window's raw input as the engine reads it (game::GameKeys gives Esc, H, the gamepad's
// Start and Y and the focus their meaning).
void feed_input(engine::DesktopWindow& w, skipwagon::WindowKeys& keys) {
  w.poll_events();
  // A key pressed and let go between two frames still reads down for one frame.
  keys.feed([&](int key) { return w.key_down(key) || w.key_pressed(key); },
            engine::InputState::current());
  feed_gamepad(w);
  engine::InputState::current().set_focused(w.focused());
}

engine::DesktopWindow::Options window_options(const skipwagon::DesktopOptions& opt) {
  engine::DesktopWindow::Options wo;
  wo.title = "Skipwagon";
  wo.width = opt.width;
  wo.height = opt.height;
  wo.fullscreen = opt.fullscreen;
  wo.vsync = opt.vsync && opt.screenshot.empty();
  return wo;
}

// What the window hands the game: the saved progress's folder, the sound card, the desktop's
// platform and the renderer.
game::GameRuntime::Desc game_desc(const skipwagon::DesktopOptions& opt, game::GameView& view) {
  game::GameRuntime::Desc desc;
  desc.store = std::make_unique<engine::FilePrefsBackend>(
      opt.data_dir.empty() ? game::AppNames::save_folder() : std::filesystem::path(opt.data_dir));
  desc.audio = engine::OpenALAudioDevice::open_or_silent();
  desc.platform = std::make_unique<engine::DesktopPlatform>();
  desc.renderer = &view;
  // A screenshot run keeps high, unmeasured, so its picture is the same on every machine.
  desc.quality = engine::RenderQuality::parse(opt.quality);
  desc.may_probe = opt.screenshot.empty();
  desc.quality_log = &std::cerr;
  return desc;
}

}  // namespace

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
  if (game::GameContent::default_dir().empty()) {
    std::fprintf(stderr, "skipwagon: %s\n", game::GameContent::missing_data_message().c_str());
    return 1;
  }

  std::string error;
  auto window = engine::DesktopWindow::open(window_options(opt), &error);
  if (!window) {
    std::fprintf(stderr, "skipwagon: no window (%s)\n", error.c_str());
    return 3;
  }

  // Declared after the game so the renderer, which holds its meshes on the GPU, goes first.
  std::optional<game::GameRuntime> game;
  engine::GlRenderer renderer;
  renderer.set_context_may_be_lost(false);  // a desktop window's context stays for its life
  game::GameView view(renderer);
  try {
    game.emplace(game_desc(opt, view));
  } catch (const engine::ContentError& e) {
    std::fprintf(stderr, "skipwagon: a content file is broken: %s\n", e.what());
    return 1;
  }
  engine::Engine& e = game->engine();
  window->attach_ui(&game->ui());

  // The headless game's autopilot and scripts drive the window too (for screenshots and demos).
  game::PointerQueue pointer(e, game->ui());
  std::unique_ptr<game::ScriptRunner> script;
  std::unique_ptr<game::Autopilot> autopilot;
  if (!opt.script.empty()) {
    script = std::make_unique<game::ScriptRunner>(std::cout, std::cerr);
    script->attach(e, pointer, game->lookups());
    if (!script->load_file(opt.script)) {
      std::fprintf(stderr, "%s\n", script->error().c_str());
      return 2;
    }
    script->apply_setup();
  } else if (opt.autoplay) {
    autopilot = std::make_unique<game::Autopilot>(e, pointer, game->lookups(), std::cout);
    std::vector<int> all;
    for (int m = 1; m <= game::SavedProgress::kMissionCount; ++m) all.push_back(m);
    autopilot->start_autoplay(opt.missions.empty() ? all : opt.missions);
  }
  game->start();

  skipwagon::WindowKeys window_keys;
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (!window->should_close() && !game->runtime().platform().quit_requested()) {
    feed_input(*window, window_keys);
    if (script) {
      const auto status = script->update();
      if (status == game::ScriptRunner::Status::Restart) {
        std::fprintf(stderr, "%s: restart runs only in skipwagon-sim\n", opt.script.c_str());
        return 2;
      }
      if (status == game::ScriptRunner::Status::Done && opt.screenshot.empty()) break;
    }
    if (autopilot && autopilot->update() != game::Autopilot::Status::Running &&
        opt.screenshot.empty())
      break;
    const auto now = clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (!opt.screenshot.empty()) dt = 1.0 / 60.0;  // a screenshot run is reproducible
    const engine::Vec2 fb = window->framebuffer_size();
    game->frame(dt, static_cast<int>(fb.x), static_cast<int>(fb.y));
    if (!opt.screenshot.empty() && e.unscaled_time() >= opt.after) {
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
  if (autopilot && autopilot->status() != game::Autopilot::Status::Succeeded) return 1;
  return 0;
}
