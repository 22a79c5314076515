#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace engine {

Mat4 Camera::view_matrix() const {
  const Transform& t = game_object().transform();
  // Scale on a camera's object must not squash the view, so only position and rotation count.
  const Mat4 pose = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(pose);
}

Mat4 Camera::projection_matrix(float aspect) const {
  return glm::perspective(glm::radians(fov_), aspect > 0.0f ? aspect : 1.0f, near_, far_);
}

Camera* Camera::active() {
  Engine* engine = Engine::current_or_null();
  if (!engine) return nullptr;
  Camera* best = nullptr;
  for (Camera* c : engine->find_objects_of_type<Camera>())
    if (c->enabled() && (!best || c->depth() > best->depth())) best = c;
  return best;
}

}  // namespace engine
