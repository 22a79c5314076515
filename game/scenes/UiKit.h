#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// Shorthand for laying out the game's screens the way an editor would: every widget is an object
// with a RectTransform, placed by anchor, pivot, offset and size in canvas units of the
// 1920×1080 landscape reference.
class UiKit {
 public:
  struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};  // point of the parent, 0..1 from the top-left
    engine::Vec2 offset{0.0f, 0.0f};  // canvas units from that point to the widget's pivot
    engine::Vec2 size{200.0f, 80.0f};
    engine::Vec2 pivot{0.5f, 0.5f};
    static Place centre(engine::Vec2 offset, engine::Vec2 size) {
      return {{0.5f, 0.5f}, offset, size};
    }
    static Place at(engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size) {
      return {anchor, offset, size, anchor};
    }
  };

  // The narrowest canvas (units) the screens are laid out for, a 4:3 screen's: a window stood
  // up scales every canvas down to this width instead of squeezing what is anchored to the two
  // sides into each other (register_scenes makes it every canvas's floor).
  static constexpr engine::Vec2 kMinCanvas{1664.0f, 0.0f};

  explicit UiKit(engine::Scene& scene) : scene_(scene) {}

  engine::GameObject& canvas(const std::string& name, int sort_order = 0);
  // A full-parent rectangle, optionally a coloured backdrop, inset by `inset` units.
  engine::GameObject& panel(engine::GameObject& parent, const std::string& name,
                            engine::Color backdrop = engine::Color::clear(), float inset = 0.0f);
  engine::GameObject& box(engine::GameObject& parent, const std::string& name, const Place& p);
  engine::Image& image(engine::GameObject& parent, const std::string& name, const Place& p,
                       engine::Color colour, const std::string& sprite = {});
  engine::Text& text(engine::GameObject& parent, const std::string& name, const Place& p,
                     const std::string& text, int font_size = 40,
                     engine::Color colour = engine::Color::white(),
                     engine::TextAlignment align = engine::TextAlignment::MiddleCenter);
  // A button with a background image and a label, its click bound to `operation` of `target`.
  engine::Button& button(engine::GameObject& parent, const std::string& name, const Place& p,
                         const std::string& label, engine::Behaviour* target,
                         const std::string& operation, engine::OpArg argument = {},
                         engine::Color colour = {0.16f, 0.55f, 0.85f, 1.0f});
  engine::Slider& slider(engine::GameObject& parent, const std::string& name, const Place& p,
                         float min, float max, float value);

  engine::Scene& scene() { return scene_; }

 private:
  engine::GameObject& child(engine::GameObject& parent, const std::string& name, const Place& p);
  engine::Scene& scene_;
};

}  // namespace game
