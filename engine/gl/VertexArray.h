#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <initializer_list>

namespace engine {

// One input of an interleaved vertex: the shader's location, its component count and type,
// whether integers read as 0..1 (or -1..1), and its byte offset in the vertex.
struct VertexInput {
  GLuint location;
  GLint components;
  GLenum type;
  bool normalized;
  std::size_t offset;
};

// A vertex array with a vertex and an index buffer of its own, reading `inputs` from vertices
// `stride` bytes apart. Made bound, with both buffers bound to it, so the caller can fill them.
struct VertexArray {
  GLuint vao = 0, vbo = 0, ibo = 0;
  static VertexArray make(GLsizei stride, std::initializer_list<VertexInput> inputs);
};

}  // namespace engine
