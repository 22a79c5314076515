/*
 * Creates a scene's objects and finds them again by walking its owning list in creation order,
 * passing over objects that are no longer alive.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int build_index)
    : engine_(&engine), name_(std::move(name)), build_index_(build_index) {}

Scene::~Scene() = default;

GameObject& Scene::create(std::string name, GameObject* parent) {
  // The list holds pointers, so the returned reference stays good when later creations make it
  // grow.
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& obj = *objects_.back();
  if (parent) obj.set_parent(parent, false);
  return obj;
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->alive() && !o->parent()) out.push_back(o.get());
  return out;
}

GameObject* Scene::find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->alive() && o->name() == name) return o.get();
  return nullptr;
}

}  // namespace engine
