#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// How much the renderer may spend on a frame. Lower levels change the picture where it saves the
// most on a weak device: a coarser shadow map, a shorter draw distance (the fog closes in
// front of it, so the cut is not seen) and fewer pixels in the 3D view.
enum class QualityLevel { Low, Medium, High };

struct RenderQuality {
  int shadow_map_size = 2048;    // texels per side of the still town's map; 0: no shadows
  float draw_distance = 600.0f;  // metres from the camera beyond which nothing is drawn
  // Share of the window's width and height the 3D view is drawn at, then stretched to the
  // window; the minimap and the HUD stay at full resolution. A software or phone GPU spends
  // most of a frame shading the view's pixels.
  float resolution_scale = 1.0f;
  // Share of the particles drawn (smoke, dust, sparks, marks): fewer soft discs to blend.
  float particle_share = 1.0f;

  static RenderQuality of(QualityLevel level);
  static std::optional<QualityLevel> parse(std::string_view name);  // "low", "medium", "high"
  static const char* name(QualityLevel level);
};

// Picks a level from the frame times a device really takes, within seconds: it skips the
// frames of the first `warmup_s` seconds (loading, first uploads, the map's first drawing), then
// takes the median of the frames of the next `sample_s` seconds, and at least `min_frames` of
// them (a slideshow of 5 fps decides after 2.4 s of samples). Counting seconds, not frames,
// bounds the wait where it matters: a weak device is slow, and a slow device's frames are few.
// A median within 1/45 s (a 60 Hz display with room to spare) keeps High, within 1/28 s
// Medium, slower Low.
class QualityProbe {
 public:
  explicit QualityProbe(double warmup_s = 0.75, double sample_s = 2.0, int min_frames = 12)
      : warmup_s_(warmup_s), sample_s_(sample_s), min_frames_(min_frames) {}

  // Wall seconds of one frame.
  void add_frame(double seconds);
  bool done() const {
    return sampled_s_ >= sample_s_ && static_cast<int>(times_.size()) >= min_frames_;
  }
  // Only meaningful once done().
  QualityLevel choice() const;
  // Seconds: the median of the frames taken so far (0 before any).
  double median() const;

 private:
  double warmup_s_, sample_s_;
  int min_frames_;
  double skipped_s_ = 0.0, sampled_s_ = 0.0;
  std::vector<double> times_;
};

}  // namespace engine
