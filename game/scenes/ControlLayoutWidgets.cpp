#include "game/scenes/ControlLayoutWidgets.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiStyle.h"

namespace game {

using engine::GameObject;
using Place = UiKit::Place;

UiKit::Place ControlLayoutWidgets::place(ControlLayout::Control control) {
  const auto& p = ControlLayout::default_place(control);
  return Place::at(p.anchor, p.offset, p.size);
}

UiKit::Place ControlLayoutWidgets::minimap_place() {
  const auto& p = ControlLayout::minimap_place();
  return Place::at(p.anchor, p.offset, p.size);
}

OnScreenLayout& ControlLayoutWidgets::gameplay(
    UiKit& ui, GameObject& holder, const std::array<GameObject*, ControlLayout::kCount>& controls,
    GameObject& minimap) {
  auto& layout = holder.add_component<OnScreenLayout>();
  for (GameObject* c : controls) layout.controls.push_back(engine::Ref<GameObject>(c));
  layout.followers.push_back(engine::Ref<GameObject>(minimap));
  // Where the objective line sits, below the top row: the notice shows before any objective.
  GameObject& notice = ui.box(holder, "LayoutNotice", Place::at({0.5f, 0}, {0, 420}, {1200, 70}));
  notice.add_component<engine::Image>().set_color(UiStyle::kDim);
  notice.get_component<engine::Image>()->set_raycast_target(false);
  ui.text(notice, "LayoutNoticeText", Place::centre({0, 0}, {1180, 64}),
          ControlLayout::kReplacedNotice, 38, UiStyle::kAccent);
  notice.set_active(false);
  layout.notice = notice;
  return layout;
}

ControlLayoutEditor& ControlLayoutWidgets::settings_mode(UiKit& ui, GameObject& canvas,
                                                         GameObject& settings) {
  GameObject& panel = ui.panel(canvas, "ControlsLayoutPanel", UiStyle::kBackdrop);
  panel.set_active(false);
  auto& editor = panel.add_component<ControlLayoutEditor>();
  editor.settingsScreen = settings;

  // Where the minimap sits in a mission, so the player sees what to keep clear of.
  auto& map = ui.image(panel, "LayoutMinimap", minimap_place(),
                       engine::Color{0.45f, 0.6f, 0.4f, 0.5f}, "ui/rounded");
  map.set_raycast_target(false);
  ui.text(map.game_object(), "LayoutMinimapLabel", Place::centre({0, 0}, {260, 80}), "Minimap", 40,
          engine::Color{1, 1, 1, 0.7f})
      .set_raycast_target(false);
  editor.followers.push_back(engine::Ref<GameObject>(map.game_object()));

  // The stand-ins, on an area the size of the HUD's, drawn as the controls are.
  GameObject& area = ui.panel(panel, "LayoutArea");
  struct Look {
    const char* label;
    const char* sprite;
    engine::Color colour;
    int font;
  };
  const std::array<Look, ControlLayout::kCount> looks = {{
      {"<", "ui/rounded", UiStyle::kNeutral, 110},
      {">", "ui/rounded", UiStyle::kNeutral, 110},
      {"GO", "ui/rounded", UiStyle::kGo, 54},
      {"BRAKE", "ui/rounded", UiStyle::kDanger, 40},
      {"WHEEL", "ui/ring", UiStyle::kNeutral, 48},
      {"STICK", "ui/circle", engine::Color{0.3f, 0.4f, 0.55f, 0.85f}, 48},
      {"HONK", "ui/rounded", UiStyle::kAccent, 36},
  }};
  for (int c = 0; c < ControlLayout::kCount; ++c) {
    const Look& look = looks[static_cast<std::size_t>(c)];
    const std::string name =
        std::string("Layout") + ControlLayout::kNames[static_cast<std::size_t>(c)];
    const Place p = place(static_cast<ControlLayout::Control>(c));
    GameObject& mock = ui.box(area, name, p);
    mock.add_component<engine::Image>(look.sprite, look.colour);
    mock.add_component<LayoutHandle>(editor, c);
    ui.text(mock, name + "Label", Place::centre({0, 0}, p.size), look.label, look.font)
        .set_raycast_target(false);
    auto& mark = ui.image(mock, name + "Mark", {{0, 0}, {0, 0}, p.size, {0, 0}},
                          engine::Color::white(), "ui/frame");
    // The frame fills its stand-in whatever size it is given.
    auto* frame = mark.game_object().get_component<engine::RectTransform>();
    frame->set_anchors({0, 0}, {1, 1});
    frame->set_pivot({0.5f, 0.5f});
    frame->set_anchored_position({0, 0});
    frame->set_size_delta({12, 12});
    mark.set_raycast_target(false);
    mark.game_object().set_active(false);
    editor.mocks.push_back(engine::Ref<GameObject>(mock));
    editor.marks.push_back(engine::Ref<GameObject>(mark.game_object()));
  }

  // The buttons along the top, below the house banner, in the band the stand-ins never enter
  // (ControlLayout::kTopBand): what changes the layout from the left, the nudges from the right,
  // so a 4:3 screen, the narrowest, keeps both groups apart. What is selected, or what was in
  // the way, below them.
  struct Act {
    const char* name;
    const char* label;
    const char* op;
    engine::OpArg arg;
    engine::Color colour;
    float width;
  };
  const Act acts[] = {
      {"LayoutDone", "Done", "Done", {}, UiStyle::kGo, 150},
      {"LayoutMirror", "Left-handed", "Mirror", {}, UiStyle::kButton, 280},
      {"LayoutReset", "Reset", "Reset", {}, UiStyle::kDanger, 150},
      {"LayoutSmaller", "Smaller", "Smaller", {}, UiStyle::kNeutral, 170},
      {"LayoutLarger", "Larger", "Larger", {}, UiStyle::kNeutral, 150},
  };
  float x = 30;
  for (const Act& a : acts) {
    auto& b = ui.button(panel, a.name, Place::at({0, 0}, {x, 115}, {a.width, 128}), a.label,
                        &editor, a.op, a.arg, a.colour);
    b.game_object().get_component_in_children<engine::Text>(true)->set_font_size(40);
    if (a.op == std::string("Mirror"))
      editor.mirrorLabel = b.game_object().get_component_in_children<engine::Text>(true);
    x += a.width + 24;
  }
  const Act nudges[] = {
      {"LayoutLeft", "<", "Nudge", 0, UiStyle::kNeutral, 128},
      {"LayoutRight", ">", "Nudge", 1, UiStyle::kNeutral, 128},
      {"LayoutUp", "^", "Nudge", 2, UiStyle::kNeutral, 128},
      {"LayoutDown", "v", "Nudge", 3, UiStyle::kNeutral, 128},
  };
  x = -30 - 3 * (128 + 24);
  for (const Act& a : nudges) {
    ui.button(panel, a.name, Place::at({1, 0}, {x, 115}, {128, 128}), a.label, &editor, a.op, a.arg,
              a.colour);
    x += 128 + 24;
  }
  editor.readout = ui.text(panel, "LayoutReadout", Place::at({0, 0}, {30, 248}, {1500, 44}), "", 36,
                           UiStyle::kText, engine::TextAlignment::MiddleLeft);

  // On the settings screen, at the bottom left.
  ui.button(settings, "ControlsLayout", Place::at({0, 1}, {40, -40}, {420, 128}), "Controls layout",
            &editor, "Open", {}, UiStyle::kButton);
  return editor;
}

}  // namespace game
