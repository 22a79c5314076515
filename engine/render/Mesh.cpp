/*
 * Packs vertices into their GPU layout and builds, merges, splits and frees triangle lists. A mesh
 * is in one of two states: it holds its arrays, or it is marked released and answers
 * triangle_count() and bounds() from stored totals. The add functions for faces and append()
 * choose between them by a process-wide flag, ending in touch() when they store geometry and in
 * count_only() when they don't. Both raise the revision, but touch() also clears the released
 * mark, so the order of these steps matters wherever both states are handled.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>

#include <glm/gtc/packing.hpp>

namespace engine {

namespace {

// A -1..1 component as a signed 10-bit field, the way GL reads a normalised signed integer
// (c / 511, clamped at -1).
std::uint32_t snorm10(float f) {
  // Clamping keeps the value within ten bits, and the mask below stops a negative one's sign bits
  // from spilling into the neighbouring fields: -1 becomes -511, stored as 0x201.
  const auto c = static_cast<std::int32_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 511.0f));
  return static_cast<std::uint32_t>(c) & 0x3ffu;
}

float from_snorm10(std::uint32_t bits) {
  bits &= 0x3ffu;
  // Bit 9 is the sign: 0x201 is 513, less 1024 gives -511 and so -1. The pattern 0x200 would give
  // slightly less than -1, hence the clamp.
  const std::int32_t c =
      (bits & 0x200u) ? static_cast<std::int32_t>(bits) - 0x400 : static_cast<std::int32_t>(bits);
  return std::max(static_cast<float>(c) / 511.0f, -1.0f);
}

// The first corner as given, then the others with its packed normal and colour and the uv
// (1,0), (1,1), (0,1) of a face's corners (packing each field once a face).
void push_corners(std::vector<Vertex>& out, const Vertex& first, std::initializer_list<Vec3> rest) {
  static const std::uint16_t kZero = glm::packHalf1x16(0.0f), kOne = glm::packHalf1x16(1.0f);
  // Three rows for the corners after the first, so `rest` may hold three points at most.
  static const std::uint16_t kUv[3][2] = {{kOne, kZero}, {kOne, kOne}, {kZero, kOne}};
  out.push_back(first);
  int k = 0;
  for (const Vec3& p : rest) {
    Vertex v = first;
    v.position = p;
    v.half_uv[0] = kUv[k][0];
    v.half_uv[1] = kUv[k][1];
    out.push_back(v);
    ++k;
  }
}

bool keep_geometry = true;

}  // namespace

Vertex::Vertex(const Vec3& p, const Vec3& n, const Color& c, const Vec2& t) : position(p) {
  set_normal(n);
  set_color(c);
  set_uv(t);
}

Vec3 Vertex::normal() const {
  // The shifts leave higher fields in place; from_snorm10 masks them off.
  return {from_snorm10(packed_normal), from_snorm10(packed_normal >> 10),
          from_snorm10(packed_normal >> 20)};
}

void Vertex::set_normal(const Vec3& n) {
  packed_normal =
      (packed_normal & 0xc0000000u) | snorm10(n.x) | (snorm10(n.y) << 10) | (snorm10(n.z) << 20);
}

Color Vertex::color() const {
  return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
}

void Vertex::set_color(const Color& c) {
  rgba[0] = unit_to_byte(c.r);
  rgba[1] = unit_to_byte(c.g);
  rgba[2] = unit_to_byte(c.b);
  rgba[3] = unit_to_byte(c.a);
}

Vec2 Vertex::uv() const {
  return {glm::unpackHalf1x16(half_uv[0]), glm::unpackHalf1x16(half_uv[1])};
}

void Vertex::set_uv(const Vec2& t) {
  half_uv[0] = glm::packHalf1x16(t.x);
  half_uv[1] = glm::packHalf1x16(t.y);
}

std::uint64_t Mesh::next_id() {
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}

Mesh::Mesh() : id_(next_id()) {}

// A copy takes a new id, since the renderer's cache would otherwise mistake it for its source once
// either is edited.
Mesh::Mesh(const Mesh& other)
    : vertices_(other.vertices_),
      indices_(other.indices_),
      id_(next_id()),
      released_(other.released_),
      released_triangles_(other.released_triangles_),
      released_bounds_(other.released_bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    vertices_ = other.vertices_;
    indices_ = other.indices_;
    // Must come before released_ is copied, because touch() clears it. The id stays, and the
    // raised revision announces the new contents.
    touch();
    released_ = other.released_;
    released_triangles_ = other.released_triangles_;
    released_bounds_ = other.released_bounds_;
  }
  return *this;
}

void Mesh::set_keep_geometry(bool keep) {
  keep_geometry = keep;
}

bool Mesh::keeps_geometry() {
  return keep_geometry;
}

void Mesh::count_only(std::size_t triangles, const Aabb& box) {
  // Raised by hand, as touch() would clear the released mark that makes the totals below count.
  ++revision_;
  released_ = true;
  released_triangles_ += triangles;
  released_bounds_.expand(box);
}

std::uint32_t Mesh::add_vertex(const Vertex& v) {
  vertices_.push_back(v);
  touch();
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void Mesh::add_triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
  // The cross product's length is twice the triangle's area, so the test below drops faces with
  // next to none.
  Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-12f) return;  // a degenerate face would only add a black speck
  n /= len;
  if (!keep_geometry) {
    Aabb box;
    for (const Vec3& p : {a, b, c}) box.expand(p);
    count_only(1, box);
    return;
  }
  const auto i = static_cast<std::uint32_t>(vertices_.size());
  push_corners(vertices_, {a, n, color, {0.0f, 0.0f}}, {b, c});
  indices_.insert(indices_.end(), {i, i + 1, i + 2});
  touch();
}

void Mesh::add_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                    const Color& color) {
  Vec3 n = glm::cross(b - a, c - a);
  // When a, b and c lie in a line, the other half of the quad, a-c-d, supplies the normal.
  if (glm::length(n) < 1e-12f) n = glm::cross(c - a, d - a);
  const float len = glm::length(n);
  if (len < 1e-12f) return;
  n /= len;
  if (!keep_geometry) {
    Aabb box;
    for (const Vec3& p : {a, b, c, d}) box.expand(p);
    count_only(2, box);
    return;
  }
  const auto i = static_cast<std::uint32_t>(vertices_.size());
  push_corners(vertices_, {a, n, color, {0.0f, 0.0f}}, {b, c, d});
  indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  touch();
}

void Mesh::add_polygon(std::span<const Vec3> corners, const Color& color) {
  if (corners.size() < 3) return;
  // Newell's normal: the polygon's area vector, sound whichever corners lie in a line.
  Vec3 n{0.0f};
  // The modulo closes the loop from the last corner to the first. The sum's length is twice the
  // area: 2 for a unit square.
  for (std::size_t i = 0; i < corners.size(); ++i)
    n += glm::cross(corners[i], corners[(i + 1) % corners.size()]);
  const float len = glm::length(n);
  if (len < 1e-12f) return;
  n /= len;
  if (!keep_geometry) {
    Aabb box;
    for (const Vec3& p : corners) box.expand(p);
    count_only(corners.size() - 2, box);
    return;
  }
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  const Vertex v0{corners[0], n, color, {0.0f, 0.0f}};
  for (const Vec3& p : corners) {
    Vertex v = v0;
    v.position = p;
    vertices_.push_back(v);
  }
  // Five corners give (0,1,2), (0,2,3) and (0,3,4), counted from `first`: always two triangles
  // fewer than corners.
  for (std::uint32_t k = 1; k + 1 < corners.size(); ++k)
    indices_.insert(indices_.end(), {first, first + k, first + k + 1});
  touch();
}

void Mesh::append(const Mesh& other, const Mat4& m) {
  if (!keep_geometry) {
    count_only(other.triangle_count(), other.bounds().transformed(m));
    return;
  }
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 turns
  // the direction (1, 1, 0) into (0.5, 1, 0).
  const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(m)));
  // A negative determinant reverses the winding, so the index loop swaps two corners of each
  // triangle to restore it.
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.reserve(vertices_.size() + other.vertices_.size());
  // A plain move leaves the packed normals as they are, which saves unpacking and rounding them
  // again.
  const bool turns_normals = normal_matrix != glm::mat3(1.0f);
  for (const Vertex& v : other.vertices_) {
    Vertex w = v;
    w.position = Vec3(m * Vec4(v.position, 1.0f));
    if (turns_normals) {
      const Vec3 n = normal_matrix * v.normal();
      const float len = glm::length(n);
      if (len > 0.0f) w.set_normal(n / len);
    }
    vertices_.push_back(w);
  }
  indices_.reserve(indices_.size() + other.indices_.size());
  for (std::size_t t = 0; t + 2 < other.indices_.size(); t += 3) {
    const std::uint32_t a = other.indices_[t] + base;
    const std::uint32_t b = other.indices_[t + 1] + base;
    const std::uint32_t c = other.indices_[t + 2] + base;
    if (mirrored)
      indices_.insert(indices_.end(), {a, c, b});
    else
      indices_.insert(indices_.end(), {a, b, c});
  }
  touch();
}

Mesh Mesh::split_off(Surface surface) {
  Mesh taken, kept;
  // Most meshes (roads, props) have none: no copy of them is made.
  if (std::none_of(vertices_.begin(), vertices_.end(),
                   [&](const Vertex& v) { return v.surface() == surface; }))
    return taken;
  // Old index to new index for each side, with -1 for a corner not copied yet. Corners shared by
  // triangles on one side are thus copied once there.
  std::vector<std::int64_t> into_taken(vertices_.size(), -1), into_kept(vertices_.size(), -1);
  auto add = [this](Mesh& to, std::vector<std::int64_t>& map, std::uint32_t i) {
    if (map[i] < 0) {
      map[i] = static_cast<std::int64_t>(to.vertices_.size());
      to.vertices_.push_back(vertices_[i]);
    }
    to.indices_.push_back(static_cast<std::uint32_t>(map[i]));
  };
  for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
    // A face's corners share its marks (flat shading gives each face its own corners).
    const bool take = vertices_[indices_[t]].surface() == surface;
    for (std::size_t k = 0; k < 3; ++k)
      add(take ? taken : kept, take ? into_taken : into_kept, indices_[t + k]);
  }
  vertices_ = std::move(kept.vertices_);
  indices_ = std::move(kept.indices_);
  shrink_to_fit();
  taken.shrink_to_fit();
  touch();
  taken.touch();
  return taken;
}

// Each tint is rounded back to 8 bits a channel, so repeated tints add up their rounding.
void Mesh::tint(const Color& k) {
  for (Vertex& v : vertices_) {
    const Color c = v.color();
    v.set_color({c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a});
  }
  touch();
}

void Mesh::clear() {
  vertices_.clear();
  indices_.clear();
  touch();
  // Zeroed because count_only() adds to these totals; a cleared mesh would otherwise carry on from
  // its old ones.
  released_triangles_ = 0;
  released_bounds_ = {};
}

void Mesh::release_cpu_copy() {
  // Both totals are read before the arrays go and before released_ is set. On a mesh already
  // released they just read back what is stored.
  released_triangles_ = triangle_count();
  released_bounds_ = bounds();
  // Swapping with an empty vector frees the memory, where clear() would keep the capacity.
  std::vector<Vertex>().swap(vertices_);
  std::vector<std::uint32_t>().swap(indices_);
  released_ = true;
}

// Walks all vertices on each call unless released, including those no triangle uses. A mesh
// without vertices gives an empty box.
Aabb Mesh::bounds() const {
  if (released_) return released_bounds_;
  Aabb b;
  for (const Vertex& v : vertices_) b.expand(v.position);
  return b;
}

}  // namespace engine
