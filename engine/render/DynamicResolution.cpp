#include "engine/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frames skipped when driving starts (or resumes): the first ones carry a scene's uploads.
constexpr int kWarmupFrames = 10;
// Over the budget by more than this share counts as over (noise of a few percent does not).
constexpr double kOverBy = 1.08;
// A step up must leave the predicted frame this far under the budget.
constexpr double kRoomAfterRaise = 0.92;
}  // namespace

DynamicResolution::DynamicResolution(const Options& options)
    : options_(options), scale_(options.ceiling), raise_wait_(options.settle) {}

void DynamicResolution::reset() {
  scale_ = options_.ceiling;
  average_ = 0.0;
  warmup_ = 0;
  since_change_ = 0.0;
  raise_wait_ = options_.settle;
  last_was_raise_ = false;
}

void DynamicResolution::frame(double seconds, bool driving) {
  if (!driving) {
    warmup_ = kWarmupFrames;
    return;
  }
  if (warmup_ > 0) {
    --warmup_;
    return;
  }
  if (!(seconds > 0.0) || seconds > options_.longest) return;
  const Options& o = options_;
  if (average_ <= 0.0) {
    average_ = seconds;
  } else {
    const double a = 1.0 - std::exp(-seconds / o.smoothing);
    average_ += a * (seconds - average_);
  }
  since_change_ += seconds;
  if (since_change_ < o.settle) return;

  const auto quantised = [&](float s) {
    return std::clamp(o.floor + std::round((s - o.floor) / o.step) * o.step, o.floor, o.ceiling);
  };
  float next = scale_;
  if (average_ > o.budget * kOverBy && scale_ > o.floor) {
    // Down to the scale whose pixels fit the budget, at least one step.
    const float fit = scale_ * static_cast<float>(std::sqrt(o.budget / average_));
    next = std::min(quantised(fit), quantised(scale_ - o.step));
    // The step up before this one went over: wait longer before trying it again.
    if (last_was_raise_) raise_wait_ = std::min(raise_wait_ * 2.0, o.patience);
    last_was_raise_ = false;
  } else {
    if (since_change_ >= o.patience) {
      // Held a long while in budget: what went over then may fit now (another street).
      raise_wait_ = std::max(o.settle, raise_wait_ / 2.0);
      last_was_raise_ = false;
    }
    if (scale_ < o.ceiling && since_change_ >= raise_wait_) {
      const float up = quantised(scale_ + o.step);
      const double predicted = average_ * (up / scale_) * (up / scale_);
      if (predicted < o.budget * kRoomAfterRaise) {
        next = up;
        last_was_raise_ = true;
      }
    }
  }
  if (next != scale_) {
    scale_ = next;
    since_change_ = 0.0;
  }
}

}  // namespace engine
