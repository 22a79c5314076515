/*
 * Advances a scroll counter each frame and writes it to the shared material.
 */
#include "game/mission/ParkingSpotOffset.h"

#include "engine/core/MissingReference.h"
#include "engine/core/Time.h"

namespace game {

void ParkingSpotOffset::update() {
  OffSetMaterial();
}

void ParkingSpotOffset::OffSetMaterial() {
  if (!parkingMaterial) throw engine::MissingReference(class_name(), "parkingMaterial", false);
  // At time scale 0.5 a frame adds 0.005; count is never wrapped.
  count += static_cast<float>(engine::Time::scale()) * kScrollPerFrame;
  parkingMaterial->set_texture_offset(engine::Material::kMainTex, {1.0f, count + 2.0f});
}

}  // namespace game
