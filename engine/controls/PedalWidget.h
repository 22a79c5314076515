#pragma once

#include <set>

#include "engine/input/PedalButton.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on-screen button held by a thumb: held while any pointer that went down on it is still
// down, wherever it has slid to (a thumb drifting off the accelerator keeps accelerating).
class PedalWidget : public Selectable {
 public:
  explicit PedalWidget(PedalButton& pedal) : pedal_(&pedal) {}
  void pointer_down(int pointer, const Vec2& canvas_pos) override;
  void pointer_up(int pointer, const Vec2& canvas_pos, bool over) override;
  void on_enable() override { take_held_ = true; }
  void update() override;
  void on_disable() override;
  bool held() const { return !pointers_.empty(); }

 private:
  PedalButton* pedal_;
  std::set<int> pointers_;
  bool take_held_ = false;  // shown again: take the pointers still down over it, next frame
};

}  // namespace engine
