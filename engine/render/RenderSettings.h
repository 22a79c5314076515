#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/WindowGrid.h"

namespace engine {

// Sky, fog and ambient light of a scene. A scene that has none is drawn with the defaults, a
// clear noon sky; distances are metres from the camera.
struct Environment {
  Color sky_zenith{0.36f, 0.62f, 0.92f, 1.0f};
  Color sky_horizon{0.78f, 0.88f, 0.96f, 1.0f};
  Color ground_color{0.55f, 0.60f, 0.50f, 1.0f};  // below the horizon, far away
  // Hemisphere ambient: surfaces facing up get `ambient_sky`, facing down `ambient_ground`.
  Color ambient_sky{0.50f, 0.56f, 0.66f, 1.0f};
  Color ambient_ground{0.34f, 0.32f, 0.30f, 1.0f};
  bool fog = true;
  Color fog_color{0.78f, 0.88f, 0.96f, 1.0f};
  float fog_start = 70.0f;
  float fog_end = 260.0f;
  // Half the side of the square around the focus point that the shadow map covers.
  float shadow_radius = 45.0f;
  // How faces marked as window grids are painted; without it they show their plain colour.
  std::optional<WindowGrid> window_grid;
};

// Carries a scene's Environment; the first enabled one on an active object is used.
class RenderSettings : public Component {
 public:
  RenderSettings() = default;
  explicit RenderSettings(const Environment& e) : environment_(e) {}

  Environment& environment() { return environment_; }
  const Environment& environment() const { return environment_; }

  // The environment the frame is drawn with.
  static Environment current();

 private:
  Environment environment_;
};

}  // namespace engine
