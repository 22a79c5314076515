#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Aabb.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with a material at its object's pose. A static renderer promises that neither
// its pose nor its mesh changes while it is active, so the renderer may bake it into merged
// chunks; activating or deactivating it (or destroying it) is noticed, and so is a new mesh, an
// edited one, another material or shadow flag. Once baked, a mesh held by its renderer alone
// gives its CPU copy up (StaticBatcher), so a static renderer is not moved, nor made dynamic,
// after it was first drawn.
class MeshRenderer : public Component {
 public:
  // Which views draw it: the main camera, the minimap, or both.
  enum Layer : std::uint32_t { kWorld = 1u, kMinimap = 2u, kAll = 3u };

  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr,
                        bool is_static = false)
      : mesh_(std::move(mesh)), material_(std::move(material)), static_(is_static) {}

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void set_mesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  // Never null: a renderer without a material draws with the shared vertex-lit one.
  const std::shared_ptr<Material>& material() const {
    return material_ ? material_ : Material::vertex_lit();
  }
  void set_material(std::shared_ptr<Material> m) { material_ = std::move(m); }

  bool is_static() const { return static_; }
  void set_static(bool s) { static_ = s; }
  bool cast_shadows() const { return cast_shadows_; }
  void set_cast_shadows(bool b) { cast_shadows_ = b; }
  std::uint32_t layers() const { return layers_; }
  void set_layers(std::uint32_t mask) { layers_ = mask; }

  // Enabled, on an object active in the hierarchy, with something to draw.
  bool visible() const;
  // The mesh's bounds in world space (empty without a mesh).
  Aabb world_bounds() const;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  bool static_ = false;
  bool cast_shadows_ = true;
  std::uint32_t layers_ = kAll;
};

}  // namespace engine
