#pragma once

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Engine;

// Something attached to a scene object. Every component takes part in the lifecycle (the engine
// calls the hooks below); `Behaviour` adds routines, delayed calls and bound operations.
class Component : public Object {
 public:
  // The owner is taken from GameObject::add_component, so constructors may use game_object().
  Component();
  ~Component() override;

  GameObject& game_object() const { return *owner_; }
  Transform& transform() const;
  const std::string& tag() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy, as the hooks have seen it.
  bool is_active_and_enabled() const { return enable_called_; }

  // Lifecycle hooks, in the order docs/engine.md gives. The per-frame ones here do nothing but
  // note that they were not overridden, and the engine then stops calling them: a town holds
  // thousands of components without per-frame work. An override never calls these.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void fixed_update() { idle_ |= kNoFixedUpdate; }
  virtual void update() { idle_ |= kNoUpdate; }
  virtual void late_update() { idle_ |= kNoLateUpdate; }
  // Another collider began touching a trigger volume on this object (or this object's collider
  // entered another's trigger); `other` is that collider component.
  virtual void on_trigger_enter(Component& /*other*/) {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;

  static constexpr unsigned char kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;

  GameObject* owner_;
  unsigned char idle_ = 0;  // the per-frame hooks found not overridden
  bool enabled_ = true;
  bool awoken_ = false;
  bool enable_called_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
