#include "game/controls/ControlLayoutEditor.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Transform.h"
#include "engine/input/SteeringScheme.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/controls/OnScreenLayout.h"

namespace game {

using engine::Vec2;

// These names are also used as strings elsewhere: LayoutHandle registers its click under "Select"
// and GameKeys lists "Done" among its back operations, so a rename has to cover those too.
ControlLayoutEditor::ControlLayoutEditor() {
  bind_operation("Open", &ControlLayoutEditor::Open);
  bind_operation("Select", &ControlLayoutEditor::Select);
  bind_operation("Larger", &ControlLayoutEditor::Larger);
  bind_operation("Smaller", &ControlLayoutEditor::Smaller);
  bind_operation("Nudge", &ControlLayoutEditor::Nudge);
  bind_operation("Mirror", &ControlLayoutEditor::Mirror);
  bind_operation("Reset", &ControlLayoutEditor::Reset);
  bind_operation("Done", &ControlLayoutEditor::Done);
}

void ControlLayoutEditor::on_enable() {
  bool replaced = false;
  layout_ = ControlLayout::load(&replaced);
  if (replaced) layout_.save();
  hint_ = replaced ? ControlLayout::kReplacedNotice : "";
  selected_ = kNone;
  update();
}

void ControlLayoutEditor::update() {
  // The stand-ins the chosen scheme shows in a mission (as OnScreenControls decides).
  const engine::SteeringScheme s = engine::ControlSettings::instance().scheme();
  for (std::size_t c = 0; c < mocks.size(); ++c) {
    const bool shown = ControlLayout::shown(static_cast<int>(c), s);
    mocks[c]->set_active(shown);
    if (!shown && selected_ == static_cast<int>(c)) selected_ = kNone;
  }
  OnScreenLayout::apply(layout_, mocks);
  if (!followers_taken_) {
    followers_built_ = OnScreenLayout::anchorings(followers);
    followers_taken_ = true;
  }
  OnScreenLayout::mirror(layout_.mirrored(), followers, followers_built_);
  for (std::size_t c = 0; c < marks.size(); ++c)
    marks[c]->set_active(static_cast<int>(c) == selected_);
  mirrorLabel->set_text(layout_.mirrored() ? "Right-handed" : "Left-handed");
  if (!hint_.empty()) {
    readout->set_text(hint_);
  } else if (selected_ == kNone) {
    readout->set_text("Drag a control to move it, pinch it to resize it, or tap it to select it");
  } else {
    const auto& a = layout_.adjust(selected_);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s: moved %+.0f, %+.0f, size %.0f%%",
                  ControlLayout::kNames[static_cast<std::size_t>(selected_)],
                  // + 0.0: a mirrored zero reads "+0", not "-0".
                  static_cast<double>(layout_.mirrored() ? -a.move.x : a.move.x) + 0.0,
                  static_cast<double>(a.move.y), static_cast<double>(a.scale * 100.0f));
    readout->set_text(buf);
  }
}

void ControlLayoutEditor::changed() {
  layout_.save();
  update();
}

void ControlLayoutEditor::Select(int control) {
  if (control < 0 || control >= ControlLayout::kCount) return;
  // The finger lifted after a refused drag selects the same control: the readout keeps why.
  if (control != selected_) hint_.clear();
  selected_ = control;
  update();
}

void ControlLayoutEditor::Larger() {
  pinch(selected_, kSizeStep);
}

void ControlLayoutEditor::Smaller() {
  pinch(selected_, 1.0f / kSizeStep);
}

