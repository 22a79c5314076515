#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace game {

// Scrolls the parking-spot marker material's texture so every marker drawn with it looks
// animated. The scroll is per frame, not per second: 0.01 of the texture each frame at normal
// speed, slower with the time scale, still while the game is frozen.
// Name fixed: scripts, the state JSON and the wiring read it (docs/game-core.md, fixed names).
class ParkingSpotOffset : public engine::Behaviour {
 public:
  static constexpr float kScrollPerFrame = 0.01f;  // texture repeats per frame at time scale 1

  void update() override;
  void OffSetMaterial();

  // Shared by every marker, so one behaviour scrolls them all.
  std::shared_ptr<engine::Material> parkingMaterial;

 private:
  float count = 0.0f;
};

}  // namespace game
