#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/SteeringScheme.h"
#include "engine/ui/Rect.h"

namespace game {

// Where the on-screen driving controls sit: each control's default place, the player's
// adjustments (moved, resized) and a left-handed mirror, saved under the preference key
// "ControlLayout" (a key of its own). The gameplay scene lays its controls out from it for every
// steering scheme; the settings' layout mode edits it.
//
// Places are in canvas units of the 1920×1080 reference, as the scene builders use them: an
// anchor point of the parent (0..1 from the top-left), the offset from it to the control's
// pivot (which is the same point of the control, so a control in a corner grows away from it),
// and a size.
//
// A layout is usable when, on every canvas shape the game meets, each control lies whole below
// the HUD's top row, off the minimap, and at least kGap from every control shown with it (one
// steering scheme's controls): then no finger meant for one control lands on another and no
// control hides under another.
class ControlLayout {
 public:
  enum Control { SteerLeft, SteerRight, Accelerate, Brake, SteeringWheel, Joystick, Horn, kCount };
  static constexpr std::array<const char*, kCount> kNames = {
      "SteerLeft", "SteerRight", "Accelerate", "Brake", "SteeringWheel", "Joystick", "Horn"};
  static constexpr float kMinScale = 0.6f;
  static constexpr float kMaxScale = 1.8f;
  static constexpr std::string_view kPrefKey = "ControlLayout";
  // Canvas units: the HUD's top row (pause, coins, timer, gauges) ends above kTopBand; 24 units
  // are 8 CSS px on the smallest phone held in landscape (667×375), and 128 are 44 there, a
  // fingertip, the least any control may measure.
  static constexpr float kTopBand = 300.0f;
  static constexpr float kGap = 24.0f;
  static constexpr float kMinSide = 128.0f;
  // The canvas shapes (units) a layout must be usable on: the narrowest and shortest canvas,
  // a wide phone's, 4:3, 16:9, a 844×390 phone's, a desktop window stood up.
  static constexpr std::array<engine::Vec2, 6> kCanvases = {
      {{1664, 960}, {2147, 966}, {1664, 1247}, {1920, 1080}, {2118, 979}, {1664, 2956}}};

  struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 offset{0.0f, 0.0f};
    engine::Vec2 size{100.0f, 100.0f};
  };
  struct Adjust {
    engine::Vec2 move{0.0f, 0.0f};  // canvas units, in the right-handed layout
    float scale = 1.0f;
  };

  // The layout the game ships with: thumbs at the bottom corners, steering on the left.
  static const Place& default_place(int control);
  // The control named `name` (kNames), or -1.
  static int find(std::string_view name);
  // Whether a steering scheme shows the control, and whether some scheme shows both.
  static bool shown(int control, engine::SteeringScheme scheme);
  static bool shown_together(int a, int b);
  // Where the minimap sits in the right-handed layout: under the gauges at the top right, where
  // no thumb rests; it swaps sides with the controls.
  static const Place& minimap_place();

  // Where `control` goes in a parent of `parent_size` canvas units: its default moved, resized
  // and, when mirrored, swapped left for right; then pushed back inside the parent.
  Place place(int control, engine::Vec2 parent_size) const;
  // The control's rectangle from the parent's top-left corner, and the minimap's.
  engine::Rect rect(int control, engine::Vec2 parent_size) const;
  engine::Rect minimap_rect(engine::Vec2 parent_size) const;
  // What keeps the layout from being usable in a parent of `parent_size` ("SteerLeft covers
  // SteerRight", "Horn is on the minimap"): nothing when it is.
  std::vector<std::string> conflicts(engine::Vec2 parent_size) const;
  // Usable in a parent of `parent_size` and on every one of kCanvases.
  bool usable(engine::Vec2 parent_size) const;
  bool usable_everywhere() const;

  // `by` is what the player did on screen, so it is mirrored back when the layout is mirrored.
  void move(int control, engine::Vec2 by);
  // The scale stays within min_scale(control)..kMaxScale.
  void resize(int control, float factor);
  // kMinScale, or more where the control would measure less than kMinSide.
  static float min_scale(int control);
  // Takes into the stored move what place() pushed back inside the parent, so that a control
  // dragged past the edge stops there instead of keeping an unseen distance to drag back.
  void settle(int control, engine::Vec2 parent_size);
  void set_mirrored(bool on) { mirrored_ = on; }
  bool mirrored() const { return mirrored_; }
  void reset() { *this = ControlLayout(); }
  // The adjustment that places `control` as shown (see source()).
  const Adjust& adjust(int control) const {
    return adjust_.at(static_cast<std::size_t>(source(control)));
  }
  bool is_default() const;

  // "mirror=1;Horn=120,-40,1.25": only what differs from the default. decode() takes what it
  // can read and leaves the rest at the default, so a damaged value never hides a control.
  std::string encode() const;
  static ControlLayout decode(std::string_view text);
  // The stored layout, and storing it (the preference store must be open). A stored layout that
  // is not usable everywhere gives the default, with `replaced` set when given.
  static ControlLayout load(bool* replaced = nullptr);
  static constexpr const char* kReplacedNotice =
      "Your controls layout hid a control, so the default layout is back";
  void save() const;

 private:
  // Whose right-handed place a control takes: mirrored, the steering buttons swap places as a
  // pair, so "<" stays left of ">".
  int source(int control) const;

  std::array<Adjust, kCount> adjust_{};
  bool mirrored_ = false;
};

}  // namespace game
