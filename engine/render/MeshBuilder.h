#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// Builds flat-shaded low-poly meshes from primitives. Sizes and positions are metres in the
// space set by the transform stack, so a model can be composed from turned and scaled parts.
class MeshBuilder {
 public:
  enum class Axis { X, Y, Z };
  // A box's faces by the way they face, to leave out those nobody can see (one standing on the
  // ground, buried in a neighbour or flat against a wall).
  enum Face : unsigned {
    kPosX = 1u << 0,
    kNegX = 1u << 1,
    kPosY = 1u << 2,
    kNegY = 1u << 3,
    kPosZ = 1u << 4,
    kNegZ = 1u << 5,
    kAllFaces = (1u << 6) - 1u,
  };
  // Which ends of a cylinder are closed.
  enum class Ends { Both, Top, Bottom, None };

  MeshBuilder();

  // Places what follows by `m` (after the transforms already pushed) until pop().
  void push(const Mat4& m);
  void pop();

  // A box centred on `center`; `bottom` false leaves out the face nobody sees on the ground.
  void box(const Vec3& center, const Vec3& size, const Color& color, bool bottom = true);
  // A box with only the faces in `faces` (a mask of Face), in the transform's own axes.
  void box(const Vec3& center, const Vec3& size, const Color& color, unsigned faces);
  // A horizontal rectangle facing +Y, centred on `center`, size along x and z.
  void quad_xz(const Vec3& center, const Vec2& size, const Color& color);
  // Any flat four-corner face, counter-clockwise seen from the front.
  void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color);
  // A face like quad() that the lit shader paints as `surface`: `uv_a` at a and `uv_c` at c, b
  // and d taking their mixes. u runs along cross(up, normal), to the right of someone facing
  // the face; under a mirroring transform u is turned round so that it still does.
  void surface_quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color,
                    const Vec2& uv_a, const Vec2& uv_c, Surface surface);
  void triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color);
  // A flat convex face, corners counter-clockwise from the front: a fan over its own corners.
  void polygon(std::span<const Vec3> corners, const Color& color);
  // A triangular prism: ridge along x at the top, `size` is length x height x base width.
  void prism(const Vec3& base_center, const Vec3& size, const Color& color);
  // A wedge on the ground: height 0 at -z rising to size.y at +z.
  void ramp(const Vec3& base_center, const Vec3& size, const Color& color);
  // A gable roof sitting on `base_center`: ridge along x; `overhang` metres past the walls on
  // every side; the gable ends take `gable_color`.
  void gable_roof(const Vec3& base_center, const Vec3& size, float overhang, const Color& color,
                  const Color& gable_color);
  // A hipped roof: four sloped faces meeting in a ridge along the longer side.
  void hip_roof(const Vec3& base_center, const Vec3& size, float overhang, const Color& color);
  // A cylinder along `axis` (wheels lie along X), `segments` sides, capped.
  void cylinder(const Vec3& center, float radius, float length, int segments, Axis axis,
                const Color& side, const Color& cap);
  // The same with only `ends` closed ("top" is the +axis end), each cap a fan of `segments` - 2
  // triangles over its own corners: the same face with a third of the corners of the form above,
  // whose cap triangles meet at the centre (the moving models keep that one).
  void cylinder(const Vec3& center, float radius, float length, int segments, Axis axis,
                const Color& side, const Color& cap, Ends ends);
  void cone(const Vec3& base_center, float radius, float height, int segments, const Color& color);
  // The same with its base a fan over the rim's corners, or left out (`base` false) when it
  // stands on something or looks down where no camera goes.
  void cone(const Vec3& base_center, float radius, float height, int segments, const Color& color,
            bool base);
  // A faceted ball: `segments` around, `rings` from pole to pole, squashed by `scale`.
  void ball(const Vec3& center, float radius, int segments, int rings, const Color& color,
            const Vec3& scale = Vec3(1.0f));
  void merge(const Mesh& other, const Mat4& m = Mat4(1.0f));

  // An empty builder that places what it builds as this one places it now: for a part built on
  // its own, such as a solid to hide faces inside.
  MeshBuilder placed_like() const;
  // Faces added from now until show_all() whose corners all lie inside `solid` are left out.
  // `solid` is a convex closed mesh where this builder puts its faces (a ball, a cone with its
  // base, a box: built with placed_like()), drawn whole or with only sides no eye reaches left
  // open: what lies wholly inside it is never seen, nor does it change a shadow. A process that
  // keeps no geometry has no solid to test against and so leaves nothing out.
  void hide_inside(const Mesh& solid);
  void show_all();

  Mesh& mesh() { return mesh_; }
  // The finished mesh, its arrays trimmed to their size (growing them left up to half spare).
  Mesh build() {
    mesh_.shrink_to_fit();
    return std::move(mesh_);
  }
  std::shared_ptr<Mesh> build_shared() {
    mesh_.shrink_to_fit();
    return std::make_shared<Mesh>(std::move(mesh_));
  }

 private:
  Vec3 at(const Vec3& p) const { return Vec3(stack_.back() * Vec4(p, 1.0f)); }

  // Whether a face with these corners (placed) lies wholly inside one of the solids.
  bool hidden(std::span<const Vec3> corners) const;

  Mesh mesh_;
  std::vector<Mat4> stack_;
  std::vector<std::vector<Vec4>> solids_;  // each solid's face planes: normal, offset (m)
};

}  // namespace engine