void ControlLayoutEditor::Nudge(int direction) {
  static constexpr Vec2 kWays[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  if (direction < 0 || direction > 3) return;
  drag(selected_, kWays[direction] * kNudge);
}

void ControlLayoutEditor::Mirror() {
  ControlLayout mirrored = layout_;
  mirrored.set_mirrored(!layout_.mirrored());
  hint_.clear();
  take(mirrored);
}

void ControlLayoutEditor::Reset() {
  layout_.reset();
  hint_.clear();
  changed();
}

void ControlLayoutEditor::Open() {
  settingsScreen->set_active(false);
  game_object().set_active(true);
}

void ControlLayoutEditor::Done() {
  game_object().set_active(false);
  settingsScreen->set_active(true);
}

// A drag that would put the control on another (or on the minimap) slides it along what is in
// the way, moving it only across or only up and down; when neither is free it stays.
void ControlLayoutEditor::drag(int control, Vec2 by) {
  if (control == kNone) return;
  hint_.clear();
  ControlLayout tried = layout_;
  for (Vec2 step : {by, Vec2(by.x, 0.0f), Vec2(0.0f, by.y)}) {
    if (step == Vec2(0.0f)) continue;
    ControlLayout moved = layout_;
    moved.move(control, step);
    settle(moved, control);
    if (usable(moved)) {
      layout_ = moved;
      changed();
      return;
    }
    if (step == by) tried = moved;
  }
  refuse(tried);
}

void ControlLayoutEditor::pinch(int control, float factor) {
  if (control == kNone) return;
  hint_.clear();
  ControlLayout resized = layout_;
  resized.resize(control, factor);
  settle(resized, control);
  take(resized);
}

Vec2 ControlLayoutEditor::area() const {
  for (const auto& m : mocks)
    if (const engine::Transform* parent = m->transform().parent()) {
      const engine::Rect r = engine::RectTransform::rect_of(parent->game_object());
      return {r.w, r.h};
    }
  return {1920, 1080};
}

// A drag or pinch past the screen's edge goes no further: what is stored is what is seen.
void ControlLayoutEditor::settle(ControlLayout& layout, int control) const {
  layout.settle(control, area());
}

bool ControlLayoutEditor::usable(const ControlLayout& layout) const {
  return layout.usable(area());
}

void ControlLayoutEditor::take(const ControlLayout& layout) {
  if (!usable(layout)) {
    refuse(layout);
    return;
  }
  layout_ = layout;
  changed();
}

// Says what is in the way, on the readout, and keeps the layout as it was.
void ControlLayoutEditor::refuse(const ControlLayout& tried) {
  auto found = tried.conflicts(area());
  for (Vec2 canvas : ControlLayout::kCanvases)
    if (found.empty()) found = tried.conflicts(canvas);
  hint_ = found.empty() ? std::string("That would hide a control") : "Not there: " + found.front();
  ++refused_;
  update();
}

LayoutHandle::LayoutHandle(ControlLayoutEditor& editor, int control)
    : editor_(&editor), control_(control) {
  add_on_click(editor, "Select", control);
}

void LayoutHandle::on_disable() {
  // A pointer left in the map would make the next one-finger drag count as a pinch.
  pointers_.clear();
  Button::on_disable();
}

void LayoutHandle::pointer_down(int pointer, const Vec2& canvas_pos) {
  Button::pointer_down(pointer, canvas_pos);
  pointers_[pointer] = canvas_pos;
  editor_->Select(control_);
}

void LayoutHandle::pointer_drag(int pointer, const Vec2& canvas_pos) {
  auto it = pointers_.find(pointer);
  if (it == pointers_.end()) return;
  if (pointers_.size() == 1) {
    const Vec2 by = canvas_pos - it->second;
    it->second = canvas_pos;
    editor_->drag(control_, by);
    return;
  }
  // Two fingers: the size follows their spread, the place their midpoint.
  auto other = pointers_.begin();
  if (other->first == pointer) ++other;
  const float before = glm::length(it->second - other->second);
  const float after = glm::length(canvas_pos - other->second);
  const Vec2 mid_before = (it->second + other->second) * 0.5f;
  const Vec2 mid_after = (canvas_pos + other->second) * 0.5f;
  it->second = canvas_pos;
  // A pinch refused is refused whole: the control neither grows nor follows the fingers, and
  // the readout keeps saying why.
  const int refused = editor_->refused();
  if (before > 1.0f && after > 1.0f) editor_->pinch(control_, after / before);
  if (editor_->refused() == refused) editor_->drag(control_, mid_after - mid_before);
}

void LayoutHandle::pointer_up(int pointer, const Vec2& canvas_pos, bool over) {
  pointers_.erase(pointer);
  Button::pointer_up(pointer, canvas_pos, over);
}

}  // namespace game
