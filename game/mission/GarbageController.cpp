/*
 * Collects garbage items that enter the container's trigger and keeps them in one list for the
 * whole mission. The loading animation hides them through DestroyGarbage, and
 * loadGarbageAnimationEnd shows them again. The list is never emptied here, so both steps act on
 * earlier catches too.
 */
#include "game/mission/GarbageController.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/core/RunState.h"
#include "game/mission/Require.h"

namespace game {

namespace {
// Looks for a body on the collider's own object first, then for the one the collider is attached
// to; null if neither exists.
engine::RigidBody* body_of(engine::Component& collider) {
  if (auto* rb = collider.game_object().get_component<engine::RigidBody>()) return rb;
  auto* c = dynamic_cast<engine::Collider*>(&collider);
  return c ? c->attached_rigidbody() : nullptr;
}
}  // namespace

GarbageController::GarbageController() {
  bind_operation("DestroyGarbage", &GarbageController::DestroyGarbage);
}

void GarbageController::on_enable() {
  runstate::AnimationHandler::loadGarbageAnimationEnd.add(
      this, &GarbageController::EnabledAllGarbageItems);
}

void GarbageController::on_disable() {
  runstate::AnimationHandler::loadGarbageAnimationEnd.remove(
      this, &GarbageController::EnabledAllGarbageItems);
}

void GarbageController::start() {
  // Nothing can be caught before this delay, as the trigger does not exist yet.
  invoke("AdCollider", kColliderDelay, [this] { AdCollider(); });
}

void GarbageController::AdCollider() {
  engine::BoxCollider& box = game_object().add_component<engine::BoxCollider>();
  box.set_trigger(true);
  boxCollider = box;
}

void GarbageController::update() {
  timer += static_cast<float>(engine::Time::delta());
}

void GarbageController::on_trigger_enter(engine::Component& other) {
  // Two items entering in the same frame give one catch: the first sets the timer to 0, which is
  // not above 0.1 for the second.
  if (!other.game_object().compare_tag("Garbage") || timer <= TimeSinceLastHit) return;
  timer = 0.0f;
  require(body_of(other), *this, "Garbage.RigidBody").set_kinematic(true);
  garbageCollection.emplace_back(&other.game_object());
}

void GarbageController::DestroyGarbage() {
  for (const auto& item : garbageCollection) {
    // Hiding comes first: GarbageItemPos then restores the item's pose before physics may move it
    // again. An item listed twice just gets the same treatment twice.
    item->set_active(false);
    require(item->get_component<engine::RigidBody>(), *this, "Garbage.RigidBody")
        .set_kinematic(false);
  }
}

void GarbageController::EnabledAllGarbageItems() {
  for (const auto& item : garbageCollection) item->set_active(true);
}

}  // namespace game
