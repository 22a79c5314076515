#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

namespace engine {

class Mesh;

// A mesh uploaded to the GPU: one vertex array straight from the mesh's own 24-byte vertices
// (see engine::Vertex) and 16-bit indices (32-bit for a mesh of more than 65,536 corners).
class GlMesh {
 public:
  GlMesh() = default;
  explicit GlMesh(const Mesh& mesh);
  ~GlMesh();
  GlMesh(GlMesh&& other) noexcept;
  GlMesh& operator=(GlMesh&& other) noexcept;
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  // Replaces the contents with `mesh` (same buffers when possible).
  void upload(const Mesh& mesh);
  void draw() const;
  // Only `count` indices from the `first`.
  void draw(std::uint32_t first, std::uint32_t count) const;
  GLsizei index_count() const { return count_; }

  std::uint64_t revision = 0;   // the mesh revision that was uploaded
  std::uint64_t last_used = 0;  // frame number, for dropping meshes nobody draws any more
  // A static batch's: its owner keeps it as long as the batch lives (the ten-second purge of
  // meshes nobody drew leaves it alone).
  bool pinned = false;

 private:
  void release();
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei count_ = 0;
  GLenum index_type_ = GL_UNSIGNED_INT;
};

}  // namespace engine
