#include "engine/render/Material.h"

#include <atomic>

namespace engine {

namespace {
std::uint64_t next_material_id() {
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}
}  // namespace

Material::Material(std::string name, Color base)
    : name_(std::move(name)), id_(next_material_id()), base_color_(base) {}

Vec2 Material::texture_offset(std::string_view slot) const {
  auto it = offsets_.find(slot);
  return it == offsets_.end() ? Vec2(0.0f) : it->second;
}

void Material::set_texture_offset(std::string_view slot, const Vec2& offset) {
  offsets_.insert_or_assign(std::string(slot), offset);
}

Vec2 Material::texture_scale(std::string_view slot) const {
  auto it = scales_.find(slot);
  return it == scales_.end() ? Vec2(1.0f) : it->second;
}

void Material::set_texture_scale(std::string_view slot, const Vec2& scale) {
  scales_.insert_or_assign(std::string(slot), scale);
}

const std::shared_ptr<Material>& Material::vertex_lit() {
  static const std::shared_ptr<Material> shared = std::make_shared<Material>("VertexLit");
  return shared;
}

const std::shared_ptr<Material>& Material::window_walls() {
  static const std::shared_ptr<Material> shared = [] {
    auto m = std::make_shared<Material>("WindowWalls");
    m->set_window_grid(true);
    // Walls are two triangles a window column: squares three chunks wide keep the driving
    // view's draw calls at 47 where single chunks took 57, for 1-2 K more triangles.
    m->set_batch_chunks(3);
    return m;
  }();
  return shared;
}

}  // namespace engine
