#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Engine;

// A loaded scene: it owns its objects. Objects kept across scene loads live in the engine's
// persistent scene.
class Scene {
 public:
  Scene(Engine& engine, std::string name, int build_index);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // Position in the build list; -1 for the persistent scene.
  int build_index() const { return build_index_; }
  Engine& engine() const { return *engine_; }

  // A new active object, optionally under `parent` (which must be in this scene). Its local pose
  // is the identity, so it sits at its parent's pose.
  GameObject& create(std::string name, GameObject* parent = nullptr);

  std::vector<GameObject*> roots() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // The first live object with this name, searching in creation order (inactive ones too).
  GameObject* find(std::string_view name) const;

 private:
  friend class Engine;
  Engine* engine_;
  std::string name_;
  int build_index_;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
