#pragma once

namespace engine {

// Keeps the frame within a time budget by scaling the 3D view's resolution between a floor
// and full size, on top of the quality level. A software or phone GPU spends most of a driving
// frame shading the view's pixels, so a frame's cost is taken to follow the pixel count (the
// scale squared).
//
// Changes are smoothed so the picture does not pump: frame times are averaged over a fraction
// of a second; the scale moves in steps, at most one change per settling time; it comes down
// at once when the average is over the budget, and goes up a step only when the frame that
// step predicts still has room under the budget. A step up that went over waits twice as long
// before the next try (up to a limit), so a scale on the edge is not tried again and again.
// Long frames (a tab back from the background, a loading hitch) and frames outside driving
// leave it where it is.
class DynamicResolution {
 public:
  struct Options {
    double budget = 1.0 / 30;  // seconds a frame may take
    float floor = 0.5f;        // the smallest scale
    float ceiling = 1.0f;      // full size (the drawing buffer the page caps)
    float step = 0.05f;        // the scale moves in these steps
    double settle = 0.5;       // seconds after a change before the next one
    double smoothing = 0.25;   // seconds: the time constant of the frame-time average
    double longest = 0.25;     // seconds: longer frames are hitches, not the view's cost
    double patience = 8.0;     // seconds: the longest wait before another step up
  };

  DynamicResolution() : DynamicResolution(Options{}) {}
  explicit DynamicResolution(const Options& options);

  // After each frame: its wall time in seconds, and whether it drew the driving view (only
  // those frames count; the scale holds through menus and pauses).
  void frame(double seconds, bool driving);
  // Back to full size, as if no frame had been seen (the player switched the scaling off).
  void reset();

  float scale() const { return scale_; }
  // Seconds: the averaged frame time the last decision saw (0 before any frame).
  double average() const { return average_; }
  const Options& options() const { return options_; }

 private:
  Options options_;
  float scale_;
  double average_ = 0.0;
  int warmup_ = 0;           // frames still skipped after driving starts
  double since_change_ = 0;  // seconds of driving since the last change
  double raise_wait_;        // seconds to wait before the next step up
  bool last_was_raise_ = false;
};

}  // namespace engine
