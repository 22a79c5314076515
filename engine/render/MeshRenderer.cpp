/*
 * Tells whether a mesh can be drawn now and carries its local bounds into the world by its
 * object's matrix.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

bool MeshRenderer::visible() const {
  return alive() && enabled() && game_object().active_in_hierarchy() && mesh_ && !mesh_->empty();
}

Aabb MeshRenderer::world_bounds() const {
  if (!mesh_) return {};
  return mesh_->bounds().transformed(game_object().transform().world_matrix());
}

}  // namespace engine
