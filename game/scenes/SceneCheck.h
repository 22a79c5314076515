#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace game {

// What a scene set-up left undone: an editor-set reference that is not set, or a control bound
// to an operation its target does not have (or with an argument it does not take). Run right
// after a scene is built; an empty list means every reference and binding is sound.
class SceneCheck {
 public:
  static std::vector<std::string> problems(const engine::Scene& scene);
  // Object path "Canvas/MainMenu/PlayButton", for the messages.
  static std::string path_of(const engine::GameObject& object);
};

}  // namespace game
