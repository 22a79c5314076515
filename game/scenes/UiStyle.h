#pragma once

#include "engine/core/Math.h"

namespace game {

// The colours of the game's screens: deep blue panels, white text, a garbage-truck yellow for
// what matters most, green for go and red for danger.
struct UiStyle {
  static constexpr engine::Color kBackdrop{0.10f, 0.16f, 0.27f, 1.0f};
  static constexpr engine::Color kPanel{0.12f, 0.20f, 0.33f, 0.94f};
  static constexpr engine::Color kCard{0.17f, 0.27f, 0.42f, 0.98f};
  static constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
  static constexpr engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color kAccent{1.0f, 0.80f, 0.16f, 1.0f};
  static constexpr engine::Color kGo{0.20f, 0.66f, 0.33f, 1.0f};
  static constexpr engine::Color kDanger{0.85f, 0.25f, 0.22f, 1.0f};
  static constexpr engine::Color kNeutral{0.30f, 0.40f, 0.55f, 1.0f};
  static constexpr engine::Color kButton{0.16f, 0.55f, 0.85f, 1.0f};
  static constexpr engine::Color kLocked{0.35f, 0.37f, 0.42f, 1.0f};
};

}  // namespace game
