/*
 * Supplies named colour constants, written as 0xRRGGBB, to the code that builds the models. They
 * are compile-time values, which lets the model code place them in its own constexpr tables, and
 * as static constexpr members they need no definition in a source file. A new colour shows up only
 * once some model or table names it, while an edited one changes every place that uses it.
 */
#pragma once

#include "engine/core/Math.h"

namespace game {

// The one set of colours every model is painted from, so the town reads as one place: soft
// pastel walls, warm roofs, a blue-grey road and saturated trucks that stand out against them.
struct Palette {
  // Ground and streets.
  static constexpr engine::Color kGrass = engine::hex(0x7fb55a);
  static constexpr engine::Color kGrassDark = engine::hex(0x5f9a45);
  // DemoTown also paints the strips at the town's edge with this, so they take on any change made
  // here.
  static constexpr engine::Color kAsphalt = engine::hex(0x50565f);
  static constexpr engine::Color kAsphaltDark = engine::hex(0x454a52);
  static constexpr engine::Color kMarkingWhite = engine::hex(0xf2f2ea);
  static constexpr engine::Color kMarkingYellow = engine::hex(0xf2c53d);
  // Also the colour of the crossing paths in the demo park, not just of pavements.
  static constexpr engine::Color kSidewalk = engine::hex(0xc9c4b8);
  // About 0x20 darker than kSidewalk in each channel, which keeps the two distinguishable side by
  // side.
  static constexpr engine::Color kCurb = engine::hex(0xa9a49a);
  static constexpr engine::Color kDirt = engine::hex(0x9c8160);
  static constexpr engine::Color kGravel = engine::hex(0x8e8a82);

  // Buildings.
  static constexpr engine::Color kWallCream = engine::hex(0xf1e3c6);
  static constexpr engine::Color kWallTerracotta = engine::hex(0xd98e6a);
  static constexpr engine::Color kWallSky = engine::hex(0x9cc4dc);
  static constexpr engine::Color kWallMint = engine::hex(0xa8d5b5);
  static constexpr engine::Color kWallRose = engine::hex(0xe6b3b3);
  // Absent from the wall table in DemoTown, which lists cream twice instead, so a third of the
  // houses there come out cream on average.
  static constexpr engine::Color kWallGrey = engine::hex(0xc2c6cc);
  static constexpr engine::Color kRoofRed = engine::hex(0xb24a3a);
  static constexpr engine::Color kRoofBrown = engine::hex(0x7a5240);
  static constexpr engine::Color kRoofSlate = engine::hex(0x5a6470);
  // Not in DemoTown's roof table: houses there are given red, brown or slate even when the roof
  // kind is flat.
  static constexpr engine::Color kRoofFlat = engine::hex(0x8f8c88);
  static constexpr engine::Color kWindow = engine::hex(0x3f6c8f);
  static constexpr engine::Color kWindowLit = engine::hex(0xf6d98a);
  static constexpr engine::Color kFrame = engine::hex(0xfbf8f2);
  static constexpr engine::Color kDoor = engine::hex(0x6b4a35);

  // Nature.
  static constexpr engine::Color kTrunk = engine::hex(0x7a5a3c);
  static constexpr engine::Color kLeaves = engine::hex(0x4f9a3f);
  static constexpr engine::Color kLeavesLight = engine::hex(0x74b64b);
  static constexpr engine::Color kPine = engine::hex(0x3c7d45);

  // Street furniture and waste.
  static constexpr engine::Color kBinGreen = engine::hex(0x2f7d4a);
  static constexpr engine::Color kBinBlue = engine::hex(0x2f5fa8);
  // The demo pavements choose among the three bin colours with equal chance, separately for each
  // bin of a pair.
  static constexpr engine::Color kBinGrey = engine::hex(0x5b6068);
  static constexpr engine::Color kBagBlack = engine::hex(0x2c2f35);
  static constexpr engine::Color kBagBlue = engine::hex(0x3d6fb8);
  static constexpr engine::Color kMetal = engine::hex(0x9aa1a8);
  static constexpr engine::Color kDarkMetal = engine::hex(0x3a3e44);
  static constexpr engine::Color kTyre = engine::hex(0x26282c);
  static constexpr engine::Color kRim = engine::hex(0xc8ccd0);
  // The demo park's pond is painted with this too, so a new tint changes the water as well.
  static constexpr engine::Color kGlass = engine::hex(0x6fa7c9);
  static constexpr engine::Color kHeadlight = engine::hex(0xfff6d0);
  static constexpr engine::Color kTailLight = engine::hex(0xd8302a);
  static constexpr engine::Color kWarningStripe = engine::hex(0xf2b630);
  static constexpr engine::Color kFence = engine::hex(0x8a9096);
  static constexpr engine::Color kWasteBrown = engine::hex(0x7d6a4f);
  static constexpr engine::Color kWasteMix = engine::hex(0x8a7a6a);

  // The disposal site's sign board and its skip.
  static constexpr engine::Color kSignGreen = engine::hex(0x3f9b4f);
  static constexpr engine::Color kSkipOrange = engine::hex(0xf08a24);
  // Truck bodies, by kind; the cabs take the paint of content/trucks.json.
  static constexpr engine::Color kContainerWhite = engine::hex(0xeef0ea);
  static constexpr engine::Color kContainerGrey = engine::hex(0xb9bec4);
  static constexpr engine::Color kContainerYellow = engine::hex(0xf1cf3b);

  // People.
  static constexpr engine::Color kSkinLight = engine::hex(0xf0c7a0);
  static constexpr engine::Color kSkinMid = engine::hex(0xc98f62);
  static constexpr engine::Color kSkinDark = engine::hex(0x8a5a3b);
  // Doubles as the eye colour of civilians, so blond people have dark eyes and a lighter value
  // here would fade the eyes along with the hair.
  static constexpr engine::Color kHairDark = engine::hex(0x3a2a20);
  static constexpr engine::Color kHairBlond = engine::hex(0xd9b45a);
  // CivilianModel picks among the four shirts by position in its own table, so the order of these
  // lines does not affect who wears what.
  static constexpr engine::Color kShirtRed = engine::hex(0xd64a4a);
  static constexpr engine::Color kShirtTeal = engine::hex(0x2f9c9a);
  static constexpr engine::Color kShirtYellow = engine::hex(0xe8c23a);
  static constexpr engine::Color kShirtPurple = engine::hex(0x7d5ab5);
  // Shared by the civilians' hips and legs in all variants; one colour hides the joint between
  // body and leg while walking.
  static constexpr engine::Color kTrousers = engine::hex(0x34425c);
  static constexpr engine::Color kShoes = engine::hex(0x2a2a2a);

  // Markers and HUD accents.
  static constexpr engine::Color kParkingMarker = engine::hex(0x38d36b);
  static constexpr engine::Color kGuidanceArrow = engine::hex(0xffd23a);
};

}  // namespace game
