/*
 * Turns the preference store's save status into a panel that is shown, timed or hidden. awake
 * records the panel's starting height and the store's change counter; update compares that counter
 * each frame, picks the message, ends the recovery line when its time is up and lets keep_clear
 * place the panel. Without a preference store nothing is shown.
 */
#include "game/presentation/SaveNotice.h"

#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace game {

namespace {

bool overlap(const engine::Rect& a, const engine::Rect& b) {
  // Strict comparisons, so rectangles that only share an edge do not overlap: x 0 with width 10 is
  // clear of x 10.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The object's laid-out rectangle in screen pixels (every canvas has its own scale).
std::optional<engine::Rect> on_screen(const engine::GameObject& o) {
  const engine::Canvas* canvas = o.get_component_in_parent<engine::Canvas>();
  if (!canvas) return std::nullopt;
  return canvas->canvas_to_screen(engine::RectTransform::rect_of(o));
}

bool under(const engine::GameObject& o, const engine::GameObject& root) {
  // The walk starts at the object itself, so root counts as under root.
  for (const engine::GameObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

}  // namespace

std::string SaveNotice::cannot_save_text(const std::string& reason) {
  return reason.empty() ? "Progress cannot be saved" : "Progress cannot be saved: " + reason;
}

void SaveNotice::awake() {
  if (panel) {
    panel->set_active(false);
    if (const auto* rt = panel->get_component<engine::RectTransform>())
      first_top_ = rt->anchored_position().y;
  }
  const engine::Prefs* prefs = engine::Prefs::current();
  if (!prefs) return;
  // A scene that opens while saving fails says so at once; one that opens after saving came
  // back has nothing to report.
  seen_changes_ = prefs->save_status_changes();
  if (!prefs->save_status().works) show(cannot_save_text(prefs->save_status().reason));
}

void SaveNotice::update() {
  const engine::Prefs* prefs = engine::Prefs::current();
  if (!prefs) return;
  const engine::SaveStatus& status = prefs->save_status();
  const double now = engine::Engine::current().unscaled_time();
  // Comparing the counter instead of the works flag also catches a failure and recovery that both
  // fall between two frames.
  if (prefs->save_status_changes() != seen_changes_) {
    seen_changes_ = prefs->save_status_changes();
    if (status.works) {
      show(kSavedAgainText);
      hide_at_ = now + kSavedAgainSeconds;
    } else {
      show(cannot_save_text(status.reason));
      // Cancels a pending hide; otherwise a failure within four seconds of a recovery would vanish
      // at the old deadline.
      hide_at_ = -1.0;
    }
  } else if (!status.works && message && message->text() != cannot_save_text(status.reason)) {
    // The reason changed while saving stayed broken (the disk filled up, then became read-only).
    show(cannot_save_text(status.reason));
  }
  if (hide_at_ >= 0.0 && now >= hide_at_) {
    hide_at_ = -1.0;
    if (panel) panel->set_active(false);
  }
  // The screen under the notice changes (a menu opens, the window turns), so every frame.
  if (panel && panel->active_in_hierarchy()) keep_clear();
}

void SaveNotice::keep_clear() {
  auto* rt = panel ? panel->get_component<engine::RectTransform>() : nullptr;
  const engine::Canvas* canvas = panel ? panel->get_component_in_parent<engine::Canvas>() : nullptr;
  if (!rt || !canvas || first_top_ < 0.0f) return;
  const engine::Engine& e = engine::Engine::current();
  std::vector<engine::Rect> keep_clear_of;
  for (const engine::Selectable* s : e.find_objects_of_type<engine::Selectable>())
    if (const auto r = on_screen(s->game_object())) keep_clear_of.push_back(*r);
  // The notice's own text is left out, or it would block every position it tries.
  for (const engine::Text* t : e.find_objects_of_type<engine::Text>())
    if (!t->text().empty() && !under(t->game_object(), *panel))
      if (const auto r = on_screen(t->game_object())) keep_clear_of.push_back(*r);

  const float height = rt->size_delta().y;
  const float bottom = canvas->size().y;
  // Each search restarts at the original height, so the notice moves back up once space frees.
  // With a start of 20, height 40 and canvas height 100 it tries 20, 40 and 60.
  for (float top = first_top_; top + height <= bottom; top += kStep) {
    // The panel is moved before the test because on_screen measures it where it stands.
    rt->set_anchored_position({rt->anchored_position().x, top});
    const auto here = on_screen(*panel);
    bool free = here.has_value();
    // Testing free first also keeps an empty here from being dereferenced.
    for (const engine::Rect& r : keep_clear_of) free = free && !overlap(*here, r);
    if (free) return;
  }
  rt->set_anchored_position({rt->anchored_position().x, first_top_});
}

void SaveNotice::show(const std::string& text) {
  if (message) message->set_text(text);
  if (panel) panel->set_active(true);
}

}  // namespace game
