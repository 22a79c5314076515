#pragma once

#include <memory>

#include "engine/core/Scene.h"
#include "game/sounds/GameSounds.h"
#include "game/town/GameContent.h"

namespace game {

class SoundController;

// What every scene builder draws on: the content read at start and the sounds made at start.
struct SceneAssets {
  std::shared_ptr<const GameContent> content;
  std::shared_ptr<const GameSounds> sounds;

  // The scene's sound controller on an object whose own audio source plays `music` on load,
  // looping, and the run's sound switches (a copy in a later scene gives way to the kept one).
  SoundController& sound_controller(engine::Scene& scene, std::string_view music) const;
  // A sun, ambient light and a camera looking from `eye` at `target`.
  engine::GameObject& camera(engine::Scene& scene, const char* name, engine::Vec3 eye,
                             engine::Vec3 target, float fov = 55.0f) const;
  void sun(engine::Scene& scene) const;
};

}  // namespace game
