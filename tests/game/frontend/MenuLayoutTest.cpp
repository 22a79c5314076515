// The menu's screens at the shapes players hold: phones in landscape (844×390, 667×375), a 4:3
// tablet, a 16:9 laptop, and desktop windows stood up (9:16, 2:3). Every control must be whole on
// screen, reachable at its centre and apart from the others (a tap would reach the wrong one, or
// both); in landscape it must also take a fingertip, and on the phone every text must be
// readable; the save notice, when shown, may cover neither a control nor a text.
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/ScreenRules.h"
#include "game/frontend/MenuScene.h"
#include "game/presentation/SaveNotice.h"

namespace test {
namespace {

using screen::describe;
using screen::overlap;
using screen::Placed;

constexpr const char* kScreens[] = {"MainMenuPanel", "TruckSelection",      "LevelSelectionScreen",
                                    "Settings",      "ControlsLayoutPanel", "ExitPanel"};

struct MenuLayoutTest : MenuScene {
  std::vector<Placed> texts(const engine::GameObject& except) {
    std::vector<Placed> out;
    for (const engine::Text* t : engine.find_objects_of_type<engine::Text>())
      if (!t->text().empty() && t->game_object().parent() != &except)
        out.push_back({t->game_object().name(), screen::on_screen(t->game_object())});
    return out;
  }

  // Shows only `screen` of the menu's screens, as its own button would.
  void show_only(const std::string& screen) {
    for (const char* s : kScreens)
      if (engine::GameObject* o = engine.active_scene()->find(s)) o->set_active(s == screen);
    engine.step(kDt);
  }
};

TEST_F(MenuLayoutTest, EveryScreenKeepsItsControlsApartWholeAndFingerSized) {
  auto& scheme = engine::ControlSettings::instance();
  for (const screen::Shape& shape : screen::kShapes) {
    ui.set_screen_size(shape.css);
    open_menu();
    game::SaveNotice& notice = *engine.find_object_of_type<game::SaveNotice>(true);
    for (const char* screen : kScreens)
      // The layout mode shows the stand-ins of the chosen steering scheme.
      for (int s = 0; s < (screen == std::string("ControlsLayoutPanel") ? 4 : 1); ++s) {
        scheme.set_scheme(static_cast<engine::SteeringScheme>(s));
        SCOPED_TRACE(std::string(shape.name) + ", " + screen + ", scheme " + std::to_string(s));
        show_only(screen);
        if (screen == std::string("TruckSelection")) {
          // The garage's "not enough coins" popup over its buttons.
          EXPECT_EQ(screen::problems(engine, ui, shape), std::vector<std::string>{});
          obj("Popup").set_active(true);
          engine.step(kDt);
        }
        const auto shown = screen::controls(engine);
        ASSERT_GE(shown.size(), 3u) << "the screen is up";
        EXPECT_EQ(screen::problems(engine, ui, shape), std::vector<std::string>{});
        if (screen == std::string("TruckSelection")) obj("Popup").set_active(false);

        notice.panel->set_active(true);
        notice.keep_clear();
        const Placed line{"SaveNoticePanel", screen::on_screen(*notice.panel)};
        for (const auto& list : {shown, texts(*notice.panel)})
          for (const Placed& p : list)
            EXPECT_FALSE(overlap(line.r, p.r)) << describe(line) << " covers " << describe(p);
        notice.panel->set_active(false);
      }
  }
  scheme.set_scheme(engine::ControlSettings::kDefaultScheme);
}

// The first launch's consent question, over the title, with the privacy note in the corner.
TEST_F(MenuLayoutTest, TheConsentQuestionKeepsItsAnswersApartWholeAndFingerSized) {
  for (const screen::Shape& shape : screen::kShapes) {
    SCOPED_TRACE(shape.name);
    ui.set_screen_size(shape.css);
    engine.load_scene(game::kStartupScene);
    engine.step(kDt);
    obj("TermsPanel").set_active(true);
    obj("PrivacyButton").set_active(true);
    engine.step(kDt);
    ASSERT_EQ(screen::controls(engine).size(), 2u) << "Yes and No";
    EXPECT_EQ(screen::problems(engine, ui, shape), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace test
