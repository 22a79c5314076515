#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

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
class ControlLayout {
 public:
  enum Control { SteerLeft, SteerRight, Accelerate, Brake, SteeringWheel, Joystick, Horn, kCount };
  static constexpr std::array<const char*, kCount> kNames = {
      "SteerLeft", "SteerRight", "Accelerate", "Brake", "SteeringWheel", "Joystick", "Horn"};
  static constexpr float kMinScale = 0.6f;
  static constexpr float kMaxScale = 1.8f;
  static constexpr std::string_view kPrefKey = "ControlLayout";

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

  // Where `control` goes in a parent of `parent_size` canvas units: its default moved, resized
  // and, when mirrored, swapped left for right; then pushed back inside the parent.
  Place place(int control, engine::Vec2 parent_size) const;

  // `by` is what the player did on screen, so it is mirrored back when the layout is mirrored.
  void move(int control, engine::Vec2 by);
  void resize(int control, float factor);  // the scale stays within kMinScale..kMaxScale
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
  // The stored layout, and storing it (the preference store must be open).
  static ControlLayout load();
  void save() const;

 private:
  // Whose right-handed place a control takes: mirrored, the steering buttons swap places as a
  // pair, so "<" stays left of ">".
  int source(int control) const;

  std::array<Adjust, kCount> adjust_{};
  bool mirrored_ = false;
};

}  // namespace game
