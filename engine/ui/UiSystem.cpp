/*
 * Turns the canvas trees into a draw list and pointer events into calls on controls. One
 * depth-first walk lays out objects for both drawing and hit-testing, so a press goes to the
 * topmost target in painting order. The pressed control is remembered per pointer id, and later
 * moves and the lift go to it wherever the pointer is, unless hand_over_held replaces it. Layout
 * is worked out afresh on each call, with nothing cached between frames.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

UiSystem* UiSystem::current_ = nullptr;

UiSystem::UiSystem(Vec2 screen_size) : previous_(current_), screen_size_(screen_size) {
  current_ = this;
}

UiSystem::~UiSystem() {
  if (current_ == this) current_ = previous_;
}

UiSystem* UiSystem::current() {
  return current_;
}

std::vector<Canvas*> UiSystem::canvases_in_order() {
  std::vector<Canvas*> out;
  for (Canvas* c : Canvas::all())
    if (c->alive() && c->enabled() && c->game_object().active_in_hierarchy()) out.push_back(c);
  // Must be stable: Canvas::all() runs in creation order, and canvases of equal order have to keep
  // it.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sort_order() < b->sort_order(); });
  return out;
}

Canvas* UiSystem::canvas_of(const GameObject& object) {
  return object.get_component_in_parent<Canvas>();
}

namespace {

// Depth first, parents before children, siblings in order: the painter's order. A nested
// canvas draws in its own turn.
template <class F>
void walk(GameObject& object, const Canvas& canvas, const Rect& parent, bool is_root, F&& visit) {
  // Returning here drops the whole subtree, so children of an inactive object are neither drawn
  // nor hit.
  if (!object.alive() || !object.active_self()) return;
  // canvases_in_order() lists a nested canvas separately; descending into it here would emit its
  // widgets twice.
  if (!is_root && object.get_component<Canvas>()) return;
  // Without a RectTransform the object keeps its parent's rectangle. The root ignores `parent` and
  // takes the canvas size, which is why callers pass an empty one.
  Rect rect = parent;
  if (is_root) {
    const Vec2 s = canvas.size();
    rect = {0.0f, 0.0f, s.x, s.y};
  } else if (auto* rt = object.get_component<RectTransform>()) {
    rect = RectTransform::layout(parent, *rt);
  }
  visit(object, rect);
  for (GameObject* child : object.children()) walk(*child, canvas, rect, false, visit);
}

}  // namespace

std::vector<UiSystem::DrawItem> UiSystem::draw_list() const {
  std::vector<DrawItem> out;
  out.reserve(64);  // a screen's widgets: one allocation, not a growth of several
  for (Canvas* canvas : canvases_in_order()) {
    walk(canvas->game_object(), *canvas, {}, true, [&](GameObject& o, const Rect& rect) {
      // One pass over the components, allocating nothing: this runs for every widget of the
      // screen every frame. The first live outline is the object's, as get_component finds it.
      const std::size_t first = out.size();
      const Outline* outline = nullptr;
      bool outline_seen = false;
      for (const auto& c : o.components()) {
        if (!c->alive()) continue;
        if (!outline_seen)
          if (const auto* ol = dynamic_cast<const Outline*>(c.get())) {
            outline_seen = true;
            if (ol->enabled()) outline = ol;
          }
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled())
          out.push_back({canvas, &o, g, nullptr, rect, Rect{}});
      }
      // The outline may come after the graphic in the component list, so outline and screen
      // rectangle are filled in once the pass is over, for the entries from `first` on.
      if (out.size() == first) return;
      const Rect screen = canvas->canvas_to_screen(rect);
      for (std::size_t i = first; i < out.size(); ++i) {
        out[i].outline = outline;
        out[i].screen_rect = screen;
      }
    });
  }
  return out;
}

std::vector<UiSystem::Target> UiSystem::targets_in_order() const {
  std::vector<Target> out;
  for (Canvas* canvas : canvases_in_order()) {
    walk(canvas->game_object(), *canvas, {}, true, [&](GameObject& o, const Rect& rect) {
      // One entry per object is enough, however many of its components catch. A disabled control
      // does not catch, but a non-interactable one does.
      bool catches = false;
      for (Graphic* g : o.get_components<Graphic>())
        if (g->enabled() && g->raycast_target()) catches = true;
      for (Selectable* s : o.get_components<Selectable>())
        if (s->enabled()) catches = true;
      if (catches) out.push_back({canvas, &o, rect});
    });
  }
  return out;
}

GameObject* UiSystem::raycast(const Vec2& screen_pos) const {
  const auto targets = targets_in_order();
  // Runs backwards because the last target is drawn on top. Rectangles are in canvas units, so the
  // point is converted per canvas: at scale 0.5, pixel (100, 50) is tested as (200, 100).
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->rect.contains(it->canvas->screen_to_canvas(screen_pos))) return it->object;
  return nullptr;
}

Selectable* UiSystem::hit_test(const Vec2& screen_pos) const {
  GameObject* top = raycast(screen_pos);
  if (!top) return nullptr;
  // A label or icon on top passes the press up to the control containing it. The first enabled
  // control met decides: if it refuses input the result is null, and the search goes no further
  // up.
  for (GameObject* o = top; o; o = o->parent()) {
    for (Selectable* s : o->get_components<Selectable>())
      if (s->enabled()) return s->accepts_input() ? s : nullptr;
  }
  return nullptr;
}

Vec2 UiSystem::to_canvas(const Selectable& s, const Vec2& screen_pos) const {
  if (Canvas* c = canvas_of(s.game_object())) return c->screen_to_canvas(screen_pos);
  return screen_pos;
}

void UiSystem::pointer_down(int pointer, const Vec2& screen_pos) {
  // A second press with an id still down first lifts the earlier one, so its control gets a
  // matching pointer_up.
  if (pointers_.count(pointer)) pointer_up(pointer, screen_pos);
  // Recorded even when nothing is hit, so that hand_over_held can later give this pointer to a
  // control that appears under it.
  Pointer& p = pointers_[pointer];
  p.position = screen_pos;
  Selectable* hit = hit_test(screen_pos);
  if (!hit) return;
  p.pressed = hit;
  const Vec2 at = to_canvas(*hit, screen_pos);
  run_guarded(hit, "pointer down", [&] { hit->pointer_down(pointer, at); });
}

void UiSystem::pointer_move(int pointer, const Vec2& screen_pos) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  it->second.position = screen_pos;
  // Null once the control is gone. The drag is not hit-tested, so a slider keeps following a
  // pointer that has left its rectangle.
  Selectable* s = it->second.pressed.get_if();
  if (!s || !s->accepts_input()) return;
  const Vec2 at = to_canvas(*s, screen_pos);
  run_guarded(s, "pointer drag", [&] { s->pointer_drag(pointer, at); });
}

void UiSystem::pointer_up(int pointer, const Vec2& screen_pos) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  Ref<Selectable> pressed = it->second.pressed;
  // Erased before the handler runs, so a handler asking about held pointers no longer finds this
  // one. The reference was copied out because erasing destroys the entry.
  pointers_.erase(it);
  Selectable* s = pressed.get_if();
  if (!s) return;
  // hit_test returns null for a control that has stopped accepting input, so `over` is then false
  // even with the pointer still on it.
  const bool over = hit_test(screen_pos) == s;
  const Vec2 at = to_canvas(*s, screen_pos);
  run_guarded(s, "pointer up", [&] { s->pointer_up(pointer, at, over); });
}

void UiSystem::cancel_pointers() {
  // The map is emptied before any handler runs, so handlers see no pointers down. The clear() is
  // needed because a moved-from map has no guaranteed contents.
  auto held = std::move(pointers_);
  pointers_.clear();
  for (auto& [id, p] : held)
    if (Selectable* s = p.pressed.get_if())
      run_guarded(s, "pointer up", [&, id = id] { s->pointer_up(id, {}, false); });
}

void UiSystem::cancel_pointer(int pointer) {
  // Passes `over` as false and a zero position, since there is no real lift point to report.
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  Ref<Selectable> pressed = it->second.pressed;
  pointers_.erase(it);
  if (Selectable* s = pressed.get_if())
    run_guarded(s, "pointer up", [&] { s->pointer_up(pointer, {}, false); });
}

std::vector<int> UiSystem::pointer_ids() const {
  std::vector<int> out;
  out.reserve(pointers_.size());
  for (const auto& [id, p] : pointers_) out.push_back(id);
  return out;
}

void UiSystem::hand_over_held(Selectable& control) {
  if (!control.accepts_input()) return;
  for (auto& [id, p] : pointers_) {
    Selectable* held = p.pressed.get_if();
    // Only a different control that still accepts input keeps its pointer. A pointer already
    // recorded on `control` goes on and gets pointer_down again if it is still over it.
    if (held && held != &control && held->accepts_input()) continue;
    // Tests the last position reported, and `control` must be what a press there would reach, so
    // one covered by a panel takes nothing.
    if (hit_test(p.position) != &control) continue;
    p.pressed = &control;
    const Vec2 at = to_canvas(control, p.position);
    run_guarded(&control, "pointer down", [&, id = id] { control.pointer_down(id, at); });
  }
}

// Null also for a pointer that is down but pressed no control, or whose control is gone.
Selectable* UiSystem::pressed_by(int pointer) const {
  auto it = pointers_.find(pointer);
  return it == pointers_.end() ? nullptr : it->second.pressed.get_if();
}

}  // namespace engine
