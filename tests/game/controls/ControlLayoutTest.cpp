#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "game/controls/ControlLayout.h"

using engine::Vec2;
using game::ControlLayout;

namespace {

const Vec2 kHud{1920, 1080};  // canvas units

// The control's rectangle (x, y from the parent's top-left, w, h) for a place.
engine::Vec4 rect(const ControlLayout::Place& p, Vec2 parent = kHud) {
  const Vec2 pivot = p.anchor * parent + p.offset;
  return {pivot.x - p.anchor.x * p.size.x, pivot.y - p.anchor.y * p.size.y, p.size.x, p.size.y};
}

TEST(ControlLayoutTest, MovesResizesAndMirrorsAControlFromItsDefault) {
  ControlLayout l;
  EXPECT_TRUE(l.is_default());
  // The horn by default: 200×140, its bottom right corner 340 left of and 300 above the screen's.
  EXPECT_EQ(rect(l.place(ControlLayout::Horn, kHud)), engine::Vec4(1380, 640, 200, 140));

  l.move(ControlLayout::Horn, {-100, 50});
  l.resize(ControlLayout::Horn, 1.5f);
  // It grows away from its anchored corner, which moved with it.
  EXPECT_EQ(rect(l.place(ControlLayout::Horn, kHud)), engine::Vec4(1180, 620, 300, 210));

  // Left-handed: the same place seen in a mirror, and a drag to the right moves it right.
  l.set_mirrored(true);
  EXPECT_EQ(rect(l.place(ControlLayout::Horn, kHud)), engine::Vec4(440, 620, 300, 210));
  l.move(ControlLayout::Horn, {20, 0});
  EXPECT_EQ(rect(l.place(ControlLayout::Horn, kHud)), engine::Vec4(460, 620, 300, 210));
  // The steering goes to the right, "<" still left of ">"; a drag of "<" moves "<".
  EXPECT_EQ(rect(l.place(ControlLayout::SteerLeft, kHud)), engine::Vec4(1440, 840, 200, 200));
  EXPECT_EQ(rect(l.place(ControlLayout::SteerRight, kHud)), engine::Vec4(1680, 840, 200, 200));
  l.move(ControlLayout::SteerLeft, {-30, 0});
  EXPECT_EQ(rect(l.place(ControlLayout::SteerLeft, kHud)).x, 1410.0f);
  EXPECT_EQ(rect(l.place(ControlLayout::SteerRight, kHud)).x, 1680.0f);

  l.reset();
  EXPECT_TRUE(l.is_default());
  EXPECT_FALSE(l.mirrored());
}

TEST(ControlLayoutTest, AControlStaysOnScreenAndWithinItsSizes) {
  ControlLayout l;
  l.move(ControlLayout::Accelerate, {900, 400});  // past the bottom right corner
  for (Vec2 screen : {kHud, Vec2{1440, 1080}, Vec2{2340, 1080}}) {
    const auto r = rect(l.place(ControlLayout::Accelerate, screen), screen);
    EXPECT_EQ(r.x + r.z, screen.x) << screen.x;
    EXPECT_EQ(r.y + r.w, screen.y) << screen.x;
  }
  // Settled, the move is what is seen: dragging back starts at once.
  l.settle(ControlLayout::Accelerate, kHud);
  EXPECT_EQ(l.adjust(ControlLayout::Accelerate).move, Vec2(50, 40));
  l.move(ControlLayout::Accelerate, {-10, 0});
  EXPECT_EQ(rect(l.place(ControlLayout::Accelerate, kHud)).x, 1710.0f);

  for (int k = 0; k < 20; ++k) l.resize(ControlLayout::Joystick, 2.0f);
  EXPECT_EQ(l.adjust(ControlLayout::Joystick).scale, ControlLayout::kMaxScale);
  for (int k = 0; k < 20; ++k) l.resize(ControlLayout::Joystick, 0.1f);
  EXPECT_EQ(l.adjust(ControlLayout::Joystick).scale, ControlLayout::kMinScale);
  l.resize(ControlLayout::Joystick, 0.0f);
  l.resize(ControlLayout::Joystick, -1.0f);
  EXPECT_EQ(l.adjust(ControlLayout::Joystick).scale, ControlLayout::kMinScale) << "ignored";
  // Never below a fingertip: the horn, 140 tall, shrinks only to 128.
  for (int k = 0; k < 20; ++k) l.resize(ControlLayout::Horn, 0.5f);
  EXPECT_FLOAT_EQ(rect(l.place(ControlLayout::Horn, kHud)).w, ControlLayout::kMinSide);
  // Nor into the HUD's top row.
  l.move(ControlLayout::Horn, {0, -2000});
  EXPECT_EQ(rect(l.place(ControlLayout::Horn, kHud)).y, ControlLayout::kTopBand);
}

TEST(ControlLayoutTest, IsSavedUnderItsOwnKeyAndReadBackWhateverTheStoreHolds) {
  engine::Prefs prefs{std::make_unique<engine::MemoryPrefsBackend>()};
  EXPECT_TRUE(ControlLayout::load().is_default()) << "nothing stored: the default";
  ControlLayout l;
  l.set_mirrored(true);
  l.move(ControlLayout::Horn, {40, 0});
  l.resize(ControlLayout::Horn, 1.25f);
  l.move(ControlLayout::Brake, {12.5f, -30});
  l.save();
  EXPECT_EQ(prefs.get_string("ControlLayout"), "mirror=1;Brake=-12.5,-30,1;Horn=-40,0,1.25");
  const ControlLayout back = ControlLayout::load();
  EXPECT_EQ(back.encode(), l.encode());
  EXPECT_EQ(rect(back.place(ControlLayout::Horn, kHud)), rect(l.place(ControlLayout::Horn, kHud)));

  // Damaged or hand-edited: what can be read is kept, the rest is the default.
  const ControlLayout d = ControlLayout::decode(
      "Horn=abc,1,1;Brake=1,2;Joystick=5,6,99;Wheel=1,1,1;mirror=yes;;=;SteerLeft=1,2,0.5x;"
      "SteerRight=-7,8,1");
  EXPECT_EQ(d.adjust(ControlLayout::Horn).move, Vec2(0));
  EXPECT_EQ(d.adjust(ControlLayout::Brake).move, Vec2(0));
  EXPECT_EQ(d.adjust(ControlLayout::Joystick).scale, ControlLayout::kMaxScale);
  EXPECT_EQ(d.adjust(ControlLayout::Joystick).move, Vec2(5, 6));
  EXPECT_EQ(d.adjust(ControlLayout::SteerLeft).scale, 1.0f);
  EXPECT_EQ(d.adjust(ControlLayout::SteerRight).move, Vec2(-7, 8));
  EXPECT_FALSE(d.mirrored());
}

}  // namespace
