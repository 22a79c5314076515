#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Aabb.h"

namespace engine {

// One corner of a triangle, stored as the GPU reads it (24 bytes): the renderer uploads the
// vertex array as it stands, with no second packed copy. Flat shading keeps a face's own copies
// of its corners, so the normal is the face normal and the colour is the face colour. The normal
// is three signed 10-bit components (precision 1/511), the colour 8 bits a channel, the uv two
// half floats: a tenth of a degree and a 255th of a colour are below what a pixel shows.
// What the lit shader paints on a face beyond its colour. A window grid is the wall of a
// building: its uv is metres from the window column's centre (x) and up from the first
// storey's floor (y), and the colour's alpha carries each storey's pane (see WindowGrid).
enum class Surface : std::uint8_t { Plain = 0, WindowGrid = 1 };

struct Vertex {
  Vertex() = default;
  Vertex(const Vec3& position, const Vec3& normal, const Color& color, const Vec2& uv);

  Vec3 position{0.0f};  // metres, object space
  Vec3 normal() const;
  void set_normal(const Vec3& n);
  Color color() const;
  void set_color(const Color& c);
  Vec2 uv() const;
  void set_uv(const Vec2& uv);
  // Kept in the normal's two spare bits, which set_normal leaves alone; the shader reads it
  // as the normal's w (1 for a window grid).
  Surface surface() const { return static_cast<Surface>(packed_normal >> 30); }
  void set_surface(Surface s) {
    packed_normal = (packed_normal & 0x3fffffffu) | (static_cast<std::uint32_t>(s) << 30);
  }

  // The raw fields, laid out for glVertexAttribPointer: GL_INT_2_10_10_10_REV (x in the low
  // bits, the surface in w), GL_UNSIGNED_BYTE x4 normalised, GL_HALF_FLOAT x2.
  std::uint32_t packed_normal = 0x1ffu << 10;  // (0, 1, 0)
  std::uint8_t rgba[4] = {255, 255, 255, 255};
  std::uint16_t half_uv[2] = {0, 0};
};
static_assert(sizeof(Vertex) == 24);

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
  std::size_t triangle_count() const {
    return released_ ? released_triangles_ : indices_.size() / 3;
  }
  bool empty() const { return triangle_count() == 0; }

  std::uint32_t add_vertex(const Vertex& v);
  // One flat face: the normal comes from the winding (counter-clockwise seen from the front).
  void add_triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color);
  // A flat four-corner face a-b-c-d (counter-clockwise), uv 0..1 from a to c.
  void add_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color);
  // A flat convex face with its corners counter-clockwise seen from the front, as a fan of
  // triangles over those corners (a circle's cap: n corners where triangles meeting at its
  // centre would take 3n).
  void add_polygon(std::span<const Vec3> corners, const Color& color);
  // Appends `other` moved by `m`; a mirroring matrix keeps the faces facing outwards.
  void append(const Mesh& other, const Mat4& m = Mat4(1.0f));
  // Moves the triangles whose corners are marked `surface` into a mesh of their own (to be
  // drawn with a material that paints them) and keeps the rest.
  Mesh split_off(Surface surface);
  // Multiplies every vertex colour (a tint for a whole model).
  void tint(const Color& k);
  void clear();
  // Room for this many corners and indices in all, so a merge of known size grows them once.
  void reserve(std::size_t vertices, std::size_t indices) {
    vertices_.reserve(vertices);
    indices_.reserve(indices);
  }
  // Gives back the arrays' spare capacity.
  void shrink_to_fit() {
    vertices_.shrink_to_fit();
    indices_.shrink_to_fit();
  }

  Aabb bounds() const;

  // Frees the vertices and indices once the only reader left is a GPU copy already made (a
  // static batch after its upload); the triangle count and bounds stay, the revision does not
  // change, so the renderer keeps the copy it has. Editing the mesh afterwards starts it afresh.
  void release_cpu_copy();
  bool cpu_copy_released() const { return released_; }

  // Whether faces added from now on are kept (true unless turned off). A process that never
  // draws (the headless game) turns it off before it builds a scene: its meshes then hold only
  // what anything but a renderer reads of them, their bounds and triangle count, as a mesh
  // whose CPU copy was released does.
  static void set_keep_geometry(bool keep);
  static bool keeps_geometry();

  // Unique per mesh for the lifetime of the process: the renderer's upload cache key.
  std::uint64_t id() const { return id_; }
  std::uint64_t revision() const { return revision_; }
  void touch() {
    ++revision_;
    released_ = false;
  }

 private:
  static std::uint64_t next_id();
  // With geometry off: counts `triangles` inside `box` instead of storing them.
  void count_only(std::size_t triangles, const Aabb& box);

  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::uint64_t id_;
  std::uint64_t revision_ = 0;
  bool released_ = false;
  std::size_t released_triangles_ = 0;
  Aabb released_bounds_;
};

}  // namespace engine
