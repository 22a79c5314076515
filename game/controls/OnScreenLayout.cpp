#include "game/controls/OnScreenLayout.h"

#include "engine/ui/RectTransform.h"

namespace game {

void OnScreenLayout::awake() {
  layout_ = ControlLayout::load();
  followers_built_ = anchorings(followers);
  update();
}

void OnScreenLayout::update() {
  apply(layout_, controls);
  mirror(layout_.mirrored(), followers, followers_built_);
}

std::vector<OnScreenLayout::Anchoring> OnScreenLayout::anchorings(
    engine::RefList<engine::GameObject>& objects) {
  std::vector<Anchoring> out;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto* rt = objects[i]->get_component<engine::RectTransform>();
    // An object without a RectTransform still gets an entry, so that indexes in the result match
    // those in the list.
    out.push_back(
        rt ? Anchoring{rt->anchor_min(), rt->anchor_max(), rt->pivot(), rt->anchored_position()}
           : Anchoring{});
  }
  return out;
}

void OnScreenLayout::mirror(bool mirrored, engine::RefList<engine::GameObject>& objects,
                            const std::vector<Anchoring>& built) {
  for (std::size_t i = 0; i < objects.size() && i < built.size(); ++i) {
    auto* rt = objects[i]->get_component<engine::RectTransform>();
    if (!rt) continue;
    // Starting from the built place, not the current one, lets this run every frame without
    // flipping back and forth.
    Anchoring a = built[i];
    if (mirrored) {
      // Anchors from 0.8 to 1 become 0 to 0.2, with min and max trading places to stay in order; a
      // pivot x of 1 becomes 0 and a position x of -20 becomes 20.
      a = {{1.0f - a.anchor_max.x, a.anchor_min.y},
           {1.0f - a.anchor_min.x, a.anchor_max.y},
           {1.0f - a.pivot.x, a.pivot.y},
           {-a.position.x, a.position.y}};
    }
    rt->set_anchors(a.anchor_min, a.anchor_max);
    rt->set_pivot(a.pivot);
    rt->set_anchored_position(a.position);
  }
}

void OnScreenLayout::apply(const ControlLayout& layout,
                           engine::RefList<engine::GameObject>& objects) {
  for (std::size_t c = 0; c < objects.size() && c < ControlLayout::kCount; ++c) {
    engine::GameObject& o = *objects[c];
    auto* rt = o.get_component<engine::RectTransform>();
    const engine::GameObject* parent =
        o.transform().parent() ? &o.transform().parent()->game_object() : nullptr;
    if (!rt || !parent) continue;
    // Measured on each call, so a resized parent takes effect the next time the layout is applied.
    const engine::Rect r = engine::RectTransform::rect_of(*parent);
    const auto p = layout.place(static_cast<int>(c), {r.w, r.h});
    rt->place(p.anchor, p.anchor, p.offset, p.size);
  }
}

}  // namespace game
