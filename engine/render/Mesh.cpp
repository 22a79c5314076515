#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

std::uint64_t Mesh::next_id() {
  static std::atomic<std::uint64_t> counter{1};
  return counter++;
}

Mesh::Mesh() : id_(next_id()) {}

Mesh::Mesh(const Mesh& other)
    : vertices_(other.vertices_), indices_(other.indices_), id_(next_id()) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    vertices_ = other.vertices_;
    indices_ = other.indices_;
    touch();
  }
  return *this;
}

std::uint32_t Mesh::add_vertex(const Vertex& v) {
  vertices_.push_back(v);
  touch();
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void Mesh::add_triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
  Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-12f) return;  // a degenerate face would only add a black speck
  n /= len;
  const auto i = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back({a, n, color, {0.0f, 0.0f}});
  vertices_.push_back({b, n, color, {1.0f, 0.0f}});
  vertices_.push_back({c, n, color, {1.0f, 1.0f}});
  indices_.insert(indices_.end(), {i, i + 1, i + 2});
  touch();
}

void Mesh::add_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                    const Color& color) {
  Vec3 n = glm::cross(b - a, c - a);
  if (glm::length(n) < 1e-12f) n = glm::cross(c - a, d - a);
  const float len = glm::length(n);
  if (len < 1e-12f) return;
  n /= len;
  const auto i = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back({a, n, color, {0.0f, 0.0f}});
  vertices_.push_back({b, n, color, {1.0f, 0.0f}});
  vertices_.push_back({c, n, color, {1.0f, 1.0f}});
  vertices_.push_back({d, n, color, {0.0f, 1.0f}});
  indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  touch();
}

void Mesh::append(const Mesh& other, const Mat4& m) {
  const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(m)));
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.reserve(vertices_.size() + other.vertices_.size());
  for (const Vertex& v : other.vertices_) {
    Vertex w = v;
    w.position = Vec3(m * Vec4(v.position, 1.0f));
    const Vec3 n = normal_matrix * v.normal;
    const float len = glm::length(n);
    w.normal = len > 0.0f ? n / len : v.normal;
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

void Mesh::tint(const Color& k) {
  for (Vertex& v : vertices_)
    v.color = {v.color.r * k.r, v.color.g * k.g, v.color.b * k.b, v.color.a * k.a};
  touch();
}

void Mesh::clear() {
  vertices_.clear();
  indices_.clear();
  touch();
}

Aabb Mesh::bounds() const {
  Aabb b;
  for (const Vertex& v : vertices_) b.expand(v.position);
  return b;
}

}  // namespace engine
