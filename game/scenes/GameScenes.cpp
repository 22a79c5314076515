#include "game/scenes/GameScenes.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "game/controls/GameKeys.h"
#include "game/core/SavedProgress.h"
#include "game/frontend/StorePages.h"
#include "game/ghost/GhostStore.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SaveNoticeBuilder.h"
#include "game/scenes/SceneCheck.h"
#include "game/scenes/StartupScene.h"
#include "game/scenes/UiKit.h"

namespace game {

namespace {

// Every scene gets the game's key rules (the first one built keeps them across loads), the save
// notice (so a failing save is seen wherever the player is) and the scene check.
void finish(engine::Scene& s, const SceneBuilt& on_built) {
  GameKeys::install(s);
  SaveNoticeBuilder::build(s);
  for (const auto& p : SceneCheck::problems(s))
    engine::Log::error("scene '" + s.name() + "': " + p);
  if (on_built) on_built(s);
}

}  // namespace

SceneAssets load_assets(const std::string& content_dir) {
  SceneAssets a;
  a.content = std::make_shared<const GameContent>(GameContent::load(content_dir));
  a.sounds = std::make_shared<const GameSounds>();
  return a;
}

void register_scenes(engine::Engine& engine, SceneAssets assets, SceneBuilt on_built) {
  engine::Canvas::set_default_min_size(UiKit::kMinCanvas);
  // Before the first frame: a copy that waits for another copy's store merges by the game's
  // rules from its first save on.
  if (engine::Prefs* prefs = engine::Prefs::current()) {
    SavedProgress::install_merge_rules(*prefs);
    GhostStore::install_merge_rules(*prefs);
  }
  if (engine::Platform* platform = engine::Platform::current())
    platform->set_store_host(std::string(StorePages::kStoreHost));
  engine.add_scene(kStartupScene, [assets, on_built](engine::Scene& s) {
    StartupScene::build(s, assets);
    finish(s, on_built);
  });
  engine.add_scene(kMenuScene, [assets, on_built](engine::Scene& s) {
    MenuScene::build(s, assets);
    finish(s, on_built);
  });
  engine.add_scene(kGamePlayScene, [assets, on_built](engine::Scene& s) {
    GamePlayScene::build(s, assets);
    finish(s, on_built);
  });
}

}  // namespace game
