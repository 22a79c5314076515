/*
 * Gathers 2D quads into runs by texture on the CPU and draws each run with one indexed call.
 * begin() sets the GL state and the program, quad() appends corners to a run, and flush() joins
 * the runs into one vertex upload and draws them in order. flush() neither binds the program nor
 * sets blending, so both must still be as begin() left them. It empties the batch but leaves the
 * pass open for more quads.
 */
#include "engine/gl/QuadBatch.h"

#include <algorithm>
#include <cstddef>

#include "engine/gl/ShaderSources.h"
#include "engine/gl/VertexArray.h"

namespace engine {

QuadBatch::QuadBatch(int& draw_counter)
    : draw_counter_(draw_counter), shader_("ui", shaders::ui_vert, shaders::ui_frag) {
  create_buffers();
}

QuadBatch::~QuadBatch() {
  release();
}

void QuadBatch::release() {
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  ibo_ = vbo_ = vao_ = 0;
  index_capacity_ = 0;  // the index list is made again with the buffer
  shader_.release();
}

void QuadBatch::restore() {
  shader_.restore();
  create_buffers();
}

void QuadBatch::create_buffers() {
  const VertexArray a = VertexArray::make(static_cast<GLsizei>(sizeof(V)),
                                          {{0, 2, GL_FLOAT, false, offsetof(V, x)},
                                           {1, 2, GL_FLOAT, false, offsetof(V, u)},
                                           {2, 4, GL_UNSIGNED_BYTE, true, offsetof(V, rgba)}});
  vao_ = a.vao;
  vbo_ = a.vbo;
  ibo_ = a.ibo;
  glBindVertexArray(0);
}

void QuadBatch::begin(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  runs_used_ = quads_ = 0;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's alpha builds up: 0.5 over 0.5 gives 0.75, where
  // the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.use();
  shader_.set("u_screen", Vec2(static_cast<float>(width_), static_cast<float>(height_)));
  shader_.set("u_texture", 0);
}

bool QuadBatch::overlaps(const Run& run, const Box& q) const {
  // Touching edges share no pixel centre, so they do not count.
  auto hit = [&q](const Box& b) {
    return q.min.x < b.max.x && b.min.x < q.max.x && q.min.y < b.max.y && b.min.y < q.max.y;
  };
  // A miss on the bounds settles it at once; a hit may fall in a gap between the run's quads, so
  // the boxes are then tested one by one.
  if (!hit(run.bounds)) return false;
  return std::any_of(run.boxes.begin(), run.boxes.end(), hit);
}

void QuadBatch::quad(GLuint texture, const Vec2& a, const Vec2& b, const Vec2& ta, const Vec2& tb,
                     const Color& c, bool coverage) {
  if (c.a <= 0.0f || b.x <= a.x || b.y <= a.y) return;
  const Box box{a, b};
  // The latest run on this texture that nothing drawn after it covers; else a new run.
  std::size_t target = runs_used_;
  // Walks back from the newest run. After a panel on texture 1 and text on texture 2, another quad
  // on texture 1 joins the panel's run if it is clear of the text; if not, the walk stops and a
  // new run goes on top. Overlap within the joined run does no harm, as its quads are drawn in the
  // order added.
  for (std::size_t i = runs_used_; i-- > 0;) {
    if (runs_[i].texture == texture) {
      target = i;
      break;
    }
    if (overlaps(runs_[i], box)) break;
  }
  if (target == runs_used_) {
    if (runs_used_ == runs_.size()) runs_.emplace_back();
    Run& fresh = runs_[runs_used_++];
    fresh.texture = texture;
    fresh.coverage = coverage;
    fresh.bounds = box;
    fresh.boxes.clear();
    fresh.vertices.clear();
  }
  // Looked up only now, since emplace_back() above may move the runs.
  Run& run = runs_[target];
  run.bounds = {glm::min(run.bounds.min, a), glm::max(run.bounds.max, b)};
  run.boxes.push_back(box);
  const std::uint8_t k[4] = {unit_to_byte(c.r), unit_to_byte(c.g), unit_to_byte(c.b),
                             unit_to_byte(c.a)};
  // Corners go round from top left to top right, bottom right and bottom left; the index pattern
  // in flush() relies on this order and on four vertices per quad.
  run.vertices.push_back({a.x, a.y, ta.x, ta.y, {k[0], k[1], k[2], k[3]}});
  run.vertices.push_back({b.x, a.y, tb.x, ta.y, {k[0], k[1], k[2], k[3]}});
  run.vertices.push_back({b.x, b.y, tb.x, tb.y, {k[0], k[1], k[2], k[3]}});
  run.vertices.push_back({a.x, b.y, ta.x, tb.y, {k[0], k[1], k[2], k[3]}});
  ++quads_;
}

void QuadBatch::flush() {
  if (quads_ == 0) {
    runs_used_ = 0;
    return;
  }
  // The element buffer binding belongs to the vertex array, so the array must be bound before the
  // index upload below.
  glBindVertexArray(vao_);
  if (quads_ > index_capacity_) {
    // 16-bit indices would cap a batch at 16k quads; 32-bit ones are core in ES 3.0.
    index_capacity_ = std::max<std::size_t>(quads_, 1024);
    std::vector<std::uint32_t> idx;
    idx.reserve(index_capacity_ * 6);
    // Quad 1 becomes 4, 5, 6, 4, 6, 7. The pattern does not depend on the quads' content, so the
    // list is rebuilt only when a batch outgrows it.
    for (std::uint32_t q = 0; q < index_capacity_; ++q)
      idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                 GL_STATIC_DRAW);
  }
  // All runs in one upload, each drawn from its own stretch of the shared index list.
  upload_.clear();
  for (std::size_t i = 0; i < runs_used_; ++i)
    upload_.insert(upload_.end(), runs_[i].vertices.begin(), runs_[i].vertices.end());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(V)), upload_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  std::size_t first = 0;  // quads before this run
  int coverage = -1;      // as last set on the program, -1 before the first run
  for (std::size_t i = 0; i < runs_used_; ++i) {
    const std::size_t n = runs_[i].vertices.size() / 4;
    if (coverage != static_cast<int>(runs_[i].coverage)) {
      coverage = static_cast<int>(runs_[i].coverage);
      shader_.set("u_coverage", coverage);
    }
    glBindTexture(GL_TEXTURE_2D, runs_[i].texture);
    // The offset is in bytes: after a first run of 3 quads the next starts at index 18, byte 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * 6 * sizeof(std::uint32_t)));
    ++draw_counter_;
    first += n;
  }
  glBindVertexArray(0);
  runs_used_ = quads_ = 0;
}

void QuadBatch::end() {
  // Comes before blending is turned off, because the pending quads are drawn here.
  flush();
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
