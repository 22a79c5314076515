#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Aabb.h"

namespace engine {

// One corner of a triangle. Flat shading keeps a face's own copies of its corners, so the
// normal is the face normal and the colour is the face colour.
struct Vertex {
  Vec3 position{0.0f};  // metres, object space
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Color color = Color::white();
  Vec2 uv{0.0f};
};

// Triangles in object space. The renderer uploads a mesh once and again only when its revision
// changes, so code that edits vertices calls touch().
class Mesh {
 public:
  Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  Mesh(Mesh&&) noexcept = default;
  Mesh& operator=(Mesh&&) noexcept = default;

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  std::vector<Vertex>& edit_vertices() {
    touch();
    return vertices_;
  }
  std::size_t triangle_count() const { return indices_.size() / 3; }
  bool empty() const { return indices_.empty(); }

  std::uint32_t add_vertex(const Vertex& v);
  // One flat face: the normal comes from the winding (counter-clockwise seen from the front).
  void add_triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color);
  // A flat four-corner face a-b-c-d (counter-clockwise), uv 0..1 from a to c.
  void add_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color);
  // Appends `other` moved by `m`; a mirroring matrix keeps the faces facing outwards.
  void append(const Mesh& other, const Mat4& m = Mat4(1.0f));
  // Multiplies every vertex colour (a tint for a whole model).
  void tint(const Color& k);
  void clear();

  Aabb bounds() const;

  // Unique per mesh for the lifetime of the process: the renderer's upload cache key.
  std::uint64_t id() const { return id_; }
  std::uint64_t revision() const { return revision_; }
  void touch() { ++revision_; }

 private:
  static std::uint64_t next_id();

  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::uint64_t id_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
