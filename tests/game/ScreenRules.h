#pragma once

// What every screen owes a player at the shapes players hold, checked on whatever is shown.
//
// Sizes are CSS pixels. A canvas's scale (engine::Canvas::scale_factor) is proportional to the
// screen's size, so a screen set to the page's CSS size lays widgets out in CSS pixels exactly
// as the phone's drawing buffer (CSS size × devicePixelRatio) does in device pixels: at 844×390
// one canvas unit is 0.398 CSS px, at 667×375 0.347.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace test::screen {

struct Shape {
  const char* name;
  engine::Vec2 css;  // CSS pixels
  bool portrait;     // a desktop window stood up: nothing may be covered, sizes are the mouse's
  bool phone;        // held in the fingers: its texts must be readable at arm's length
};
inline constexpr Shape kShapes[] = {
    {"844x390", {844, 390}, false, true}, {"667x375", {667, 375}, false, true},
    {"4:3", {1024, 768}, false, false},   {"16:9", {1920, 1080}, false, false},
    {"9:16", {608, 1080}, true, false},   {"2:3", {600, 900}, true, false},
};

inline constexpr float kMinTarget = 44.0f;  // CSS px, a fingertip
inline constexpr float kMinGap = 8.0f;      // CSS px between two controls
inline constexpr float kMinText = 14.0f;    // CSS px of font size on a phone

struct Placed {
  std::string name;
  engine::Rect r;  // CSS px
};

inline engine::Rect on_screen(const engine::GameObject& o) {
  const engine::Canvas* canvas = engine::UiSystem::canvas_of(o);
  return canvas ? canvas->canvas_to_screen(engine::RectTransform::rect_of(o)) : engine::Rect{};
}

inline std::string describe(const Placed& p) {
  return p.name + " (" + std::to_string(std::lround(p.r.x)) + "," +
         std::to_string(std::lround(p.r.y)) + " " + std::to_string(std::lround(p.r.w)) + "x" +
         std::to_string(std::lround(p.r.h)) + ")";
}

// How far apart two rectangles are (0 when they touch or overlap), and whether they overlap.
inline float gap(const engine::Rect& a, const engine::Rect& b) {
  const float dx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
  const float dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
  return std::max(0.0f, std::max(dx, dy));
}
inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every control a player could press now.
inline std::vector<Placed> controls(const engine::Engine& engine) {
  std::vector<Placed> out;
  for (const engine::Selectable* s : engine.find_objects_of_type<engine::Selectable>())
    if (s->accepts_input()) out.push_back({s->game_object().name(), on_screen(s->game_object())});
  return out;
}

// What is wrong with the screen as shown at `shape` (the UiSystem set to its CSS size): a control
// off screen, under a fingertip's size, too close to or over another, a control whose centre a
// tap does not reach, a text too small to read on a phone.
inline std::vector<std::string> problems(const engine::Engine& engine, const engine::UiSystem& ui,
                                         const Shape& shape) {
  std::vector<std::string> out;
  const auto shown = controls(engine);
  const float slack = 0.05f;  // px of rounding
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Placed& a = shown[i];
    if (a.r.x < -slack || a.r.y < -slack || a.r.x + a.r.w > shape.css.x + slack ||
        a.r.y + a.r.h > shape.css.y + slack)
      out.push_back(describe(a) + " leaves the screen");
    if (!shape.portrait && (a.r.w < kMinTarget - slack || a.r.h < kMinTarget - slack))
      out.push_back(describe(a) + " is smaller than a fingertip");
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const Placed& b = shown[j];
      if (overlap(a.r, b.r))
        out.push_back(describe(a) + " overlaps " + describe(b));
      else if (!shape.portrait && gap(a.r, b.r) < kMinGap - slack)
        out.push_back(describe(a) + " is closer than " + std::to_string(int(kMinGap)) + " px to " +
                      describe(b));
    }
  }
  for (const engine::Selectable* s : engine.find_objects_of_type<engine::Selectable>()) {
    if (!s->accepts_input()) continue;
    const engine::Rect r = on_screen(s->game_object());
    const engine::Selectable* hit = ui.hit_test({r.x + r.w / 2, r.y + r.h / 2});
    if (hit != s)
      out.push_back(
          describe({s->game_object().name(), r}) + " is covered at its centre by " +
          (hit ? hit->game_object().name() : std::string("a widget that takes no press")));
  }
  if (shape.phone && shape.css.x == 844.0f)
    for (const engine::Text* t : engine.find_objects_of_type<engine::Text>()) {
      if (t->text().empty() || !t->enabled() || !t->game_object().active_in_hierarchy()) continue;
      const engine::Canvas* canvas = engine::UiSystem::canvas_of(t->game_object());
      const float px = canvas ? static_cast<float>(t->font_size()) * canvas->scale_factor() : 0.0f;
      if (px < kMinText - 0.05f)
        out.push_back(t->game_object().name() + " \"" + t->text().substr(0, 30) + "\" is " +
                      std::to_string(px).substr(0, 4) + " px tall");
    }
  return out;
}

}  // namespace test::screen
