#include "engine/gl/GlMesh.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gl/VertexArray.h"
#include "engine/render/Mesh.h"

namespace engine {

GlMesh::GlMesh(const Mesh& mesh) {
  upload(mesh);
}

GlMesh::~GlMesh() {
  release();
}

GlMesh::GlMesh(GlMesh&& o) noexcept
    : revision(o.revision),
      last_used(o.last_used),
      pinned(o.pinned),
      vao_(o.vao_),
      vbo_(o.vbo_),
      ibo_(o.ibo_),
      count_(o.count_),
      index_type_(o.index_type_) {
  o.vao_ = o.vbo_ = o.ibo_ = 0;
  o.count_ = 0;
}

GlMesh& GlMesh::operator=(GlMesh&& o) noexcept {
  if (this != &o) {
    release();
    revision = o.revision;
    last_used = o.last_used;
    pinned = o.pinned;
    vao_ = o.vao_;
    vbo_ = o.vbo_;
    ibo_ = o.ibo_;
    count_ = o.count_;
    index_type_ = o.index_type_;
    o.vao_ = o.vbo_ = o.ibo_ = 0;
    o.count_ = 0;
  }
  return *this;
}

void GlMesh::release() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = ibo_ = 0;
}

namespace {

// Fresh storage for the bound buffer. On the desktop it is filled in pieces of at most 4 KiB:
// Mesa's GL dispatch thread (see DesktopWindow::open) queues a call with that much data (one of
// 8 KiB no longer fitted), but stops the game's thread for a larger one until every call queued
// before it has run. The moving things' meshes, uploaded anew each frame, then drew the shadow map
// and half the view on the game's thread. A browser queues the calls itself, and each piece would
// be a call into JavaScript.
void fill(GLenum target, const void* data, std::size_t bytes) {
#ifdef __EMSCRIPTEN__
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
#else
  constexpr std::size_t kPiece = 4096;
  glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_STATIC_DRAW);
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t at = 0; at < bytes; at += kPiece)
    glBufferSubData(target, static_cast<GLintptr>(at),
                    static_cast<GLsizeiptr>(std::min(kPiece, bytes - at)), p + at);
#endif
}

}  // namespace

void GlMesh::upload(const Mesh& mesh) {
  const std::vector<Vertex>& vertices = mesh.vertices();
  if (!vao_) {
    // The mesh's own vertex layout: the shaders still read vec3 / vec4 / vec2 inputs (the
    // normal's unused w is dropped).
    const VertexArray a =
        VertexArray::make(static_cast<GLsizei>(sizeof(Vertex)),
                          {{0, 3, GL_FLOAT, false, offsetof(Vertex, position)},
                           {1, 4, GL_INT_2_10_10_10_REV, true, offsetof(Vertex, packed_normal)},
                           {2, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, rgba)},
                           {3, 2, GL_HALF_FLOAT, false, offsetof(Vertex, half_uv)}});
    vao_ = a.vao;
    vbo_ = a.vbo;
    ibo_ = a.ibo;
  } else {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  fill(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(Vertex));
  // Every mesh of the game but the largest town chunks has fewer than 65,536 corners: 16-bit
  // indices there halve the index buffer.
  const std::vector<std::uint32_t>& indices = mesh.indices();
  index_type_ = vertices.size() <= 0x10000 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  if (index_type_ == GL_UNSIGNED_SHORT) {
    const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
    fill(GL_ELEMENT_ARRAY_BUFFER, narrow.data(), narrow.size() * sizeof(std::uint16_t));
  } else {
    fill(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(std::uint32_t));
  }
  glBindVertexArray(0);
  count_ = static_cast<GLsizei>(indices.size());
  revision = mesh.revision();
}

void GlMesh::draw() const {
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, count_, index_type_, nullptr);
}

void GlMesh::draw(std::uint32_t first, std::uint32_t count) const {
  const std::size_t size = index_type_ == GL_UNSIGNED_SHORT ? 2 : 4;  // bytes an index
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), index_type_,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * size));
}

}  // namespace engine
