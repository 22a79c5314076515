#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A view into the world from its object's pose, looking along the object's forward (-Z).
// Several cameras may exist (chase, loading, cutscene); the game switches between them by
// activating and deactivating their objects, and the one with the highest depth wins.
class Camera : public Component {
 public:
  Camera() = default;
  explicit Camera(float fov_degrees, float near_m = 0.3f, float far_m = 600.0f)
      : fov_(fov_degrees), near_(near_m), far_(far_m) {}

  // Vertical field of view, degrees.
  float fov() const { return fov_; }
  void set_fov(float degrees) { fov_ = degrees; }
  // Clip planes, metres.
  float near_plane() const { return near_; }
  float far_plane() const { return far_; }
  void set_clip_planes(float near_m, float far_m) {
    near_ = near_m;
    far_ = far_m;
  }
  // Among the cameras that are enabled on active objects the highest depth is drawn; on a tie
  // the one created first.
  float depth() const { return depth_; }
  void set_depth(float d) { depth_ = d; }

  Mat4 view_matrix() const;
  // Width / height of the target.
  Mat4 projection_matrix(float aspect) const;

  // The camera the frame is drawn from, or null when none is enabled and active.
  static Camera* active();

 private:
  float fov_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 600.0f;
  float depth_ = 0.0f;
};

}  // namespace engine
