/*
 * Keeps a set of on-screen widgets where a stored layout puts them. Start-up loads the layout,
 * records how the followers were built and runs one update; later updates place everything again
 * from those kept values, so repeated calls never add up. The static helpers hold no state: the
 * caller passes in the cached fit check and the recorded anchorings.
 */
#include "game/controls/OnScreenLayout.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace game {

void OnScreenLayout::awake() {
  bool replaced = false;
  layout_ = ControlLayout::load(&replaced);
  if (replaced) layout_.save();
  if (notice) notice->set_active(replaced);
  notice_left_ = replaced ? kNoticeSeconds : 0.0;
  // Has to come before the first mirror() call: read later, a mirrored place would be taken for
  // the built one.
  followers_built_ = anchorings(followers);
  update();
}

void OnScreenLayout::update() {
  apply(layout_, controls, &fit_);
  mirror(layout_.mirrored(), followers, followers_built_);
  // Counted only while the controls are up (this runs only then): a briefing over them does
  // not use up the time to read it.
  if (notice_left_ > 0.0) {
    notice_left_ -= engine::Engine::current().unscaled_delta();
    if (notice_left_ <= 0.0 && notice) notice->set_active(false);
  }
}

std::vector<OnScreenLayout::Anchoring> OnScreenLayout::anchorings(
    engine::RefList<engine::GameObject>& objects) {
  std::vector<Anchoring> out;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto* rt = objects[i]->get_component<engine::RectTransform>();
    // An object without a RectTransform still gets an entry, so that index i means the same object
    // in mirror().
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
    Anchoring a = built[i];
    if (mirrored) {
      // The x anchors trade places so that min stays below max: 0.75..1 becomes 0..0.25, a pivot x
      // of 1 becomes 0 and a position x of -20 becomes 20.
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
                           engine::RefList<engine::GameObject>& objects, Fit* fit) {
  // The controls share one parent: where the layout would put one on another there, the
  // default takes its place (mirrored as chosen).
  ControlLayout fallback;
  fallback.set_mirrored(layout.mirrored());
  const ControlLayout* used = nullptr;
  for (std::size_t c = 0; c < objects.size() && c < ControlLayout::kCount; ++c) {
    engine::GameObject& o = *objects[c];
    auto* rt = o.get_component<engine::RectTransform>();
    const engine::GameObject* parent =
        o.transform().parent() ? &o.transform().parent()->game_object() : nullptr;
    if (!rt || !parent) continue;
    const engine::Rect r = engine::RectTransform::rect_of(*parent);
    const engine::Vec2 size{r.w, r.h};
    if (!used) {
      Fit once;
      Fit& f = fit ? *fit : once;
      // Checked again only when the parent's size changes; the starting size of -1 by -1 forces
      // the first check.
      if (f.size != size) f = {size, layout.conflicts(size).empty()};
      used = f.fits ? &layout : &fallback;
    }
    const auto p = used->place(static_cast<int>(c), size);
    rt->place(p.anchor, p.anchor, p.offset, p.size);
  }
}

}  // namespace game
