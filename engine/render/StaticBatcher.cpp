#include "engine/render/StaticBatcher.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

bool StaticBatcher::update(const std::vector<MeshRenderer*>& renderers) {
  std::vector<const MeshRenderer*> sources;
  std::vector<Entry> signature;
  for (const MeshRenderer* r : renderers) {
    if (!r->is_static() || !r->visible()) continue;
    sources.push_back(r);
    signature.push_back({r, r->mesh()->id(), r->mesh()->revision(), r->material()->id()});
  }
  if (signature == signature_ && rebuilds_ > 0) return false;
  signature_ = std::move(signature);
  ++rebuilds_;

  using Key = std::tuple<std::uint64_t, int, int, bool, std::uint32_t>;
  std::map<Key, std::size_t> index;
  batches_.clear();
  for (const MeshRenderer* r : sources) {
    const Mat4 world = r->game_object().transform().world_matrix();
    const Vec3 centre = r->mesh()->bounds().transformed(world).center();
    const int cx = static_cast<int>(std::floor(centre.x / chunk_size_));
    const int cz = static_cast<int>(std::floor(centre.z / chunk_size_));
    const Key key{r->material()->id(), cx, cz, r->cast_shadows(), r->layers()};
    auto [it, fresh] = index.try_emplace(key, batches_.size());
    if (fresh) {
      Batch b;
      b.material = r->material();
      b.mesh = std::make_shared<Mesh>();
      b.chunk_x = cx;
      b.chunk_z = cz;
      b.cast_shadows = r->cast_shadows();
      b.layers = r->layers();
      batches_.push_back(std::move(b));
    }
    Batch& b = batches_[it->second];
    b.mesh->append(*r->mesh(), world);
    ++b.sources;
  }
  for (Batch& b : batches_) b.bounds = b.mesh->bounds();
  return true;
}

}  // namespace engine
