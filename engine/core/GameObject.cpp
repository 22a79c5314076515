/*
 * Maintains the parent and child links between scene objects and tells the engine when a change
 * affects which of them are active. A link is stored on both sides, so set_parent updates the old
 * parent, this object and the new parent together. set_active, set_parent and attach finish their
 * own change before calling Engine::current(), which therefore sees the new state.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : Object(std::move(name)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() {
  // Children are owned by the scene, not by their parent.
  for (auto* c : children_) c->parent_ = nullptr;
}

// add_component fills this slot just before constructing a component and nulls it afterwards,
// because the constructor receives only its own arguments.
GameObject*& GameObject::constructing_owner() {
  static GameObject* owner = nullptr;
  return owner;
}

bool GameObject::active_in_hierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return alive();
}

void GameObject::set_active(bool active) {
  if (active_ == active || !alive()) return;
  active_ = active;
  Engine::current().refresh(*this);
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
  if (parent == parent_) return;
  if (parent && &parent->scene() != scene_)
    throw std::logic_error("set_parent: '" + name() + "' and '" + parent->name() +
                           "' are in different scenes");
  // Starts at the new parent itself, so an object cannot become its own parent either. A cycle
  // would make the loops that climb parent_ endless.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this)
      throw std::logic_error("set_parent: '" + name() + "' would become its own ancestor");
  // Activity and world pose depend on the ancestors, so they are read before the link changes.
  const bool was_active = active_in_hierarchy();
  const Vec3 world_pos = transform_.position();
  const Quat world_rot = transform_.rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  transform_.touch();
  if (keep_world) {
    transform_.set_position(world_pos);
    transform_.set_rotation(world_rot);
  }
  if (was_active != active_in_hierarchy()) Engine::current().refresh(*this);
}

GameObject* GameObject::find_child(std::string_view path) const {
  // For "a/b" slash is 1, head is "a" and "b" is searched for below the match; without a slash,
  // head is the whole path.
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (auto* c : children_) {
    if (!c->alive() || c->name() != head) continue;
    if (slash == std::string_view::npos) return c;
    // A failed search below one match goes on to the next sibling of the same name.
    if (auto* found = c->find_child(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

Component& GameObject::attach(std::unique_ptr<Component> c) {
  // Taken before the move empties c; the component stays at its heap address when the vector
  // grows.
  Component& ref = *c;
  components_.push_back(std::move(c));
  Engine::current().on_component_attached(ref);
  return ref;
}

}  // namespace engine
