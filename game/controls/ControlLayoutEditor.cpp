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
  layout_ = ControlLayout::load();
  selected_ = kNone;
  update();
}

void ControlLayoutEditor::update() {
  // The stand-ins the chosen scheme shows in a mission (as OnScreenControls decides).
  using engine::SteeringScheme;
  const SteeringScheme s = engine::ControlSettings::instance().scheme();
  for (std::size_t c = 0; c < mocks.size(); ++c) {
    bool shown = true;
    // The pedals go with every scheme but the joystick, and the horn falls to the default and
    // stays visible. The wheel scheme, for example, shows the wheel, both pedals and the horn.
    switch (static_cast<ControlLayout::Control>(c)) {
      case ControlLayout::SteerLeft:
      case ControlLayout::SteerRight:
        shown = s == SteeringScheme::TouchButtons;
        break;
      case ControlLayout::SteeringWheel:
        shown = s == SteeringScheme::SteeringWheel;
        break;
      case ControlLayout::Joystick:
        shown = s == SteeringScheme::Joystick;
        break;
      case ControlLayout::Accelerate:
      case ControlLayout::Brake:
        shown = s != SteeringScheme::Joystick;
        break;
      default:
        break;
    }
    mocks[c]->set_active(shown);
    // Hiding a control drops its selection, so the size and nudge buttons cannot alter something
    // the player does not see. It happens before the marks and the readout below use selected_.
    if (!shown && selected_ == static_cast<int>(c)) selected_ = kNone;
  }
  OnScreenLayout::apply(layout_, mocks);
  // Taken once, before mirror() first moves the followers. Taken again while mirrored, their
  // mirrored places would count as the built ones and be flipped back.
  if (!followers_taken_) {
    followers_built_ = OnScreenLayout::anchorings(followers);
    followers_taken_ = true;
  }
  OnScreenLayout::mirror(layout_.mirrored(), followers, followers_built_);
  for (std::size_t c = 0; c < marks.size(); ++c)
    marks[c]->set_active(static_cast<int>(c) == selected_);
  mirrorLabel->set_text(layout_.mirrored() ? "Right-handed" : "Left-handed");
  if (selected_ == kNone) {
    readout->set_text("Drag a control to move it, pinch it to resize it, or tap it to select it");
  } else {
    const auto& a = layout_.adjust(selected_);
    char buf[128];
    // Moves are stored for the right-handed layout, so x is negated to match the screen: when
    // mirrored, a stored move of -40, 0 at scale 1.25 reads "moved +40, +0, size 125%".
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
  layout_.set_mirrored(!layout_.mirrored());
  changed();
}

void ControlLayoutEditor::Reset() {
  // This clears the mirror flag along with the moves and scales, so the layout is right-handed
  // again; the selection stays.
  layout_.reset();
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

void ControlLayoutEditor::drag(int control, Vec2 by) {
  if (control == kNone) return;
  layout_.move(control, by);
  settle(control);
}

void ControlLayoutEditor::pinch(int control, float factor) {
  if (control == kNone) return;
  layout_.resize(control, factor);
  settle(control);
}

// A drag or pinch past the screen's edge goes no further: what is stored is what is seen.
void ControlLayoutEditor::settle(int control) {
  // A negative index becomes huge in the cast and fails this test. The push back inside the parent
  // has to precede changed(), or the overshoot would be saved.
  if (static_cast<std::size_t>(control) < mocks.size())
    if (const engine::Transform* parent =
            mocks[static_cast<std::size_t>(control)]->transform().parent()) {
      const engine::Rect r = engine::RectTransform::rect_of(parent->game_object());
      layout_.settle(control, {r.w, r.h});
    }
  changed();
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
  // If the other finger rests at x = 100 and this one goes from 300 to 320, the spread grows from
  // 200 to 220, a factor of 1.1, and the midpoint moves by 10.
  const float before = glm::length(it->second - other->second);
  const float after = glm::length(canvas_pos - other->second);
  const Vec2 mid_before = (it->second + other->second) * 0.5f;
  const Vec2 mid_after = (canvas_pos + other->second) * 0.5f;
  it->second = canvas_pos;
  // Fingers that nearly touch give no usable ratio, and before could be 0, so the size is then
  // left alone and just the midpoint's move applies.
  if (before > 1.0f && after > 1.0f) editor_->pinch(control_, after / before);
  editor_->drag(control_, mid_after - mid_before);
}

void LayoutHandle::pointer_up(int pointer, const Vec2& canvas_pos, bool over) {
  pointers_.erase(pointer);
  Button::pointer_up(pointer, canvas_pos, over);
}

}  // namespace game
