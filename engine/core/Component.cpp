/*
 * Ties each component to the object under construction and reports changes of its enabled flag to
 * the engine.
 */
#include "engine/core/Component.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::Component() : owner_(GameObject::constructing_owner()) {
  if (!owner_) throw std::logic_error("components are created with GameObject::add_component");
  // Each construction uses up the slot, so the next one needs its owner set anew.
  GameObject::constructing_owner() = nullptr;
}

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

const std::string& Component::tag() const {
  return owner_->tag();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (alive()) Engine::current().component_enabled_changed(*this);
}

}  // namespace engine
