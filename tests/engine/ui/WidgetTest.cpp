/*
 * Checks widget layout, input and drawing through the public UI calls, with a real engine and
 * UiSystem and no window. The fixture loads a one-canvas scene and adds a probe object whose
 * operations write their name and argument to a list, so a test can compare the order and content
 * of what the controls sent. Pointer input goes in through the UiSystem, which picks the control;
 * layout is read back through RectTransform::rect_of and the canvas. No test steps the engine, so
 * the effects checked must hold as soon as a call returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using engine::Button;
using engine::Canvas;
using engine::Engine;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::RectTransform;
using engine::Slider;
using engine::UiSystem;
using engine::Vec2;

namespace {

// Records the operations controls call on it, with their arguments.
struct Probe : engine::Behaviour {
  std::vector<std::string> calls;
  // Controls look an operation up by its string at run time, so the text given to add_on_click,
  // add_on_pressed and the like must match a name bound here; the compiler cannot catch a
  // mismatch.
  Probe() {
    bind_operation("ButtonClicked", &Probe::ButtonClicked);
    bind_operation("Pressed", &Probe::Pressed);
    bind_operation("Released", &Probe::Released);
    bind_operation("Sensitivity", &Probe::Sensitivity);
  }
  void ButtonClicked(int mission) { calls.push_back("click " + std::to_string(mission)); }
  void Pressed(std::string which) { calls.push_back("down " + which); }
  void Released(std::string which) { calls.push_back("up " + which); }
  // std::to_string writes six decimals, so 2 is recorded as "value 2.000000"; expected strings
  // must be built the same way.
  void Sensitivity(float v) { calls.push_back("value " + std::to_string(v)); }
};

// The canvas and probe pointers belong to the loaded scene and hold while "Menu" stays loaded. At
// 1920x1080 the canvas scale is 1, so pointer positions in pixels and widget positions in canvas
// units are the same numbers until a test changes the screen size.
struct WidgetTest : ::testing::Test {
  Engine engine;
  UiSystem ui{{1920.0f, 1080.0f}};
  GameObject* canvas = nullptr;
  Probe* probe = nullptr;

  WidgetTest() {
    engine.add_scene("Menu", [](engine::Scene& s) { s.create("Canvas").add_component<Canvas>(); });
    engine.load_scene("Menu");
    // The builder given to add_scene makes the canvas, so the lookup has to come after load_scene.
    canvas = engine.active_scene()->find("Canvas");
    probe = &engine.active_scene()->create("probe").add_component<Probe>();
  }

  // A widget of `size` canvas units centred at `centre`, measured from the top-left corner.
  GameObject& widget(const std::string& name, Vec2 centre, Vec2 size,
                     GameObject* parent = nullptr) {
    GameObject& o = engine.active_scene()->create(name, parent ? parent : canvas);
    // Anchoring to the parent's top-left with a middle pivot makes the offset the widget's centre:
    // centre {500, 300} with size {400, 200} gives the rect 300, 200, 400, 200. With a parent, the
    // centre counts from that parent's corner instead of the canvas's.
    o.add_component<RectTransform>().place({0, 0}, {0.5f, 0.5f}, centre, size);
    return o;
  }
  // A button reaches 100 units to either side of its centre and 50 above and below: one at {300,
  // 300} covers x 200 to 400 and y 250 to 350. Taps meant to miss must land outside that.
  Button& button(const std::string& name, Vec2 centre, GameObject* parent = nullptr) {
    GameObject& o = widget(name, centre, {200, 100}, parent);
    o.add_component<Image>();
    return o.add_component<Button>();
  }
  void tap(int pointer, Vec2 at) {
    ui.pointer_down(pointer, at);
    ui.pointer_up(pointer, at);
  }
};

TEST_F(WidgetTest, CanvasScalesTheReferenceLayoutToTheWindowAndKeepsEdgeAnchors) {
  // A 100x50 badge anchored 20 units in from the bottom-right corner.
  GameObject& badge = engine.active_scene()->create("badge", canvas);
  // Anchor and pivot are both the bottom-right corner, so the negative offset pulls the badge
  // inwards: on a 1920x1080 canvas its corner lies at 1900, 1060.
  badge.add_component<RectTransform>().place({1, 1}, {1, 1}, {-20, -20}, {100, 50});
  struct Case {
    Vec2 screen;
    float scale;
    Vec2 canvas_size;
  };
  // The square root of 1.25 × 1 is about 1.118, so a 2400x1080 window holds about 2146.6 x 966
  // canvas units: wider than the reference and less tall.
  const float wide = std::sqrt(2400.0f / 1920.0f);  // log-average of 1.25 and 1
  for (const Case& c :
       {Case{{1920, 1080}, 1.0f, {1920, 1080}}, Case{{960, 540}, 0.5f, {1920, 1080}},
        Case{{2400, 1080}, wide, {2400 / wide, 1080 / wide}}}) {
    ui.set_screen_size(c.screen);
    const Canvas& cv = *canvas->get_component<Canvas>();
    EXPECT_NEAR(cv.scale_factor(), c.scale, 1e-4f);
    const Rect r = RectTransform::rect_of(badge);
    EXPECT_NEAR(r.x + r.w, c.canvas_size.x - 20, 1e-2f) << c.screen.x;
    EXPECT_NEAR(r.y + r.h, c.canvas_size.y - 20, 1e-2f) << c.screen.x;
    // The margin scales with everything else: 20 units are 10 px at scale 0.5, which puts the
    // badge's right edge at 950 on a 960 px window.
    EXPECT_NEAR(cv.canvas_to_screen(r).x + cv.canvas_to_screen(r).w, c.screen.x - 20 * c.scale,
                1e-2f);
  }
}

TEST_F(WidgetTest, ACanvasWithAFloorShrinksItsScaleRatherThanItsWidth) {
  // Two 700-unit bars anchored to opposite sides: on a stood-up window the blended scale would
  // leave 1176 units across them, and they would cross.
  Canvas& cv = *canvas->get_component<Canvas>();
  cv.set_min_size({1600, 0});
  GameObject& left = engine.active_scene()->create("left", canvas);
  left.add_component<RectTransform>().place({0, 1}, {0, 1}, {20, -20}, {700, 100});
  GameObject& right = engine.active_scene()->create("right", canvas);
  right.add_component<RectTransform>().place({1, 1}, {1, 1}, {-20, -20}, {700, 100});
  struct Case {
    Vec2 screen;
    float scale;
  };
  // At 600x900 the blend would be about 0.51, so the floor takes over: 600 / 1600 = 0.375. At
  // 1024x768 the blend is about 0.616 and leaves some 1663 units, already above 1600, so it stands
  // unchanged. The three cases thus cover the floor both idle and at work.
  for (const Case& c : {Case{{1920, 1080}, 1.0f}, Case{{600, 900}, 600.0f / 1600.0f},
                        Case{{1024, 768}, std::sqrt(1024.0f / 1920 * 768.0f / 1080)}}) {
    ui.set_screen_size(c.screen);
    EXPECT_NEAR(cv.scale_factor(), c.scale, 1e-4f) << c.screen.x;
    EXPECT_GE(cv.size().x, 1600.0f - 0.01f) << c.screen.x;
    const Rect l = RectTransform::rect_of(left), r = RectTransform::rect_of(right);
    // The left bar ends at 720 and the right one starts 720 short of the canvas width, so they
    // stay apart while the width exceeds 1440; at the floor of 1600 the right bar starts at 880.
    EXPECT_LT(l.x + l.w, r.x) << c.screen.x;
    EXPECT_NEAR(r.x + r.w, cv.size().x - 20, 1e-2f) << c.screen.x;
  }
}

TEST_F(WidgetTest, StretchedAndNestedRectsFollowTheirParents) {
  GameObject& panel = widget("panel", {500, 300}, {400, 200});
  GameObject& inner = engine.active_scene()->create("inner", &panel);
  // The inset is taken from all four sides: 400x200 at 300, 200 becomes 380x180 at 310, 210.
  inner.add_component<RectTransform>().stretch(10);
  GameObject& group = engine.active_scene()->create("group", &inner);  // no RectTransform
  GameObject& corner = engine.active_scene()->create("corner", &group);
  corner.add_component<RectTransform>().place({0, 0}, {0, 0}, {5, 5}, {20, 20});

  EXPECT_EQ(RectTransform::rect_of(panel), (Rect{300, 200, 400, 200}));
  EXPECT_EQ(RectTransform::rect_of(inner), (Rect{310, 210, 380, 180}));
  // An object without a RectTransform passes its parent's rect through, so the corner's offset of
  // 5, 5 counts from 310, 210 and lands on 315, 215.
  EXPECT_EQ(RectTransform::rect_of(group), RectTransform::rect_of(inner));
  EXPECT_EQ(RectTransform::rect_of(corner), (Rect{315, 215, 20, 20}));
}

TEST_F(WidgetTest, SliderNotifiesOnlyWhenItsValueReallyChanges) {
  Slider& s = widget("slider", {960, 540}, {400, 40}).add_component<Slider>();
  s.set_range(0, 4);
  // With the last argument true the operation receives the slider's new value in place of the
  // empty stored argument, which is why the probe's first entry reads 2.
  s.add_on_value_changed(*probe, "Sensitivity", {}, true);
  std::vector<float> seen;
  s.on_value_changed.add_fn(nullptr, [&](float v) { seen.push_back(v); });

  s.set_value(2);
  s.set_value(2);                   // same value: silent
  s.set_value(9);                   // clamped to 4: one change
  s.set_value(5);                   // clamped to 4 again: silent
  s.set_value_without_notify(1);    // moved silently
  s.set_value(1);                   // already 1: silent
  // The bar spans x 760 to 1160, so 1060 is 300 of 400 units along it, and 0.75 of the range 0 to
  // 4 is 3.
  ui.pointer_down(0, {1060, 540});  // three quarters along the bar: 3
  ui.pointer_move(0, {1060, 540});  // no movement: silent
  ui.pointer_move(0, {1160, 540});  // to the right end
  ui.pointer_up(0, {1160, 540});

  // The silent move to 1 leaves no entry, yet it does change the value: without it the jump to 3
  // would start from 4.
  EXPECT_EQ(seen, (std::vector<float>{2, 4, 3, 4}));
  EXPECT_EQ(probe->calls.size(), 4u) << "bindings follow the same rule";
  EXPECT_EQ(probe->calls.front(), "value " + std::to_string(2.0f));
}

TEST_F(WidgetTest, AClickReachesTheBoundOperationWithItsArgument) {
  Button& b = button("mission3", {300, 300});
  b.add_on_click(*probe, "ButtonClicked", 3);
  int code_handler = 0;
  b.on_click.add_fn(nullptr, [&] { ++code_handler; });

  tap(UiSystem::kMousePointer, {300, 300});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"click 3"}));
  EXPECT_EQ(code_handler, 1);

  // Pressed on the button, lifted beside it: no click.
  ui.pointer_down(0, {300, 300});
  // The button ends at x 400 and y 350, so this lift is well outside it, and the probe's list must
  // stay at the one click from before.
  ui.pointer_up(0, {700, 700});
  EXPECT_EQ(probe->calls.size(), 1u);
  EXPECT_TRUE(b.is_bound_to("ButtonClicked", "Probe"));
  // The type of the target has to match as well as the operation's name.
  EXPECT_FALSE(b.is_bound_to("ButtonClicked", "LevelSelection"));
}

TEST_F(WidgetTest, TwoPointersHoldTwoControlsAtOnce) {
  Button& brake = button("brake", {200, 900});
  Button& gas = button("gas", {1700, 900});
  brake.add_on_pressed(*probe, "Pressed", std::string("brake"));
  brake.add_on_released(*probe, "Released", std::string("brake"));
  gas.add_on_pressed(*probe, "Pressed", std::string("gas"));
  gas.add_on_released(*probe, "Released", std::string("gas"));

  ui.pointer_down(0, {200, 900});
  ui.pointer_down(1, {1700, 900});
  EXPECT_TRUE(brake.is_pressed());
  EXPECT_TRUE(gas.is_pressed());
  // Each pointer id keeps its own pressed control, so a second finger going down must not replace
  // or release the first.
  EXPECT_EQ(ui.pressed_by(0), &brake);
  EXPECT_EQ(ui.pressed_by(1), &gas);

  // The release goes to the control this pointer went down on, not to whatever lies under the
  // lift; gas covers x 1600 to 1800 and y 850 to 950. Pointer 0 is untouched, so the brake stays
  // held.
  ui.pointer_up(1, {1000, 500});  // slides off the pedal before lifting: still a release
  EXPECT_TRUE(brake.is_pressed());
  EXPECT_FALSE(gas.is_pressed());
  ui.pointer_up(0, {200, 900});
  EXPECT_EQ(probe->calls,
            (std::vector<std::string>{"down brake", "down gas", "up gas", "up brake"}));
}

TEST_F(WidgetTest, OnlyTheTopmostActiveInteractableControlIsHit) {
  Button& under = button("under", {960, 540});  // drawn first, so the panel covers it
  // The panel's top-left corner is at 560, 240, so its child at {400, 300} has its centre on 960,
  // 540, the same point as the button beneath. One tap there has both buttons as candidates.
  GameObject& panel = widget("panel", {960, 540}, {800, 600});
  Button& on_panel = button("on_panel", {400, 300}, &panel);  // the centre of the panel
  under.add_on_click(*probe, "ButtonClicked", 1);
  on_panel.add_on_click(*probe, "ButtonClicked", 2);

  tap(0, {960, 540});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"click 2"}));

  on_panel.set_interactable(false);
  tap(0, {960, 540});
  EXPECT_EQ(probe->calls.size(), 1u) << "a non-interactable control still shields what is under it";

  panel.set_active(false);
  EXPECT_EQ(ui.hit_test({960, 540}), &under) << "an inactive panel neither takes nor blocks";
  // Made interactable again before the tap, so that the inactive parent alone is what keeps this
  // button out of the hit test.
  on_panel.set_interactable(true);
  tap(0, {960, 540});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"click 2", "click 1"}))
      << "the inactive panel's own button never fires";
}

TEST_F(WidgetTest, AMissingTargetEndsOnlyItsOwnBinding) {
  engine::LogCapture log;
  Button& b = button("b", {300, 300});
  GameObject& gone = engine.active_scene()->create("gone");
  // The doomed binding is added first, so the test also shows that the one after it still runs.
  b.add_on_click(gone.add_component<Probe>(), "ButtonClicked", 7);
  b.add_on_click(*probe, "ButtonClicked", 8);
  // No frame passes between this and the taps, so the binding has to see at once that its target
  // has gone.
  engine.destroy(gone);

  tap(0, {300, 300});
  tap(0, {300, 300});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"click 8", "click 8"}));
  // Two taps meet the missing target twice but leave one line in the log.
  EXPECT_EQ(log.count("ButtonClicked"), 1) << "reported once per control and operation";
}

TEST_F(WidgetTest, DrawListWalksParentsBeforeChildrenAndCanvasesBySortOrder) {
  GameObject& panel = widget("panel", {960, 540}, {800, 600});
  panel.add_component<Image>();
  GameObject& label = widget("label", {10, 10}, {20, 20}, &panel);
  label.add_component<engine::Text>("Coins : 0");
  GameObject& hidden = widget("hidden", {10, 10}, {20, 20}, &panel);
  // A disabled graphic gives no draw item, so "hidden" must be absent from the order below.
  hidden.add_component<Image>().set_enabled(false);
  GameObject& overlay_canvas = engine.active_scene()->create("Overlay");
  overlay_canvas.add_component<Canvas>().set_sort_order(10);
  GameObject& fade = engine.active_scene()->create("fade", &overlay_canvas);
  fade.add_component<Image>();
  // The overlay's 10 against 0 here puts the overlay's contents after everything on the main
  // canvas.
  canvas->get_component<Canvas>()->set_sort_order(0);

  // An object's outline goes with each of its graphics; a disabled one draws none.
  const auto& glow = label.add_component<engine::Outline>();
  panel.add_component<engine::Outline>().set_enabled(false);
  // The label now holds a Text and an Image, and the list has an item per graphic, not per object:
  // hence "label" twice, with the same rect and the same outline.
  label.add_component<Image>();

  std::vector<std::string> order;
  const auto list = ui.draw_list();
  for (const auto& item : list) order.push_back(item.object->name());
  EXPECT_EQ(order, (std::vector<std::string>{"panel", "label", "label", "fade"}));
  // The panel does have an Outline, but a disabled one, so its item carries null.
  EXPECT_EQ(list[0].outline, nullptr);
  EXPECT_EQ(list[1].outline, &glow);
  EXPECT_EQ(list[2].outline, &glow);
  EXPECT_EQ(list[1].screen_rect, list[2].screen_rect);
  EXPECT_EQ(list.back().rect, (Rect{0, 0, 1920, 1080})) << "unanchored: fills the canvas";
}

}  // namespace
