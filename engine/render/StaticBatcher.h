#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Aabb.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;

// Bakes static renderers into a few world-space meshes: one per material, shadow flag, layer
// mask and square chunk of the ground plane, so the town costs a handful of draw calls and the
// chunks outside the view can still be skipped whole. A renderer belongs to the chunk of its
// bounds' centre; one wider than kWideChunks chunks is batched apart from its chunk's others.
//
// Once baked, a source's mesh that nothing but its renderer holds gives up its CPU copy (its
// bounds and triangle count stay): the batch holds the geometry, so the town is kept once on
// the CPU (the renderer keeps the batches' copies to upload again after a lost context). A
// later change never needs the sources' copies:
// a batch whose sources are unchanged is kept as it is, a source hidden or removed only drops
// its run of the batch's indices from what is drawn, and one shown again (or given another
// material or flags) is drawn from where it was baked. Only new or edited meshes are baked
// afresh, from their own CPU copies.
class StaticBatcher {
 public:
  // A run of a batch mesh's indices: [first, first + count).
  struct IndexRange {
    std::uint32_t first = 0, count = 0;
  };
  // One source's run of a batch and its world-space bounds, so a batch half in view can be
  // drawn in part.
  struct Part {
    IndexRange range;
    Aabb bounds;
  };
  struct Batch {
    std::shared_ptr<Material> material;
    // World space. A batch kept from an earlier set can hold sources no longer shown: only
    // `ranges` of it are drawn.
    std::shared_ptr<Mesh> mesh;
    Aabb bounds;  // of what is drawn
    int chunk_x = 0, chunk_z = 0;
    bool cast_shadows = true;
    std::uint32_t layers = 0;
    std::size_t sources = 0;             // renderers drawn from it
    std::vector<IndexRange> ranges;      // of mesh's indices, ascending, adjacent runs joined
    std::vector<Part> parts;             // each source's run, ascending: `ranges` unjoined
    std::size_t triangle_count() const;  // in `ranges`
  };

  static constexpr float kWideChunks = 4.0f;

  // Chunk side in metres.
  explicit StaticBatcher(float chunk_size = 64.0f) : chunk_size_(chunk_size) {}

  // Takes every visible static renderer of `renderers` (others are ignored) and rebuilds the
  // batches when that set, or a mesh, material or flag in it, changed since the last call. True
  // when rebuilt.
  bool update(const std::vector<MeshRenderer*>& renderers);

  const std::vector<Batch>& batches() const { return batches_; }
  std::size_t source_count() const { return signature_.size(); }
  float chunk_size() const { return chunk_size_; }
  std::uint64_t rebuilds() const { return rebuilds_; }
  // Every mesh a batch is, or may again be, drawn from: the batches' own and those holding
  // sources hidden for now. Their GPU copies are the only ones once their CPU copies are gone.
  const std::vector<std::shared_ptr<Mesh>>& meshes() const { return meshes_; }

 private:
  struct Entry {
    const MeshRenderer* renderer;
    std::uint64_t mesh_id, mesh_revision, material_id;
    bool cast_shadows;
    std::uint32_t layers;
    bool operator==(const Entry&) const = default;
  };
  // Where a source's world-space geometry lies: its own run of a batch mesh's indices, baked
  // from that mesh revision at that pose.
  struct Baked {
    std::weak_ptr<Mesh> source;  // gone with its last renderer, and so is this
    std::uint64_t source_revision;
    Mat4 world;
    std::shared_ptr<Mesh> mesh;
    IndexRange range;
    Aabb bounds;
  };

  float chunk_size_;
  std::vector<Entry> signature_, next_signature_;
  std::vector<Batch> batches_;
  // Every source baked whose mesh is still alive and unedited: those shown, and those hidden
  // for now (deactivated), which may be shown again.
  std::vector<Baked> baked_;
  std::vector<std::shared_ptr<Mesh>> meshes_;
  std::uint64_t rebuilds_ = 0;
};

}  // namespace engine
