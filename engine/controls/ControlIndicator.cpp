#include "engine/controls/ControlIndicator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ControlIndicator::place() {
  auto* rt = game_object().get_component<RectTransform>();
  if (!rt) return;
  Vec2 offset(0.0f);  // canvas units from the parent's centre, y down
  if (stick_) {
    const Vec2 k = stick_->knob();  // +y is pushed forward, up on screen
    offset = {k.x * travel_, -k.y * travel_};
  } else if (wheel_) {
    const float a = glm::radians(wheel_->angle_degrees());  // clockwise from straight up
    offset = {std::sin(a) * travel_, -std::cos(a) * travel_};
  }
  rt->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->set_pivot({0.5f, 0.5f});
  rt->set_anchored_position(offset);
}

}  // namespace engine
