#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/minimap/MinimapView.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Runtime.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/QualityChoice.h"
#include "game/scenes/SceneAssets.h"
#include "game/sim/SceneLookups.h"

namespace game {

// The name the game is known by outside itself, and the names made from it. Stored progress is
// found by them: changing one loses every player's progress.
inline constexpr const char* kAppId = "skipwagon";
struct AppNames {
  // The desktop's save folder, under the user's data folder.
  static std::filesystem::path save_folder() {
    return engine::FilePrefsBackend::default_dir(kAppId);
  }
  // The browser's localStorage item.
  static std::string storage_key() { return std::string(kAppId) + ".prefs"; }
  // The page's script object, window[page_object()] (apps/web/page/page.js sets it).
  static std::string page_object() { return std::string(kAppId) + "Page"; }
};

// What a game's scene set-up is handed before the first scene loads.
struct SimSetup {
  engine::Engine& engine;
  SceneLookups& lookups;
  std::uint32_t seed;  // --seed: anything random in the scenes draws from it
};

// The game as every entry point runs it: the engine with the store, audio device and platform
// it is given; physics, animation and the UI; the content, the screens' sprites and the scenes;
// the lookups the tools (autopilot, scripts, page hooks) read the scenes by; and, when there is
// a renderer, the render quality and each frame's picture with its minimap. The window, the
// browser page, the headless game and the benchmarks differ only in what they pass (Desc), so
// a system added here runs in all of them.
class GameRuntime {
 public:
  // What draws the game (game::GameView over the GL renderer). None in the headless game.
  class Renderer {
   public:
    virtual ~Renderer() = default;
    // Once, before the first scene: what the game's screens need besides their scenes.
    virtual void install() = 0;
    virtual void set_quality(const engine::RenderQuality& quality) = 0;
    // One frame into a framebuffer of `width` x `height` pixels.
    virtual void draw(int width, int height, engine::UiSystem& ui,
                      const std::vector<engine::MinimapView>& minimaps) = 0;
  };

  // A game of the caller's own instead of this one (the sim's tests run small fixture games).
  using Scenes = std::function<void(SimSetup&)>;

  struct Desc {
    std::unique_ptr<engine::PrefsBackend> store;  // null: in memory
    std::unique_ptr<engine::AudioDevice> audio;   // null: silent
    std::unique_ptr<engine::Platform> platform;   // null: headless
    Renderer* renderer = nullptr;                 // null: nothing is drawn
    engine::Vec2 screen{1920.0f, 1080.0f};        // the UI's screen, pixels (a window resizes it)
    // The render quality (QualityChoice): a level chosen for this run, or none; whether the
    // first mission's frames may choose one (never where the picture must match a reference);
    // where the choice is logged (nullptr: nowhere).
    std::optional<engine::QualityLevel> quality;
    bool may_probe = false;
    std::ostream* quality_log = nullptr;
    // The content the game's scenes are built from; none: loaded here (load_content). A program
    // that starts several games in a row loads it once and passes it to each.
    std::optional<SceneAssets> assets;
    Scenes scenes;  // empty: this game's
    std::uint32_t seed = 0;
  };

  // Throws engine::ContentError when a content file is broken, std::runtime_error when the
  // data folder is missing (saying where the programs looked).
  explicit GameRuntime(Desc desc);
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  // The game's content from its data folder; none when there is no data folder
  // (GameContent::missing_data_message() says where the programs looked). Throws
  // engine::ContentError when a file is broken.
  static std::optional<SceneAssets> load_content();

  // Loads the first scene of the build list. Separate from the constructor so a script's set-up
  // can write the store before any scene reads it.
  void start();
  // One frame: `seconds` of the caller's clock stepped, then drawn into a framebuffer of
  // `width` x `height` pixels when there is a renderer.
  void frame(double seconds, int width = 0, int height = 0) {
    step(seconds);
    draw(width, height);
  }
  // Its two halves, for a benchmark that times them apart.
  void step(double seconds);
  void draw(int width, int height);

  engine::Engine& engine() { return runtime_.engine(); }
  engine::Runtime& runtime() { return runtime_; }
  engine::UiSystem& ui() { return ui_; }
  engine::PhysicsWorld& physics() { return physics_; }
  SceneLookups& lookups() { return lookups_; }
  // The render quality's choice; null without a renderer.
  const QualityChoice* quality() const { return quality_ ? &*quality_ : nullptr; }
  // Whether the last draw showed a minimap: the player is driving a mission.
  bool drew_minimap() const { return drew_minimap_; }
  // Wall time of each step of the set-up, ms, in order: "engine", "sprites" (the renderer's
  // share), "content" (when loaded here), "scenes" (where the wait for the first frame goes).
  const std::vector<std::pair<const char*, double>>& setup_phases() const { return phases_; }

 private:
  engine::Runtime runtime_;
  engine::PhysicsWorld physics_;
  engine::AnimationSystem animation_;
  engine::UiSystem ui_;
  Renderer* renderer_;
  std::optional<QualityChoice> quality_;
  double last_step_ = 0.0;  // seconds, the frame time the quality's probe is given
  bool drew_minimap_ = false;
  SceneLookups lookups_;
  std::vector<std::pair<const char*, double>> phases_;
};

}  // namespace game
