/*
 * Creates a vertex array with its two buffers and describes the vertex layout to it.
 */
#include "engine/gl/VertexArray.h"

namespace engine {

VertexArray VertexArray::make(GLsizei stride, std::initializer_list<VertexInput> inputs) {
  VertexArray a;
  glGenVertexArrays(1, &a.vao);
  glGenBuffers(1, &a.vbo);
  glGenBuffers(1, &a.ibo);
  glBindVertexArray(a.vao);
  glBindBuffer(GL_ARRAY_BUFFER, a.vbo);
  // The vertex array records this binding, so it has to be bound first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, a.ibo);
  for (const VertexInput& in : inputs) {
    glEnableVertexAttribArray(in.location);
    glVertexAttribPointer(in.location, in.components, in.type, in.normalized ? GL_TRUE : GL_FALSE,
                          stride, reinterpret_cast<const void*>(in.offset));
  }
  return a;
}

}  // namespace engine
