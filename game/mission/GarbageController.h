#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

namespace game {

// Sits on the truck's container. During a loading animation it catches the garbage items that
// fall in (they turn kinematic and stay where they landed), hides them at the animation's marked
// moment and shows them again at its end, so the same items serve every loading scene.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class GarbageController : public engine::Behaviour {
 public:
  static constexpr double kColliderDelay = 0.5;  // seconds after the first frame

  GarbageController();

  void on_enable() override;
  void on_disable() override;
  void start() override;
  void update() override;
  void on_trigger_enter(engine::Component& other) override;

  // Hides every caught item (each snaps back to its first-frame pose) and lets physics move it
  // again. The list is kept.
  void DestroyGarbage();

  // Items caught so far, in catching order; an item caught at two loadings is listed twice.
  const std::vector<engine::Ref<engine::GameObject>>& caught() const { return garbageCollection; }

 private:
  void AdCollider();
  void EnabledAllGarbageItems();

  engine::Ref<engine::BoxCollider> boxCollider{this, "boxCollider", true};
  std::vector<engine::Ref<engine::GameObject>> garbageCollection;
  // A catch needs more than this much game time since the previous one, s.
  float TimeSinceLastHit = 0.1f;
  // Game time since the last catch (since the first frame before the first), s.
  float timer = 0.0f;
};

}  // namespace game
