#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

#include "engine/render/RenderQuality.h"

namespace engine {
class Prefs;
}

namespace game {

// The render quality a window or page uses, one rule for every entry point: a level given for
// this run is kept for later runs too; else the level kept in the settings; else the frames of
// the first mission are measured (QualityProbe) and the level they call for is applied and kept,
// so a weak phone plays its later missions, and every later run, at a level it can hold.
class QualityChoice {
 public:
  using Apply = std::function<void(const engine::RenderQuality&)>;

  // `given`: a level for this run, or none. `may_probe`: false where the picture must be the same
  // on every machine (a screenshot run), which then keeps the renderer's default. `log` receives
  // one line when the probe decides (nullptr: none).
  QualityChoice(engine::Prefs& prefs, std::optional<engine::QualityLevel> given, bool may_probe,
                Apply apply, std::ostream* log = nullptr);

  // After each frame: its wall time (seconds), and whether a mission's map was on screen (the
  // menus cost far less than driving, so only those frames count).
  void frame(double seconds, bool driving);

  bool probing() const { return probe_.has_value(); }
  // The level applied last: the renderer's default (High) until one is given, kept or measured.
  engine::QualityLevel level() const { return level_; }

 private:
  engine::Prefs& prefs_;
  Apply apply_;
  std::ostream* log_;
  std::optional<engine::QualityProbe> probe_;
  engine::QualityLevel level_ = engine::QualityLevel::High;
};

}  // namespace game
