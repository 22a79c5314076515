#include <gtest/gtest.h>

#include "engine/controls/ControlIndicator.h"
#include "engine/controls/JoystickWidget.h"
#include "engine/controls/OnScreenControls.h"
#include "engine/controls/PedalWidget.h"
#include "engine/controls/SteeringWheelWidget.h"
#include "engine/core/Engine.h"
#include "engine/input/DriverControls.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicle/ControlSettings.h"

using namespace engine;

namespace {

struct OnScreenControlsTest : ::testing::Test {
  Engine e;
  UiSystem ui{Vec2(1920, 1080)};
  DriverControls& dc = DriverControls::instance();
  OnScreenControls* controls = nullptr;
  GameObject* pause_panel = nullptr;

  GameObject& widget(Scene& s, GameObject& parent, const char* name, Vec2 centre, Vec2 size) {
    GameObject& o = s.create(name, &parent);
    o.add_component<RectTransform>().place({0, 0}, {0.5f, 0.5f}, centre, size);
    return o;
  }
  void SetUp() override {
    dc.reset();
    ControlSettings::instance().reset();
    e.add_scene("Hud", [this](Scene& s) {
      GameObject& canvas = s.create("Canvas");
      canvas.add_component<Canvas>();
      GameObject& buttons = widget(s, canvas, "Buttons", {960, 540}, {1920, 1080});
      widget(s, buttons, "Left", {150, 900}, {200, 200}).add_component<PedalWidget>(dc.left());
      GameObject& pedals = widget(s, canvas, "Pedals", {960, 540}, {1920, 1080});
      widget(s, pedals, "Gas", {1750, 900}, {200, 200}).add_component<PedalWidget>(dc.accelerate());
      GameObject& wheel = widget(s, canvas, "Wheel", {300, 800}, {400, 400});
      wheel.add_component<SteeringWheelWidget>(dc.wheel());
      widget(s, wheel, "WheelMark", {0, 0}, {40, 40})
          .add_component<ControlIndicator>(dc.wheel(), 170.0f);
      GameObject& stick = widget(s, canvas, "Stick", {300, 800}, {400, 400});
      stick.add_component<JoystickWidget>(dc.joystick());
      widget(s, stick, "Knob", {0, 0}, {120, 120})
          .add_component<ControlIndicator>(dc.joystick(), 140.0f);
      // A pause panel over everything, as a mission's pause shows it: it catches every press.
      GameObject& pause = widget(s, canvas, "PausePanel", {960, 540}, {1920, 1080});
      pause.add_component<Image>();
      pause.set_active(false);
      pause_panel = &pause;
      controls = &canvas.add_component<OnScreenControls>();
      controls->buttons = buttons;
      controls->pedals = pedals;
      controls->wheel = wheel;
      controls->joystick = stick;
    });
    e.load_scene("Hud");
    e.step(0.01);
  }
  // Where an indicator's centre is drawn, canvas units.
  Vec2 centre_of(const char* name) {
    const Rect r = RectTransform::rect_of(*e.find(name));
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  DriverInput read() const {
    return dc.read(InputState(), ControlSettings::instance().scheme(), 2.0f);
  }
};

TEST_F(OnScreenControlsTest, TwoThumbsSteerAndAccelerateWithTheButtons) {
  // Separate pointer ids keep the two presses apart, so lifting one must not release the other.
  ui.pointer_down(1, {150, 900});
  ui.pointer_down(2, {1750, 900});
  EXPECT_LT(read().steer, 0.0f);
  EXPECT_GT(read().throttle, 0.0f);
  ui.pointer_up(1, {150, 900});
  EXPECT_EQ(read().steer, 0.0f);
  EXPECT_GT(read().throttle, 0.0f) << "the other thumb still holds the accelerator";
  ui.pointer_up(2, {1750, 900});
  EXPECT_EQ(read().throttle, 0.0f);
}

TEST_F(OnScreenControlsTest, OnlyTheChosenSchemesControlsShowAndWork) {
  ControlSettings::instance().set_scheme(SteeringScheme::SteeringWheel);
  e.step(0.01);
  EXPECT_FALSE(e.find("Buttons"));
  ASSERT_TRUE(e.find("Wheel"));
  // Grab the top of the wheel and sweep a quarter turn clockwise: steers right.
  ui.pointer_down(3, {300, 650});
  // From 150 above the centre at (300, 800) to 150 right of it. As y grows downwards, that is a
  // quarter turn clockwise.
  ui.pointer_move(3, {450, 800});
  EXPECT_GT(read().steer, 0.0f);
  e.step(0.01);
  // The wheel's top mark has gone a quarter turn round, to the right of the centre.
  EXPECT_NEAR(centre_of("WheelMark").x, 300 + 170, 2);
  EXPECT_NEAR(centre_of("WheelMark").y, 800, 2);
  ui.pointer_up(3, {450, 800});
  // The controls are advanced directly for one second, enough for the wheel to spring back to
  // exactly 0. The mark follows only on the engine step after that.
  for (int i = 0; i < 100; ++i) dc.update(0.01);
  EXPECT_EQ(read().steer, 0.0f) << "springs back once let go";
  e.step(0.01);
  EXPECT_NEAR(centre_of("WheelMark").y, 800 - 170, 2) << "and its mark back to the top";

  ControlSettings::instance().set_scheme(SteeringScheme::Joystick);
  e.step(0.01);
  EXPECT_FALSE(e.find("Pedals"));
  ui.pointer_down(4, {300, 800});
  // The pad is 400 wide, so 200 up from its centre is the edge, while the knob is drawn only its
  // own 140 units away.
  ui.pointer_move(4, {300, 600});  // pushed forward, to the pad's edge
  EXPECT_GT(read().throttle, 0.5f);
  e.step(0.01);
  EXPECT_NEAR(centre_of("Knob").x, 300, 2);
  EXPECT_NEAR(centre_of("Knob").y, 800 - 140, 2) << "the knob goes up with the stick";
  ui.pointer_up(4, {300, 600});
  e.step(0.01);
  EXPECT_NEAR(centre_of("Knob").y, 800, 2) << "and back to the centre once let go";
  ui.pointer_down(4, {300, 800});
  // The pointer is deliberately never lifted, so only hiding the joystick can bring the throttle
  // back to 0.
  ui.pointer_move(4, {300, 600});
  ControlSettings::instance().set_scheme(SteeringScheme::TouchButtons);
  e.step(0.01);
  EXPECT_EQ(read().throttle, 0.0f) << "a control hidden under a thumb lets go";
}

// The pause as a mission does it: the driving controls hidden and the panel shown; the resume
// shows the controls first and then hides the panel, in the one tap on Resume.
TEST_F(OnScreenControlsTest, AThumbKeptOnTheAcceleratorThroughAPauseDrivesAsPlayResumes) {
  GameObject& pedals = *e.find("Pedals");
  GameObject& pause = *pause_panel;
  auto pause_game = [&] {
    pedals.set_active(false);
    pause.set_active(true);
    e.step(0.01);
  };
  auto resume = [&] {
    pedals.set_active(true);
    pause.set_active(false);
    e.step(0.01);
    e.step(0.01);
  };
  ui.pointer_down(1, {1750, 900});
  ASSERT_GT(read().throttle, 0.0f);
  pause_game();
  EXPECT_EQ(read().throttle, 0.0f) << "a hidden pedal lets go";
  ui.pointer_down(2, {960, 540});  // the other thumb taps the panel (Resume)
  ui.pointer_up(2, {960, 540});
  resume();
  EXPECT_GT(read().throttle, 0.0f) << "the thumb still on GO drives without a new press";
  ui.pointer_up(1, {1750, 900});
  EXPECT_EQ(read().throttle, 0.0f) << "and lifting it lets go";

  // A thumb lifted during the pause is not pressed again, and one that slid off the pedal
  // while paused does not press it either.
  ui.pointer_down(3, {1750, 900});
  ui.pointer_down(4, {1750, 900});
  pause_game();
  ui.pointer_up(3, {1750, 900});
  ui.pointer_move(4, {960, 300});
  resume();
  EXPECT_EQ(read().throttle, 0.0f);
  ui.pointer_up(4, {960, 300});
  EXPECT_EQ(read().throttle, 0.0f);
  EXPECT_EQ(ui.pointers_down(), 0u);
}

}  // namespace
