#pragma once

namespace engine {

// Where a banner or the medium rectangle sits on the screen; the numbers are the ones the
// game's ad configuration is written in.
enum class AdPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};

// The standard banner sizes. A smart or adaptive banner spans the screen's width.
enum class AdSize { Banner, MediumRectangle, SmartBanner, Adaptive };

}  // namespace engine
