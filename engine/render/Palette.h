/*
 * Holds the named colours that models are painted with, as compile-time constants. Each one is
 * written as a six-digit hex number and passed through hex(), which yields floats from 0 to 1 with
 * alpha fixed at 1. Being static constexpr members, they belong to no instance and need no
 * definition in a source file, so any code that includes the header can read them directly.
 */
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// A colour from 0xRRGGBB, opaque.
constexpr Color hex(std::uint32_t rgb) {
  // Each byte is shifted down, masked and divided by 255, so 0xff becomes exactly 1. For 0x7fb55a
  // the bytes are 127, 181 and 90, giving about 0.498, 0.710 and 0.353. The masks drop anything
  // above the lower 24 bits, so an alpha byte put in front has no effect.
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f};
}

// The one set of colours every model is painted from, so the town reads as one place: soft
// pastel walls, warm roofs, a blue-grey road and saturated trucks that stand out against them.
struct Palette {
  // Ground and streets.
  static constexpr Color kGrass = hex(0x7fb55a);
  static constexpr Color kGrassDark = hex(0x5f9a45);
  static constexpr Color kAsphalt = hex(0x50565f);
  // About 14% darker than kAsphalt in each channel (80, 86, 95 become 69, 74, 82), so the hue
  // stays the same; change the two together.
  static constexpr Color kAsphaltDark = hex(0x454a52);
  static constexpr Color kMarkingWhite = hex(0xf2f2ea);
  static constexpr Color kMarkingYellow = hex(0xf2c53d);
  static constexpr Color kSidewalk = hex(0xc9c4b8);
  // Some 30 steps of 255 below kSidewalk in each channel, which sets the edge off from the paving.
  static constexpr Color kCurb = hex(0xa9a49a);
  static constexpr Color kDirt = hex(0x9c8160);
  static constexpr Color kGravel = hex(0x8e8a82);

  // Buildings.
  static constexpr Color kWallCream = hex(0xf1e3c6);
  static constexpr Color kWallTerracotta = hex(0xd98e6a);
  static constexpr Color kWallSky = hex(0x9cc4dc);
  static constexpr Color kWallMint = hex(0xa8d5b5);
  static constexpr Color kWallRose = hex(0xe6b3b3);
  static constexpr Color kWallGrey = hex(0xc2c6cc);
  static constexpr Color kRoofRed = hex(0xb24a3a);
  static constexpr Color kRoofBrown = hex(0x7a5240);
  static constexpr Color kRoofSlate = hex(0x5a6470);
  static constexpr Color kRoofFlat = hex(0x8f8c88);
  static constexpr Color kWindow = hex(0x3f6c8f);
  static constexpr Color kWindowLit = hex(0xf6d98a);
  static constexpr Color kFrame = hex(0xfbf8f2);
  static constexpr Color kDoor = hex(0x6b4a35);

  // Nature.
  static constexpr Color kTrunk = hex(0x7a5a3c);
  static constexpr Color kLeaves = hex(0x4f9a3f);
  static constexpr Color kLeavesLight = hex(0x74b64b);
  static constexpr Color kPine = hex(0x3c7d45);

  // Street furniture and waste.
  static constexpr Color kBinGreen = hex(0x2f7d4a);
  static constexpr Color kBinBlue = hex(0x2f5fa8);
  static constexpr Color kBinGrey = hex(0x5b6068);
  static constexpr Color kBagBlack = hex(0x2c2f35);
  static constexpr Color kBagBlue = hex(0x3d6fb8);
  static constexpr Color kMetal = hex(0x9aa1a8);
  static constexpr Color kDarkMetal = hex(0x3a3e44);
  static constexpr Color kTyre = hex(0x26282c);
  static constexpr Color kRim = hex(0xc8ccd0);
  // Opaque like the rest, since hex() fixes alpha at 1; a see-through pane would need its alpha
  // set elsewhere.
  static constexpr Color kGlass = hex(0x6fa7c9);
  static constexpr Color kHeadlight = hex(0xfff6d0);
  static constexpr Color kTailLight = hex(0xd8302a);
  static constexpr Color kWarningStripe = hex(0xf2b630);
  static constexpr Color kFence = hex(0x8a9096);
  static constexpr Color kWasteBrown = hex(0x7d6a4f);
  static constexpr Color kWasteMix = hex(0x8a7a6a);

  // Trucks: cab colour and container colour for each of the three.
  static constexpr Color kTruckGreen = hex(0x3f9b4f);
  static constexpr Color kTruckOrange = hex(0xf08a24);
  static constexpr Color kTruckBlue = hex(0x2f6fc4);
  static constexpr Color kContainerWhite = hex(0xeef0ea);
  static constexpr Color kContainerGrey = hex(0xb9bec4);
  static constexpr Color kContainerYellow = hex(0xf1cf3b);

  // People.
  static constexpr Color kSkinLight = hex(0xf0c7a0);
  static constexpr Color kSkinMid = hex(0xc98f62);
  static constexpr Color kSkinDark = hex(0x8a5a3b);
  static constexpr Color kHairDark = hex(0x3a2a20);
  static constexpr Color kHairBlond = hex(0xd9b45a);
  static constexpr Color kShirtRed = hex(0xd64a4a);
  static constexpr Color kShirtTeal = hex(0x2f9c9a);
  static constexpr Color kShirtYellow = hex(0xe8c23a);
  static constexpr Color kShirtPurple = hex(0x7d5ab5);
  static constexpr Color kTrousers = hex(0x34425c);
  static constexpr Color kShoes = hex(0x2a2a2a);

  // Markers and HUD accents.
  static constexpr Color kParkingMarker = hex(0x38d36b);
  static constexpr Color kGuidanceArrow = hex(0xffd23a);
};

}  // namespace engine
