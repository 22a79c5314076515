// The menu's screens at the shapes players hold: a 4:3 tablet, a 16:9 laptop, a 2.16:1 phone in
// landscape. No two controls may overlap (a tap would reach the wrong one, or both), and the
// save notice, when shown, may cover neither a control nor a text.
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/frontend/MenuScene.h"
#include "game/presentation/SaveNotice.h"

namespace test {
namespace {

using engine::Rect;

struct Shape {
  const char* name;
  engine::Vec2 screen;  // pixels
};
// Wide and narrow shapes, and sizes from 390 to 1080 pixels high, so both the proportions and the
// scale of the canvas vary.
constexpr Shape kShapes[] = {{"4:3", {1024, 768}}, {"16:9", {1920, 1080}}, {"2.16:1", {844, 390}}};

struct Placed {
  std::string name;
  Rect r;  // screen pixels
};

// Fractions of a pixel are cut off for the message, so two rectangles that overlap by less than a
// pixel can look as if they merely touch.
std::string describe(const Placed& p) {
  return p.name + " (" + std::to_string(static_cast<int>(p.r.x)) + "," +
         std::to_string(static_cast<int>(p.r.y)) + " " + std::to_string(static_cast<int>(p.r.w)) +
         "x" + std::to_string(static_cast<int>(p.r.h)) + ")";
}

// The comparisons are strict, so rectangles that share an edge do not overlap: one from x 0 to 100
// and one starting at 100 fail the test 100 < 100.
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Rectangles are compared in screen pixels, after the canvas's scaling. The object must sit under
// a canvas, as the lookup is not checked.
Rect on_screen(const engine::GameObject& o) {
  return o.get_component_in_parent<engine::Canvas>()->canvas_to_screen(
      engine::RectTransform::rect_of(o));
}

struct MenuLayoutTest : MenuScene {
  std::vector<Placed> controls() {
    std::vector<Placed> out;
    for (const engine::Selectable* s : engine.find_objects_of_type<engine::Selectable>())
      out.push_back({s->game_object().name(), on_screen(s->game_object())});
    return out;
  }
  // Leaves out the direct children of `except`, since the notice's own text lies inside its panel
  // and would count as covered. Empty texts draw nothing and are skipped too.
  std::vector<Placed> texts(const engine::GameObject& except) {
    std::vector<Placed> out;
    for (const engine::Text* t : engine.find_objects_of_type<engine::Text>())
      if (!t->text().empty() && t->game_object().parent() != &except)
        out.push_back({t->game_object().name(), on_screen(t->game_object())});
    return out;
  }

  // Shows only `screen` of the menu's screens, as its own button would.
  void show_only(const std::string& screen) {
    // A name that the scene lacks is passed over. The frame after the loop lets the screen that
    // was just switched on run before it is measured.
    for (const char* s :
         {"MainMenuPanel", "TruckSelection", "LevelSelectionScreen", "Settings", "ExitPanel"})
      if (engine::GameObject* o = engine.active_scene()->find(s)) o->set_active(s == screen);
    engine.step(kDt);
  }
};

TEST_F(MenuLayoutTest, NoControlsOverlapAndTheSaveNoticeKeepsClear) {
  for (const Shape& shape : kShapes) {
    ui.set_screen_size(shape.screen);
    open_menu();
    // The search includes inactive objects, as the notice may be hidden.
    game::SaveNotice& notice = *engine.find_object_of_type<game::SaveNotice>(true);
    for (const char* screen :
         {"MainMenuPanel", "TruckSelection", "LevelSelectionScreen", "Settings", "ExitPanel"}) {
      SCOPED_TRACE(std::string(shape.name) + ", " + screen);
      show_only(screen);
      const auto shown = controls();
      // With an empty list the pair loop below would pass without comparing anything.
      ASSERT_GE(shown.size(), 3u) << "the screen is up";
      for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
          EXPECT_FALSE(overlap(shown[i].r, shown[j].r))
              << describe(shown[i]) << " overlaps " << describe(shown[j]);

      // The panel is shown first, then moved clear, and measured last, so the rectangle is its
      // final place. The list of controls was taken before this and does not change.
      notice.panel->set_active(true);
      notice.keep_clear();
      const Placed line{"SaveNoticePanel", on_screen(*notice.panel)};
      for (const auto& list : {shown, texts(*notice.panel)})
        for (const Placed& p : list)
          EXPECT_FALSE(overlap(line.r, p.r)) << describe(line) << " covers " << describe(p);
      // Hidden again so that the next screen is measured without it.
      notice.panel->set_active(false);
    }
  }
}

}  // namespace
}  // namespace test
