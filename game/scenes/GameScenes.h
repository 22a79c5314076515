#pragma once

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "game/scenes/SceneAssets.h"

namespace game {

// The build list: the start-up scene first, then "MainMenu", then "GamePlay".
inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kMenuScene = "MainMenu";
inline constexpr const char* kGamePlayScene = "GamePlay";

// Adds the game's three scenes to the engine's build list. Every build runs the scene check
// and logs what it finds, so a set-up slip shows at once in any run. `on_built`, if given, sees
// each scene once it is complete (the behaviour tests take their handles on its objects there).
using SceneBuilt = std::function<void(engine::Scene&)>;
void register_scenes(engine::Engine& engine, SceneAssets assets, SceneBuilt on_built = {});

// Loads the content from `content_dir` and makes the sounds; throws engine::ContentError.
SceneAssets load_assets(const std::string& content_dir);

}  // namespace game
