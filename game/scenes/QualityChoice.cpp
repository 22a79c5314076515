/*
 * Settles the render quality at most once, either inside the constructor or after enough driving
 * frames. The optional probe is the state: while it exists, frame feeds it, and its decision ends
 * it.
 */
#include "game/scenes/QualityChoice.h"

#include <cstdio>

#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"

namespace game {

QualityChoice::QualityChoice(engine::Prefs& prefs, std::optional<engine::QualityLevel> given,
                             bool may_probe, Apply apply, std::ostream* log)
    : prefs_(prefs), apply_(std::move(apply)), log_(log) {
  std::optional<engine::QualityLevel> level = given;
  if (level)
    prefs_.set_string(PrefKeys::RenderQuality, engine::RenderQuality::name(*level));
  else
    level = engine::RenderQuality::parse(prefs_.get_string(PrefKeys::RenderQuality));
  if (level) {
    level_ = *level;
    // Runs during construction, so whatever the callback uses must already exist.
    apply_(engine::RenderQuality::of(*level));
  } else if (may_probe)
    probe_.emplace();
}

void QualityChoice::frame(double seconds, bool driving) {
  if (!probe_ || !driving) return;
  probe_->add_frame(seconds);
  if (!probe_->done()) return;
  const engine::QualityLevel level = probe_->choice();
  level_ = level;
  apply_(engine::RenderQuality::of(level));
  prefs_.set_string(PrefKeys::RenderQuality, engine::RenderQuality::name(level));
  if (log_) {
    char ms[32];
    // Seconds become milliseconds: a median of 0.0215 prints as 21.5.
    std::snprintf(ms, sizeof ms, "%.1f", probe_->median() * 1e3);
    *log_ << "skipwagon: render quality " << engine::RenderQuality::name(level)
          << ", from a median frame of " << ms << " ms\n";
  }
  // Comes last because the log line still reads the median; later frames then return at the first
  // check.
  probe_.reset();
}

}  // namespace game
