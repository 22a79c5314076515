#include "engine/gl/QuadBatch.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

const char* kVs = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0,
                     0.0, 1.0);
}
)";

const char* kFs = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

}  // namespace

QuadBatch::QuadBatch(int& draw_counter) : draw_counter_(draw_counter), shader_("ui", kVs, kFs) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(V));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(V, rgba)));
  glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void QuadBatch::begin(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  vertices_.clear();
  texture_ = 0;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.use();
  shader_.set("u_screen", Vec2(static_cast<float>(width_), static_cast<float>(height_)));
  shader_.set("u_texture", 0);
}

void QuadBatch::quad(GLuint texture, const Vec2& a, const Vec2& b, const Vec2& ta, const Vec2& tb,
                     const Color& c) {
  if (c.a <= 0.0f || b.x <= a.x || b.y <= a.y) return;
  if (texture != texture_) {
    flush();
    texture_ = texture;
  }
  const std::uint8_t k[4] = {unit_to_byte(c.r), unit_to_byte(c.g), unit_to_byte(c.b),
                             unit_to_byte(c.a)};
  vertices_.push_back({a.x, a.y, ta.x, ta.y, {k[0], k[1], k[2], k[3]}});
  vertices_.push_back({b.x, a.y, tb.x, ta.y, {k[0], k[1], k[2], k[3]}});
  vertices_.push_back({b.x, b.y, tb.x, tb.y, {k[0], k[1], k[2], k[3]}});
  vertices_.push_back({a.x, b.y, ta.x, tb.y, {k[0], k[1], k[2], k[3]}});
}

void QuadBatch::flush() {
  if (vertices_.empty()) return;
  const std::size_t quads = vertices_.size() / 4;
  glBindVertexArray(vao_);
  if (quads > index_capacity_) {
    // 16-bit indices would cap a batch at 16k quads; 32-bit ones are core in ES 3.0.
    index_capacity_ = std::max<std::size_t>(quads, 1024);
    std::vector<std::uint32_t> idx;
    idx.reserve(index_capacity_ * 6);
    for (std::uint32_t q = 0; q < index_capacity_; ++q)
      idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(V)),
               vertices_.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++draw_counter_;
  glBindVertexArray(0);
  vertices_.clear();
}

void QuadBatch::end() {
  flush();
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
