/*
 * Turns quality levels into renderer limits and names, and picks a level from measured frame
 * times. Frames feed the probe until done() holds; choice() then compares their median with two
 * limits.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace engine {

RenderQuality RenderQuality::of(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return {512, 160.0f, 0.5f, 0.5f};
    case QualityLevel::Medium:
      return {1024, 260.0f, 0.75f, 1.0f};
    case QualityLevel::High:
      break;
  }
  return {2048, 600.0f, 1.0f, 1.0f};
}

std::optional<QualityLevel> RenderQuality::parse(std::string_view name) {
  if (name == "low") return QualityLevel::Low;
  if (name == "medium") return QualityLevel::Medium;
  if (name == "high") return QualityLevel::High;
  return std::nullopt;
}

const char* RenderQuality::name(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low:
      return "low";
    case QualityLevel::Medium:
      return "medium";
    case QualityLevel::High:
      break;
  }
  return "high";
}

void QualityProbe::add_frame(double seconds) {
  if (done()) return;
  // Tested before adding, so the frame that crosses the limit is skipped too: with 0.75 s, two
  // frames of 0.5 s go.
  if (skipped_s_ < warmup_s_) {
    skipped_s_ += seconds;
    return;
  }
  sampled_s_ += seconds;
  times_.push_back(seconds);
}

double QualityProbe::median() const {
  if (times_.empty()) return 0.0;
  std::vector<double> t = times_;
  // An even count takes the upper middle: of four times, the third smallest.
  std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
  return t[t.size() / 2];
}

QualityLevel QualityProbe::choice() const {
  if (times_.empty()) return QualityLevel::High;
  const double median = this->median();
  // A median of 20 ms gives High, 30 ms Medium, 40 ms Low.
  if (median <= 1.0 / 45.0) return QualityLevel::High;
  if (median <= 1.0 / 28.0) return QualityLevel::Medium;
  return QualityLevel::Low;
}

}  // namespace engine
