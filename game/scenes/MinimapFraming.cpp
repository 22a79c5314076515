/*
 * Builds at most one minimap view per call from the live scene: centre and heading come from the
 * minimap's target, the screen rectangle from the HUD frame on its canvas, and the line from the
 * route's tracker. No state is kept between calls.
 */
#include "game/scenes/MinimapFraming.h"

#include "engine/minimap/Minimap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/MinimapRoute.h"

namespace game {

std::vector<engine::MinimapView> MinimapFraming::views(const engine::Engine& engine) {
  std::vector<engine::MinimapView> out;
  auto map = engine.find_object_of_type<engine::Minimap>();
  engine::GameObject* frame = engine.find(kFrame);
  if (!map || !frame || !map->target) return out;
  const engine::Canvas* canvas = frame->get_component_in_parent<engine::Canvas>();
  if (!canvas) return out;
  const engine::Rect r = canvas->canvas_to_screen(engine::RectTransform::rect_of(*frame));
  const auto& target = map->target->transform();
  engine::MinimapView v;
  v.centre = target.position();
  v.heading_degrees = engine::yaw_degrees_of(target.forward());
  v.size = map->view_radius * 2.0f;
  // A share of the width is used on all four sides, so the border is equally thick: a 200 px wide
  // frame loses 8 px per side.
  const float inset = r.w * kBorder;  // px
  v.screen_rect = {r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
  if (auto route = engine.find_object_of_type<MinimapRoute>())
    if (!route->tracker().points().empty())
      v.lines.push_back({route->tracker().points(), MinimapRoute::kWidth, MinimapRoute::kColour});
  out.push_back(v);
  return out;
}

}  // namespace game
