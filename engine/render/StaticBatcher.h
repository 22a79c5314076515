#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Aabb.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;

// Bakes static renderers into a few world-space meshes: one per material, shadow flag, layer
// mask and square chunk of the ground plane, so the town costs a handful of draw calls and the
// chunks outside the view can still be skipped whole. A renderer belongs to the chunk of its
// bounds' centre.
class StaticBatcher {
 public:
  struct Batch {
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;  // world space
    Aabb bounds;
    int chunk_x = 0, chunk_z = 0;
    bool cast_shadows = true;
    std::uint32_t layers = 0;
    std::size_t sources = 0;  // renderers merged into it
  };

  // Chunk side in metres.
  explicit StaticBatcher(float chunk_size = 64.0f) : chunk_size_(chunk_size) {}

  // Takes every visible static renderer of `renderers` (others are ignored) and rebuilds the
  // batches when that set, or a mesh in it, changed since the last call. True when rebuilt.
  bool update(const std::vector<MeshRenderer*>& renderers);
  // Forces the next update() to rebuild (a static object was moved on purpose).
  void invalidate() { signature_.clear(); }

  const std::vector<Batch>& batches() const { return batches_; }
  std::size_t source_count() const { return signature_.size(); }
  float chunk_size() const { return chunk_size_; }
  std::uint64_t rebuilds() const { return rebuilds_; }

 private:
  struct Entry {
    const MeshRenderer* renderer;
    std::uint64_t mesh_id, mesh_revision, material_id;
    bool operator==(const Entry&) const = default;
  };

  float chunk_size_;
  std::vector<Entry> signature_;
  std::vector<Batch> batches_;
  std::uint64_t rebuilds_ = 0;
};

}  // namespace engine
