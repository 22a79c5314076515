#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// How a surface is coloured: the base colour multiplies the mesh's vertex colours and, when a
// texture is named, the texture. Materials are shared between renderers through shared_ptr, so
// scrolling one material's texture offset moves every surface that uses it.
class Material {
 public:
  // The texture slot every shader reads; the game addresses it by this name.
  static constexpr std::string_view kMainTex = "_MainTex";

  explicit Material(std::string name = "Material", Color base = Color::white());

  const std::string& name() const { return name_; }
  std::uint64_t id() const { return id_; }

  const Color& base_color() const { return base_color_; }
  void set_base_color(const Color& c) { base_color_ = c; }

  // A texture id the renderer resolves ("marker_stripes", or one registered by the game);
  // empty for none.
  const std::string& texture() const { return texture_; }
  void set_texture(std::string id) { texture_ = std::move(id); }
  bool has_texture() const { return !texture_.empty(); }

  // Texture coordinate offset and scale of a named slot, in texture repeats. Unknown slots are
  // kept (a shader may read them later) and read as zero offset, unit scale.
  Vec2 texture_offset(std::string_view slot = kMainTex) const;
  void set_texture_offset(std::string_view slot, const Vec2& offset);
  void set_texture_offset(const Vec2& offset) { set_texture_offset(kMainTex, offset); }
  Vec2 texture_scale(std::string_view slot = kMainTex) const;
  void set_texture_scale(std::string_view slot, const Vec2& scale);

  // Lit by the sun and ambient light, or its colour as it is (markers, icons, glowing windows).
  bool unlit() const { return unlit_; }
  void set_unlit(bool b) { unlit_ = b; }
  // Blended over what is behind it (drawn after opaque surfaces, without writing depth).
  bool transparent() const { return transparent_; }
  void set_transparent(bool b) { transparent_ = b; }

  // Faces marked Surface::WindowGrid get their windows painted (see WindowGrid), by a program
  // of their own; an untextured material only. Other faces of its meshes are drawn as usual.
  bool window_grid() const { return window_grid_; }
  void set_window_grid(bool b) { window_grid_ = b; }

  // Drawn after the other opaque surfaces: for one that hides nothing but that much else
  // covers (the ground), so the depth test spares the shading of its pixels they cover.
  bool draw_late() const { return draw_late_; }
  void set_draw_late(bool b) { draw_late_ = b; }

  // How many of the static batcher's chunks a side of this material's batches spans (1: the
  // batcher's own squares). Few triangles over a wide area draw cheaper in fewer, larger ones.
  int batch_chunks() const { return batch_chunks_; }
  void set_batch_chunks(int n) { batch_chunks_ = n; }

  // The shared material for vertex-coloured, lit, untextured surfaces: most of the town.
  static const std::shared_ptr<Material>& vertex_lit();
  // The same with window grids painted: the buildings' walls.
  static const std::shared_ptr<Material>& window_walls();

 private:
  std::string name_;
  std::uint64_t id_;
  Color base_color_;
  std::string texture_;
  std::map<std::string, Vec2, std::less<>> offsets_;
  std::map<std::string, Vec2, std::less<>> scales_;
  bool unlit_ = false;
  bool transparent_ = false;
  bool window_grid_ = false;
  bool draw_late_ = false;
  int batch_chunks_ = 1;
};

}  // namespace engine
