#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

std::size_t StaticBatcher::Batch::triangle_count() const {
  std::size_t indices = 0;
  for (const IndexRange& r : ranges) indices += r.count;
  return indices / 3;
}

bool StaticBatcher::update(const std::vector<MeshRenderer*>& renderers) {
  // Called every frame: the set is compared in a buffer kept between calls, so an unchanged
  // frame allocates nothing.
  std::vector<Entry>& signature = next_signature_;
  signature.clear();
  for (const MeshRenderer* r : renderers) {
    if (!r->is_static() || !r->visible()) continue;
    signature.push_back({r, r->mesh()->id(), r->mesh()->revision(), r->material()->id(),
                         r->cast_shadows(), r->layers()});
  }
  if (signature == signature_ && rebuilds_ > 0) return false;
  std::swap(signature_, signature);
  ++rebuilds_;
  std::vector<const MeshRenderer*> sources;
  sources.reserve(signature_.size());
  for (const Entry& e : signature_) sources.push_back(e.renderer);

  // What is baked already, by source mesh; a mesh since freed or edited has nothing left there.
  std::vector<Baked> old;
  std::unordered_multimap<const Mesh*, std::size_t> where;
  for (Baked& b : baked_) {
    const std::shared_ptr<Mesh> m = b.source.lock();
    if (!m || m->revision() != b.source_revision) continue;
    where.emplace(m.get(), old.size());
    old.push_back(std::move(b));
  }
  std::vector<bool> taken(old.size(), false);

  // First each source's batch: one per key, and apart for each earlier batch that sources are
  // drawn from again. A fresh batch's size is known before it is filled, so its arrays grow once.
  // The last field marks a piece wider than a few chunks (the ground under the whole town): it
  // gets a batch of its own, or its chunk's batch would take its bounds, be seen from
  // everywhere and never be culled, and the minimap would have to draw that chunk's houses live.
  using Key = std::tuple<std::uint64_t, int, int, bool, std::uint32_t, const Mesh*, bool>;
  struct Placed {
    const MeshRenderer* renderer;
    Mat4 world;
    Aabb bounds;
    std::size_t batch;
    std::ptrdiff_t baked;  // index into `old`, or -1: baked afresh
  };
  std::map<Key, std::size_t> index;
  std::vector<Batch> batches;
  std::vector<std::pair<std::size_t, std::size_t>> fresh_size;  // vertices, indices a batch
  std::vector<Placed> placed;
  placed.reserve(sources.size());
  for (const MeshRenderer* r : sources) {
    const Mesh& src = *r->mesh();
    const Mat4 world = r->game_object().transform().world_matrix();
    std::ptrdiff_t found = -1;
    const auto [lo, hi] = where.equal_range(&src);
    for (auto it = lo; it != hi && found < 0; ++it)
      if (!taken[it->second] && old[it->second].world == world)
        found = static_cast<std::ptrdiff_t>(it->second);
    if (found < 0 && src.cpu_copy_released()) {
      // Moved or made static again after its geometry went into a batch that is gone.
      Log::once(LogLevel::Error, "StaticBatcher released " + r->game_object().name(),
                "StaticBatcher: \"" + r->game_object().name() +
                    "\" changed after it was baked and its mesh gave its CPU copy up; not drawn");
      continue;
    }
    const Aabb bounds = src.bounds().transformed(world);
    const Vec3 centre = bounds.center();
    // A material cheap to draw whole can ask for larger squares: fewer draw calls.
    const float side = chunk_size_ * static_cast<float>(std::max(1, r->material()->batch_chunks()));
    const int cx = static_cast<int>(std::floor(centre.x / side));
    const int cz = static_cast<int>(std::floor(centre.z / side));
    const Mesh* from = found >= 0 ? old[static_cast<std::size_t>(found)].mesh.get() : nullptr;
    const bool wide = std::max(bounds.max.x - bounds.min.x, bounds.max.z - bounds.min.z) >
                      kWideChunks * chunk_size_;
    const Key key{r->material()->id(), cx, cz, r->cast_shadows(), r->layers(), from, wide};
    const auto [slot, added] = index.try_emplace(key, batches.size());
    if (added) {
      Batch b;
      b.material = r->material();
      b.mesh = from ? old[static_cast<std::size_t>(found)].mesh : std::make_shared<Mesh>();
      b.chunk_x = cx;
      b.chunk_z = cz;
      b.cast_shadows = r->cast_shadows();
      b.layers = r->layers();
      batches.push_back(std::move(b));
      fresh_size.emplace_back(0, 0);
    }
    if (found >= 0) {
      taken[static_cast<std::size_t>(found)] = true;
    } else {
      fresh_size[slot->second].first += src.vertices().size();
      fresh_size[slot->second].second += src.indices().size();
    }
    placed.push_back({r, world, bounds, slot->second, found});
  }
  for (std::size_t i = 0; i < batches.size(); ++i)
    if (fresh_size[i].first > 0)
      batches[i].mesh->reserve(fresh_size[i].first, fresh_size[i].second);

  // Fresh sources go into their batch in a Z-order of their 8 m cells, so the sources a view
  // sees of a batch lie in a few long runs of its indices: it is drawn in part with few calls.
  auto cell_order = [](const Aabb& b) {
    const Vec3 c = b.center();
    const auto cell = [](float v) {
      return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(v / 8.0f)) + 32768) &
             0xffffu;
    };
    std::uint32_t x = cell(c.x), z = cell(c.z), code = 0;
    for (int bit = 0; bit < 16; ++bit)
      code |= ((x >> bit) & 1u) << (2 * bit) | ((z >> bit) & 1u) << (2 * bit + 1);
    return code;
  };
  std::stable_sort(placed.begin(), placed.end(), [&](const Placed& a, const Placed& b) {
    if (a.batch != b.batch) return a.batch < b.batch;
    return cell_order(a.bounds) < cell_order(b.bounds);
  });

  std::vector<Baked> baked;
  baked.reserve(placed.size());
  for (const Placed& p : placed) {
    Batch& b = batches[p.batch];
    IndexRange range;
    if (p.baked >= 0) {
      range = old[static_cast<std::size_t>(p.baked)].range;
    } else {
      range.first = static_cast<std::uint32_t>(b.mesh->indices().size());
      b.mesh->append(*p.renderer->mesh(), p.world);
      range.count = static_cast<std::uint32_t>(b.mesh->indices().size()) - range.first;
    }
    b.parts.push_back({range, p.bounds});
    ++b.sources;
    b.bounds.expand(p.bounds);
    baked.push_back(
        {p.renderer->mesh(), p.renderer->mesh()->revision(), p.world, b.mesh, range, p.bounds});
  }
  // Hidden sources keep their place for when they are shown again.
  for (std::size_t i = 0; i < old.size(); ++i)
    if (!taken[i]) baked.push_back(std::move(old[i]));

  for (Batch& b : batches) {
    std::sort(b.parts.begin(), b.parts.end(),
              [](const Part& x, const Part& y) { return x.range.first < y.range.first; });
    for (const Part& part : b.parts) {
      const IndexRange& r = part.range;
      if (!b.ranges.empty() && b.ranges.back().first + b.ranges.back().count == r.first)
        b.ranges.back().count += r.count;
      else
        b.ranges.push_back(r);
    }
    // All of the mesh: its own bounds, as tight as they come. Part of it: the parts' boxes,
    // within the mesh's.
    const Aabb whole = b.mesh->bounds();
    if (b.triangle_count() == b.mesh->triangle_count()) {
      b.bounds = whole;
    } else {
      b.bounds.min = glm::max(b.bounds.min, whole.min);
      b.bounds.max = glm::min(b.bounds.max, whole.max);
    }
  }

  // The batches hold the geometry now: a source nothing else holds gives its CPU copy up.
  for (const Placed& p : placed)
    if (p.baked < 0 && p.renderer->mesh().use_count() == 1) p.renderer->mesh()->release_cpu_copy();

  meshes_.clear();
  for (const Baked& b : baked)
    if (std::find(meshes_.begin(), meshes_.end(), b.mesh) == meshes_.end())
      meshes_.push_back(b.mesh);
  batches_ = std::move(batches);
  baked_ = std::move(baked);
  return true;
}

}  // namespace engine
