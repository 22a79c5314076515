/*
 * Turns boxes, roofs, cylinders, cones and balls into the flat faces of one mesh. Each shape works
 * out its corners in local space and hands them to triangle(), quad() or polygon(), which place
 * them by the top of the transform stack, drop faces buried in a registered solid and keep the
 * winding right under mirroring. merge() skips those tests and appends a finished mesh directly.
 * Faces are placed and tested as they are added, so push() and hide_inside() affect only what
 * comes after them.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

// Places a part built along Y at `c`, turned onto `axis`.
Mat4 axis_frame(const Vec3& c, MeshBuilder::Axis axis) {
  // The turn is multiplied on after the move, so points turn about their own origin first and are
  // then carried to `c`. Local +y ends up at +X or +Z, which keeps a cylinder's top at the +axis
  // end.
  Mat4 m = glm::translate(Mat4(1.0f), c);
  if (axis == MeshBuilder::Axis::X)
    m = glm::rotate(m, -std::numbers::pi_v<float> * 0.5f, Vec3(0, 0, 1));
  if (axis == MeshBuilder::Axis::Z)
    m = glm::rotate(m, std::numbers::pi_v<float> * 0.5f, Vec3(1, 0, 0));
  return m;
}

// `segments` points round `c` in the XZ plane, counter-clockwise seen from +y.
std::vector<Vec3> circle(const Vec3& c, float radius, int segments) {
  // A negative count would turn into a huge size in this cast; the callers raise `segments` to at
  // least 3 first.
  std::vector<Vec3> rim(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * i / segments;
    // The minus on z gives the counter-clockwise order: four segments of radius 1 give +x, -z, -x,
    // +z. The first point is not repeated at the end, so callers wrap the index.
    rim[static_cast<std::size_t>(i)] = c + Vec3{std::cos(a) * radius, 0, -std::sin(a) * radius};
  }
  return rim;
}

}  // namespace

MeshBuilder::MeshBuilder() : stack_{Mat4(1.0f)} {}

void MeshBuilder::push(const Mat4& m) {
  // The new matrix goes on the right, so it acts on points before the older ones: push(move) then
  // push(turn) turns a part in place and then moves it.
  stack_.push_back(stack_.back() * m);
}

void MeshBuilder::pop() {
  // The bottom entry stays, so at() has a matrix to use even after one pop() too many.
  if (stack_.size() > 1) stack_.pop_back();
}

void MeshBuilder::triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
  const Vec3 pa = at(a), pb = at(b), pc = at(c);
  const Vec3 corners[] = {pa, pb, pc};
  if (hidden(corners)) return;
  // A negative determinant means the transform mirrors, as a scale of -1 along x does, and would
  // turn the face's front to the back. Swapping two corners turns it round again.
  const bool mirrored = glm::determinant(glm::mat3(stack_.back())) < 0.0f;
  if (mirrored)
    mesh_.add_triangle(pa, pc, pb, color);
  else
    mesh_.add_triangle(pa, pb, pc, color);
}

void MeshBuilder::polygon(std::span<const Vec3> corners, const Color& color) {
  std::vector<Vec3> placed;
  placed.reserve(corners.size());
  for (const Vec3& p : corners) placed.push_back(at(p));
  if (hidden(placed)) return;
  // Reversing the whole list turns the winding and keeps neighbours adjacent, which swapping two
  // corners of a longer outline would not.
  if (glm::determinant(glm::mat3(stack_.back())) < 0.0f) std::reverse(placed.begin(), placed.end());
  mesh_.add_polygon(placed, color);
}

void MeshBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                       const Color& color) {
  const Vec3 pa = at(a), pb = at(b), pc = at(c), pd = at(d);
  const Vec3 corners[] = {pa, pb, pc, pd};
  if (hidden(corners)) return;
  // Swapping b and d turns the winding while a stays first and c third; surface_quad() relies on
  // this order.
  const bool mirrored = glm::determinant(glm::mat3(stack_.back())) < 0.0f;
  if (mirrored)
    mesh_.add_quad(pa, pd, pc, pb, color);
  else
    mesh_.add_quad(pa, pb, pc, pd, color);
}

MeshBuilder MeshBuilder::placed_like() const {
  MeshBuilder b;
  // The current transform becomes the new builder's bottom entry, so its pop() cannot go beneath
  // it and its faces land in the space hide_inside() compares in. The mesh and the solids are not
  // carried over.
  b.stack_ = {stack_.back()};
  return b;
}

void MeshBuilder::hide_inside(const Mesh& solid) {
  std::vector<Vec4> planes;
  const auto& v = solid.vertices();
  const auto& idx = solid.indices();
  // Positions are taken as already placed; this builder's transform is not applied to them.
  // Triangles must be wound counter-clockwise from outside, or the planes face inward and the test
  // in hidden() turns round.
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The cross product's length is twice the triangle's area, so a sliver near zero has no usable
    // normal to divide out.
    if (len < 1e-12f) continue;
    // With a unit normal n and this offset w, dot(n, p) - w is the height of p above the face in
    // metres, negative inside.
    planes.emplace_back(n / len, glm::dot(n / len, a));
  }
  // An empty plane list would let every corner pass in hidden() and so hide every face.
  if (!planes.empty()) solids_.push_back(std::move(planes));
}

void MeshBuilder::show_all() {
  // Drops all solids at once, not just the latest; faces already left out do not come back.
  solids_.clear();
}

bool MeshBuilder::hidden(std::span<const Vec3> corners) const {
  // A corner must be a millimetre inside every face's plane: a face lying on the solid's own
  // surface (or touching it) stays.
  constexpr float kInside = 1e-3f;  // metres
  // All corners must lie in the same solid, which, being convex, then holds the whole face. With a
  // top plane at y = 2, a corner at 1.9995 is only 0.5 mm deep and keeps the face, while one at
  // 1.9 passes that plane.
  for (const std::vector<Vec4>& planes : solids_) {
    bool inside = true;
    for (const Vec3& p : corners) {
      for (const Vec4& pl : planes)
        if (glm::dot(Vec3(pl), p) - pl.w > -kInside) {
          inside = false;
          break;
        }
      if (!inside) break;
    }
    if (inside) return true;
  }
  return false;
}

void MeshBuilder::surface_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                               const Color& color, const Vec2& uv_a, const Vec2& uv_c,
                               Surface surface) {
  const bool mirrored = glm::determinant(glm::mat3(stack_.back())) < 0.0f;
  const std::size_t first = mesh_.vertices().size();
  quad(a, b, c, d, color);
  // Nothing was added for a degenerate face or while meshes keep no geometry.
  if (mesh_.vertices().size() != first + 4) return;
  // For uv_a (0, 0) and uv_c (2, 1), a mirrored face gets a (0, 0), d (0, 1), c (-2, 1) and b (-2,
  // 0).
  const float u0 = mirrored ? -uv_a.x : uv_a.x, u1 = mirrored ? -uv_c.x : uv_c.x;
  const Vec2 at_a{u0, uv_a.y}, at_b{u1, uv_a.y}, at_c{u1, uv_c.y}, at_d{u0, uv_c.y};
  // quad() adds the corners in the order a, b, c, d, or a, d, c, b when mirroring.
  const Vec2 uvs[4] = {at_a, mirrored ? at_d : at_b, at_c, mirrored ? at_b : at_d};
  std::vector<Vertex>& v = mesh_.edit_vertices();
  for (std::size_t k = 0; k < 4; ++k) {
    v[first + k].set_uv(uvs[k]);
    v[first + k].set_surface(surface);
  }
}

void MeshBuilder::box(const Vec3& center, const Vec3& size, const Color& color, bool bottom) {
  // Both branches together have an unsigned type, so this picks the mask overload and does not
  // call itself.
  box(center, size, color, bottom ? kAllFaces : kAllFaces & ~kNegY);
}

void MeshBuilder::box(const Vec3& center, const Vec3& size, const Color& color, unsigned faces) {
  const Vec3 h = size * 0.5f;
  const Vec3 l = center - h, u = center + h;
  if (faces & kPosZ)
    quad({l.x, l.y, u.z}, {u.x, l.y, u.z}, {u.x, u.y, u.z}, {l.x, u.y, u.z}, color);
  if (faces & kNegZ)
    quad({u.x, l.y, l.z}, {l.x, l.y, l.z}, {l.x, u.y, l.z}, {u.x, u.y, l.z}, color);
  if (faces & kPosX)
    quad({u.x, l.y, u.z}, {u.x, l.y, l.z}, {u.x, u.y, l.z}, {u.x, u.y, u.z}, color);
  if (faces & kNegX)
    quad({l.x, l.y, l.z}, {l.x, l.y, u.z}, {l.x, u.y, u.z}, {l.x, u.y, l.z}, color);
  if (faces & kPosY)
    quad({l.x, u.y, u.z}, {u.x, u.y, u.z}, {u.x, u.y, l.z}, {l.x, u.y, l.z}, color);
  if (faces & kNegY)
    quad({l.x, l.y, l.z}, {u.x, l.y, l.z}, {u.x, l.y, u.z}, {l.x, l.y, u.z}, color);
}

void MeshBuilder::quad_xz(const Vec3& c, const Vec2& size, const Color& color) {
  // `size` is flat, so its y is the extent along z.
  const float hx = size.x * 0.5f, hz = size.y * 0.5f;
  quad({c.x - hx, c.y, c.z + hz}, {c.x + hx, c.y, c.z + hz}, {c.x + hx, c.y, c.z - hz},
       {c.x - hx, c.y, c.z - hz}, color);
}

void MeshBuilder::prism(const Vec3& b, const Vec3& size, const Color& color) {
  const float hx = size.x * 0.5f, hz = size.z * 0.5f, top = b.y + size.y;
  const Vec3 l0{b.x - hx, b.y, b.z + hz}, l1{b.x - hx, b.y, b.z - hz}, lt{b.x - hx, top, b.z};
  const Vec3 r0{b.x + hx, b.y, b.z + hz}, r1{b.x + hx, b.y, b.z - hz}, rt{b.x + hx, top, b.z};
  // The +z slope, the -z slope, the two ends and the base, each wound to face outward.
  quad(l0, r0, rt, lt, color);
  quad(r1, l1, lt, rt, color);
  triangle(l1, l0, lt, color);
  triangle(r0, r1, rt, color);
  quad(l1, r1, r0, l0, color);
}

void MeshBuilder::ramp(const Vec3& b, const Vec3& size, const Color& color) {
  const float hx = size.x * 0.5f, hz = size.z * 0.5f, top = b.y + size.y;
  const Vec3 fl{b.x - hx, b.y, b.z - hz}, fr{b.x + hx, b.y, b.z - hz};
  const Vec3 bl{b.x - hx, b.y, b.z + hz}, br{b.x + hx, b.y, b.z + hz};
  const Vec3 tl{b.x - hx, top, b.z + hz}, tr{b.x + hx, top, b.z + hz};
  quad(fl, tl, tr, fr, color);  // the slope, facing up and forward
  quad(bl, br, tr, tl, color);  // the high back wall
  triangle(fl, bl, tl, color);
  triangle(fr, tr, br, color);
  quad(fl, fr, br, bl, color);
}

void MeshBuilder::gable_roof(const Vec3& b, const Vec3& size, float overhang, const Color& color,
                             const Color& gable_color) {
  const float hx = size.x * 0.5f, hz = size.z * 0.5f, top = b.y + size.y;
  // Gable walls fill the triangle above the wall line; the slopes reach past them.
  triangle({b.x - hx, b.y, b.z - hz}, {b.x - hx, b.y, b.z + hz}, {b.x - hx, top, b.z}, gable_color);
  triangle({b.x + hx, b.y, b.z + hz}, {b.x + hx, b.y, b.z - hz}, {b.x + hx, top, b.z}, gable_color);
  const float t = 0.15f;  // roof slab thickness, metres
  const float ez = hz + overhang;
  // The slope runs on past the wall, so the eave drops below the wall line: height 2, half depth 2
  // and overhang 0.5 lower it by 0.5. The tiny addend avoids dividing by zero for a roof without
  // depth.
  const float eave = b.y - overhang * size.y / (hz + 1e-6f);
  // Past the gable ends the slopes reach half the overhang.
  const float ex = hx + overhang * 0.5f;
  const Color under = color * 0.55f;
  for (int side = -1; side <= 1; side += 2) {
    const float z = side * ez;
    // Outer eave corner and ridge point of this slope at the left (-x) and right (+x) ends.
    const Vec3 l0{b.x - ex, eave, b.z + z}, l1{b.x - ex, top + t, b.z};
    const Vec3 r0{b.x + ex, eave, b.z + z}, r1{b.x + ex, top + t, b.z};
    const Vec3 dn{0.0f, -t, 0.0f};
    if (side > 0) {
      quad(l0, r0, r1, l1, color);
      quad(l0 + dn, l1 + dn, r1 + dn, r0 + dn, under);
      quad(l0 + dn, l0, l1, l1 + dn, under);
      quad(r0 + dn, r1 + dn, r1, r0, under);
    } else {
      // The -z slope is the other one's mirror image, so its corners go the other way round to
      // keep facing out.
      quad(r0, l0, l1, r1, color);
      quad(r0 + dn, r1 + dn, l1 + dn, l0 + dn, under);
      quad(l0 + dn, l1 + dn, l1, l0, under);
      quad(r0 + dn, r0, r1, r1 + dn, under);
    }
  }
}

void MeshBuilder::hip_roof(const Vec3& b, const Vec3& size, float overhang, const Color& color) {
  const bool along_x = size.x >= size.z;
  const float hx = size.x * 0.5f + overhang, hz = size.z * 0.5f + overhang, top = b.y + size.y;
  // Half the ridge's length. For a 10 by 6 base with overhang 0.5 it is 5.5 - 3.5 = 2, which
  // leaves a run of 3.5 on all four sides and so equal slopes. A square base gives 0: the ridge
  // shrinks to a point and the roof is a pyramid.
  const float ridge = (along_x ? hx - hz : hz - hx);
  const Vec3 p0{b.x - hx, b.y, b.z + hz}, p1{b.x + hx, b.y, b.z + hz};
  const Vec3 p2{b.x + hx, b.y, b.z - hz}, p3{b.x - hx, b.y, b.z - hz};
  const Vec3 ra = along_x ? Vec3{b.x - ridge, top, b.z} : Vec3{b.x, top, b.z + ridge};
  const Vec3 rb = along_x ? Vec3{b.x + ridge, top, b.z} : Vec3{b.x, top, b.z - ridge};
  if (along_x) {
    quad(p0, p1, rb, ra, color);
    quad(p2, p3, ra, rb, color);
    triangle(p1, p2, rb, color * 0.92f);
    triangle(p3, p0, ra, color * 0.92f);
  } else {
    quad(p1, p2, rb, ra, color);
    quad(p3, p0, ra, rb, color);
    triangle(p0, p1, ra, color * 0.92f);
    triangle(p2, p3, rb, color * 0.92f);
  }
  quad(p3, p2, p1, p0, color * 0.5f);
}

void MeshBuilder::cylinder(const Vec3& c, float radius, float length, int segments, Axis axis,
                           const Color& side, const Color& cap) {
  if (segments < 3) segments = 3;
  // Must be matched by the pop() at the end, or later shapes would be placed in this cylinder's
  // frame.
  push(axis_frame(c, axis));
  const float h = length * 0.5f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.0f * std::numbers::pi_v<float> * i / segments;
    const float a1 = 2.0f * std::numbers::pi_v<float> * (i + 1) / segments;
    const Vec3 d0{std::cos(a0) * radius, 0, -std::sin(a0) * radius};
    const Vec3 d1{std::cos(a1) * radius, 0, -std::sin(a1) * radius};
    quad(d0 + Vec3(0, -h, 0), d1 + Vec3(0, -h, 0), d1 + Vec3(0, h, 0), d0 + Vec3(0, h, 0), side);
    // The cap corners run d0, d1 on top but d1, d0 below, so that both caps face outward.
    triangle({0, h, 0}, d0 + Vec3(0, h, 0), d1 + Vec3(0, h, 0), cap);
    triangle({0, -h, 0}, d1 + Vec3(0, -h, 0), d0 + Vec3(0, -h, 0), cap);
  }
  pop();
}

void MeshBuilder::cylinder(const Vec3& c, float radius, float length, int segments, Axis axis,
                           const Color& side, const Color& cap, Ends ends) {
  if (segments < 3) segments = 3;
  push(axis_frame(c, axis));
  const float h = length * 0.5f;
  const std::vector<Vec3> rim = circle(Vec3(0.0f), radius, segments);
  for (std::size_t i = 0; i < rim.size(); ++i) {
    // The remainder joins the last point to the first, closing the side with the very same corner.
    const Vec3 d0 = rim[i], d1 = rim[(i + 1) % rim.size()];
    quad(d0 + Vec3(0, -h, 0), d1 + Vec3(0, -h, 0), d1 + Vec3(0, h, 0), d0 + Vec3(0, h, 0), side);
  }
  // The rim runs counter-clockwise seen from +y: the top cap takes it as it is, the bottom cap
  // turned round.
  if (ends == Ends::Both || ends == Ends::Top) {
    std::vector<Vec3> top(rim);
    for (Vec3& p : top) p.y = h;
    polygon(top, cap);
  }
  if (ends == Ends::Both || ends == Ends::Bottom) {
    std::vector<Vec3> bottom(rim.rbegin(), rim.rend());
    for (Vec3& p : bottom) p.y = -h;
    polygon(bottom, cap);
  }
  pop();
}

void MeshBuilder::cone(const Vec3& b, float radius, float height, int segments, const Color& color,
                       bool base) {
  if (segments < 3) segments = 3;
  const Vec3 apex = b + Vec3(0, height, 0);
  std::vector<Vec3> rim = circle(b, radius, segments);
  for (std::size_t i = 0; i < rim.size(); ++i)
    triangle(rim[i], rim[(i + 1) % rim.size()], apex, color);
  if (base) {
    // The sides needed the counter-clockwise order; the base faces down, so the rim is turned only
    // after they are built.
    std::reverse(rim.begin(), rim.end());
    polygon(rim, color * 0.7f);
  }
}

void MeshBuilder::cone(const Vec3& b, float radius, float height, int segments,
                       const Color& color) {
  if (segments < 3) segments = 3;
  const Vec3 apex = b + Vec3(0, height, 0);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.0f * std::numbers::pi_v<float> * i / segments;
    const float a1 = 2.0f * std::numbers::pi_v<float> * (i + 1) / segments;
    const Vec3 d0 = b + Vec3{std::cos(a0) * radius, 0, -std::sin(a0) * radius};
    const Vec3 d1 = b + Vec3{std::cos(a1) * radius, 0, -std::sin(a1) * radius};
    triangle(d0, d1, apex, color);
    triangle(b, d1, d0, color * 0.7f);
  }
}

void MeshBuilder::ball(const Vec3& c, float radius, int segments, int rings, const Color& color,
                       const Vec3& scale) {
  if (segments < 3) segments = 3;
  // With a single ring both its edges would be poles and no face would have any area.
  if (rings < 2) rings = 2;
  auto point = [&](int ring, int seg) {
    const float phi = std::numbers::pi_v<float> * ring / rings;
    const float theta = 2.0f * std::numbers::pi_v<float> * seg / segments;
    const Vec3 d{std::sin(phi) * std::cos(theta), std::cos(phi), -std::sin(phi) * std::sin(theta)};
    // `scale` acts about the centre, so `c` stays put. Keep its parts positive: the mirroring test
    // looks only at the stack and would not turn the faces back.
    return c + d * radius * scale;
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const Vec3 a = point(r, s), b = point(r + 1, s), d = point(r, s + 1), e = point(r + 1, s + 1);
      // Ring 0 starts at the +y pole, where a and d coincide; in the last ring b and e meet at the
      // other pole. Both need a triangle where the rings between take quads.
      if (r == 0)
        triangle(a, b, e, color);
      else if (r == rings - 1)
        triangle(a, b, d, color);
      else
        quad(a, b, e, d, color);
    }
}

void MeshBuilder::merge(const Mesh& other, const Mat4& m) {
  // `m` acts first, then the current transform. Faces inside a hide_inside() solid are kept here.
  mesh_.append(other, stack_.back() * m);
}

}  // namespace engine
