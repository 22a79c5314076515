#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/controls/ControlLayout.h"

namespace game {

// Lays the gameplay scene's on-screen controls out as the player arranged them, for every
// steering scheme: the stored ControlLayout is read when the scene starts and applied every
// frame, so a window that changes shape keeps each control inside it. A stored layout that would
// hide a control is replaced by the default (and the default stored) with a one-line notice;
// on a screen where the layout would still put one control on another, the default is used.
class OnScreenLayout : public engine::Behaviour {
 public:
  // In ControlLayout::Control order.
  engine::RefList<engine::GameObject> controls{this, "controls"};
  // Widgets that swap sides with the controls when the layout is mirrored, so that nothing
  // lands on them (the minimap): kept at their size and distance from the edge.
  engine::RefList<engine::GameObject> followers{this, "followers", true};
  // Shown for kNoticeSeconds of the controls being up when the stored layout was replaced.
  engine::Ref<engine::GameObject> notice{this, "notice", true};
  static constexpr double kNoticeSeconds = 6.0;

  void awake() override;
  void update() override;

  // Whether `layout` fitted a parent of `size`, kept so that an unchanged layout on an unchanged
  // parent is not checked again every frame.
  struct Fit {
    engine::Vec2 size{-1.0f, -1.0f};
    bool fits = true;
  };
  // Places each of `objects` (in ControlLayout::Control order) inside its parent. `fit`, when
  // given, must belong to this one unchanging `layout`.
  static void apply(const ControlLayout& layout, engine::RefList<engine::GameObject>& objects,
                    Fit* fit = nullptr);

  // A follower's place as built: anchors, pivot and position of its RectTransform.
  struct Anchoring {
    engine::Vec2 anchor_min, anchor_max, pivot, position;
  };
  static std::vector<Anchoring> anchorings(engine::RefList<engine::GameObject>& objects);
  // Each follower at its built place, or mirrored left to right.
  static void mirror(bool mirrored, engine::RefList<engine::GameObject>& objects,
                     const std::vector<Anchoring>& built);

  const ControlLayout& layout() const { return layout_; }

 private:
  ControlLayout layout_;
  std::vector<Anchoring> followers_built_;
  Fit fit_;
  double notice_left_ = 0.0;  // seconds of real time the notice stays up while the controls are
};

}  // namespace game
