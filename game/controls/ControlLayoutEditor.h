#pragma once

#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/controls/ControlLayout.h"
#include "game/controls/OnScreenLayout.h"

namespace game {

// The settings' layout mode: stand-ins for the on-screen controls of the chosen steering scheme,
// at the places the game will put them. Drag one to move it, pinch it (two fingers) to resize
// it; a tapped control is selected for the buttons: Larger, Smaller and the four nudges. Mirror
// swaps left for right for a left-handed player, Reset brings back the default. A change that
// would leave the layout unusable (a control on another, on the minimap) is refused and the
// readout says what is in the way; a drag slides along it where it can. Every change is saved
// at once (ControlLayout), and the gameplay scene lays its controls out from it for every
// scheme.
class ControlLayoutEditor : public engine::Behaviour {
 public:
  static constexpr float kNudge = 40.0f;    // canvas units a nudge moves
  static constexpr float kSizeStep = 1.1f;  // Larger multiplies, Smaller divides
  static constexpr int kNone = -1;

  ControlLayoutEditor();

  // In ControlLayout::Control order: the stand-ins, and the frame shown on the selected one.
  engine::RefList<engine::GameObject> mocks{this, "mocks"};
  engine::RefList<engine::GameObject> marks{this, "marks"};
  // Stand-ins for what swaps sides with the controls when mirrored (see OnScreenLayout).
  engine::RefList<engine::GameObject> followers{this, "followers", true};
  engine::Ref<engine::Text> readout{this, "readout"};  // what is selected and where
  engine::Ref<engine::Text> mirrorLabel{this, "mirrorLabel"};
  engine::Ref<engine::GameObject> settingsScreen{this, "settingsScreen"};  // back to it on Done

  void on_enable() override;
  void update() override;

  // From the settings screen: hides it and shows the layout mode.
  void Open();
  void Select(int control);
  void Larger();
  void Smaller();
  // 0 left, 1 right, 2 up, 3 down.
  void Nudge(int direction);
  void Mirror();
  void Reset();
  void Done();

  // From the stand-ins' pointers: `by` in canvas units as seen on screen.
  void drag(int control, engine::Vec2 by);
  void pinch(int control, float factor);

  const ControlLayout& layout() const { return layout_; }
  int selected() const { return selected_; }
  // Changes refused so far, and what the readout says about the last one (empty when the last
  // change was taken).
  int refused() const { return refused_; }
  const std::string& hint() const { return hint_; }

 private:
  // The stand-ins' parent, in canvas units.
  engine::Vec2 area() const;
  // Keeps a moved or resized control inside its screen.
  void settle(ControlLayout& layout, int control) const;
  bool usable(const ControlLayout& layout) const;
  // Shows and stores `layout` when usable, else refuses.
  void take(const ControlLayout& layout);
  // Keeps the layout and says on the readout what `tried` would have hidden.
  void refuse(const ControlLayout& tried);
  void changed();

  ControlLayout layout_;
  int selected_ = kNone;
  int refused_ = 0;
  std::string hint_;
  std::vector<OnScreenLayout::Anchoring> followers_built_;
  bool followers_taken_ = false;
};

// Catches the pointers on one stand-in: one pointer drags it, two pinch it. A button too, whose
// click selects the stand-in ("ControlLayoutEditor.Select(6)" for the horn).
class LayoutHandle : public engine::Button {
 public:
  LayoutHandle(ControlLayoutEditor& editor, int control);
  void pointer_down(int pointer, const engine::Vec2& canvas_pos) override;
  void pointer_drag(int pointer, const engine::Vec2& canvas_pos) override;
  void pointer_up(int pointer, const engine::Vec2& canvas_pos, bool over) override;
  void on_disable() override;

 private:
  ControlLayoutEditor* editor_;
  int control_;
  std::map<int, engine::Vec2> pointers_;  // canvas units, where each pointer was last
};

}  // namespace game
