#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Engine;

// A scene object: name, tag, active flag, parent and children, a transform and components.
// Objects are created by their Scene, which owns them; components are owned by their object.
class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }

  bool active_self() const { return active_; }
  // Active itself and through every parent.
  bool active_in_hierarchy() const;
  // Activation and deactivation run the hooks of every affected behaviour at once.
  void set_active(bool active);

  GameObject* parent() const { return parent_; }
  // Keeps the world pose when `keep_world` (the default), else the local pose.
  void set_parent(GameObject* parent, bool keep_world = true);
  const std::vector<GameObject*>& children() const { return children_; }
  std::size_t child_count() const { return children_.size(); }
  GameObject* child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  // A direct child by name; with a path "a/b", a descendant.
  GameObject* find_child(std::string_view path) const;
  GameObject& root();

  template <class T, class... A>
  T& add_component(A&&... args);

  template <class T>
  T* get_component() const {
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->alive())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy()) return nullptr;
    if (auto* t = get_component<T>()) return t;
    for (auto* c : children_)
      if (c->alive())
        if (auto* t = c->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy()) return;
    for (auto* t : get_components<T>()) out.push_back(t);
    for (auto* c : children_)
      if (c->alive()) c->get_components_in_children<T>(out, include_inactive);
  }
  template <class T>
  T* get_component_in_parent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->get_component<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Engine;
  Component& attach(std::unique_ptr<Component> c);
  static GameObject*& constructing_owner();
  friend class Component;

  Scene* scene_;
  Transform transform_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool destroying_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... A>
T& GameObject::add_component(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  constructing_owner() = this;
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  constructing_owner() = nullptr;
  T& ref = *c;
  attach(std::move(c));
  return ref;
}

}  // namespace engine
