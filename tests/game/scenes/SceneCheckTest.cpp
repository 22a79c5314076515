/*
 * Builds a one-canvas scene with deliberate mistakes and compares the full list of problems that
 * SceneCheck reports. Menu supplies the references and operations to check, and the buttons bind
 * to it by name. The comparison is exact, so the order counts, and correct bindings or optional
 * references must add nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/scenes/SceneCheck.h"
#include "game/scenes/UiKit.h"

namespace {

struct Menu : engine::Behaviour {
  engine::Ref<engine::GameObject> panel{this, "panel"};
  // Marked optional by the last argument, so leaving it unset is not reported, unlike panel.
  engine::Ref<engine::GameObject> extra{this, "extra", true};
  engine::RefList<engine::GameObject> pages{this, "pages"};
  Menu() {
    bind_operation("Play", &Menu::Play);
    bind_operation("Pick", &Menu::Pick);
  }
  void Play() {}
  void Pick(int) {}
};

TEST(SceneCheckTest, ReportsUnsetReferencesAndBrokenBindings) {
  engine::Engine e;
  e.add_scene("Menu", [](engine::Scene& s) {
    game::UiKit ui(s);
    auto& canvas = ui.canvas("Canvas");
    auto& menu = canvas.add_component<Menu>();
    menu.pages.push_back(engine::Ref<engine::GameObject>(canvas));
    // An empty second entry, reported by its index as pages[1].
    menu.pages.push_back({});
    ui.button(canvas, "Play", {}, "Play", &menu, "Play");
    ui.button(canvas, "Typo", {}, "?", &menu, "Plya");
    ui.button(canvas, "Pick", {}, "3", &menu, "Pick", std::string("three"));
    ui.button(canvas, "Good", {}, "3", &menu, "Pick", 3);
  });
  e.load_scene("Menu");
  const auto problems = game::SceneCheck::problems(*e.active_scene());
  const std::vector<std::string> expected = {
      "Canvas: Menu.panel is not set",
      "Canvas: Menu.pages[1] is not set",
      "Canvas/Typo (click): bound to Menu.Plya, which is not an operation of it",
      "Canvas/Pick (click): Menu.Pick does not take the bound argument",
  };
  EXPECT_EQ(problems, expected);
}

}  // namespace
