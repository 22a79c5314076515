#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

// Every face of a closed solid must face away from its centre: a face wound the wrong way is
// culled and leaves a hole in the model.
void expect_outward(const Mesh& m, const Vec3& centre, const char* what) {
  ASSERT_FALSE(m.empty()) << what;
  for (std::size_t t = 0; t < m.indices().size(); t += 3) {
    const Vertex& a = m.vertices()[m.indices()[t]];
    const Vertex& b = m.vertices()[m.indices()[t + 1]];
    const Vertex& c = m.vertices()[m.indices()[t + 2]];
    const Vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
    const Vec3 mid = (a.position + b.position + c.position) / 3.0f;
    EXPECT_GT(glm::dot(face, mid - centre), 0.0f) << what << " triangle " << t / 3;
    EXPECT_NEAR(glm::dot(face, glm::normalize(a.normal())), 1.0f, 1e-4f)
        << what << " flat normal " << t / 3;
  }
}

TEST(MeshBuilder, ClosedPrimitivesFaceOutwards) {
  const Color c = Color::white();
  struct Case {
    const char* name;
    void (*build)(MeshBuilder&, const Color&);
    Vec3 centre;
  };
  const Case cases[] = {
      {"box",
       [](MeshBuilder& b, const Color& k) {
         b.box({1, 2, 3}, {2, 1, 4}, k);
       },
       {1, 2, 3}},
      {"prism",
       [](MeshBuilder& b, const Color& k) {
         b.prism({0, 0, 0}, {4, 2, 3}, k);
       },
       {0, 0.5f, 0}},
      {"ramp",
       [](MeshBuilder& b, const Color& k) {
         b.ramp({0, 0, 0}, {2, 1, 4}, k);
       },
       {0, 0.3f, 0.6f}},
      {"hip roof",
       [](MeshBuilder& b, const Color& k) {
         b.hip_roof({0, 0, 0}, {6, 2, 4}, 0, k);
       },
       {0, 0.4f, 0}},
      {"hip roof deep",
       [](MeshBuilder& b, const Color& k) {
         b.hip_roof({0, 0, 0}, {4, 2, 6}, 0, k);
       },
       {0, 0.4f, 0}},
      {"wheel",
       [](MeshBuilder& b, const Color& k) {
         b.cylinder({0, 0, 0}, 0.5f, 0.4f, 12, MeshBuilder::Axis::X, k, k);
       },
       {0, 0, 0}},
      {"cone",
       [](MeshBuilder& b, const Color& k) {
         b.cone({0, 0, 0}, 1, 2, 7, k);
       },
       {0, 0.5f, 0}},
      {"wheel with fan caps",
       [](MeshBuilder& b, const Color& k) {
         b.cylinder({0, 0, 0}, 0.5f, 0.4f, 12, MeshBuilder::Axis::X, k, k, MeshBuilder::Ends::Both);
       },
       {0, 0, 0}},
      {"post with fan caps",
       [](MeshBuilder& b, const Color& k) {
         b.cylinder({0, 1, 0}, 0.2f, 2.0f, 6, MeshBuilder::Axis::Y, k, k, MeshBuilder::Ends::Both);
       },
       {0, 1, 0}},
      {"cone with a fan base",
       [](MeshBuilder& b, const Color& k) {
         b.cone({0, 0, 0}, 1, 2, 7, k, true);
       },
       {0, 0.5f, 0}},
      {"ball",
       [](MeshBuilder& b, const Color& k) {
         b.ball({0, 1, 0}, 1, 7, 5, k);
       },
       {0, 1, 0}},
  };
  for (const Case& k : cases) {
    MeshBuilder b;
    k.build(b, c);
    expect_outward(b.mesh(), k.centre, k.name);
  }
}

float area(const Mesh& m) {
  float sum = 0.0f;
  for (std::size_t t = 0; t < m.indices().size(); t += 3) {
    const Vec3 a = m.vertices()[m.indices()[t]].position;
    const Vec3 b = m.vertices()[m.indices()[t + 1]].position;
    const Vec3 c = m.vertices()[m.indices()[t + 2]].position;
    sum += 0.5f * glm::length(glm::cross(b - a, c - a));
  }
  return sum;
}

// A box keeps just the faces asked for, each facing its own way; under a mirroring transform a
// face named for +x is the one that ends up at -x, still facing out.
TEST(MeshBuilder, BoxKeepsTheFacesAskedFor) {
  using B = MeshBuilder;
  const struct {
    unsigned faces;
    std::vector<Vec3> normals;
  } cases[] = {
      {B::kPosY, {{0, 1, 0}}},
      {B::kAllFaces & ~(B::kNegY | B::kNegZ), {{0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}}},
      {B::kPosX | B::kNegX | B::kPosZ | B::kNegZ, {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}}},
      {0u, {}},
  };
  for (const bool mirror : {false, true})
    for (const auto& k : cases) {
      MeshBuilder b;
      if (mirror) b.push(glm::scale(Mat4(1.0f), {-1.0f, 1.0f, 1.0f}));
      b.box({0, 0, 0}, {2, 2, 2}, Color::white(), k.faces);
      const Mesh& m = b.mesh();
      ASSERT_EQ(m.triangle_count(), 2 * k.normals.size()) << "faces " << k.faces;
      ASSERT_EQ(m.vertices().size(), 4 * k.normals.size());
      for (std::size_t f = 0; f < k.normals.size(); ++f) {
        Vec3 want = k.normals[f];
        if (mirror) want.x = -want.x;
        for (int c = 0; c < 4; ++c) {
          const Vertex& v = m.vertices()[4 * f + static_cast<std::size_t>(c)];
          EXPECT_NEAR(glm::dot(v.normal(), want), 1.0f, 1e-3f) << "face " << f;
          EXPECT_NEAR(glm::dot(v.position, want), 1.0f, 1e-5f)
              << "face " << f << " not on its side";
        }
      }
    }
}

// A fan cap covers what the cap of triangles meeting at the centre covers, on a third of the
// corners; an end left open takes its cap away and nothing else.
TEST(MeshBuilder, FanCapsCoverTheCapOnFewerCorners) {
  const Color c = Color::white();
  MeshBuilder centre, fan, open, top;
  centre.cylinder({1, 2, 3}, 0.5f, 0.4f, 10, MeshBuilder::Axis::X, c, c);
  fan.cylinder({1, 2, 3}, 0.5f, 0.4f, 10, MeshBuilder::Axis::X, c, c, MeshBuilder::Ends::Both);
  open.cylinder({1, 2, 3}, 0.5f, 0.4f, 10, MeshBuilder::Axis::X, c, c, MeshBuilder::Ends::None);
  top.cylinder({0, 0, 0}, 0.5f, 0.4f, 10, MeshBuilder::Axis::Y, c, c, MeshBuilder::Ends::Top);
  EXPECT_NEAR(area(fan.mesh()), area(centre.mesh()), 1e-4f);
  EXPECT_EQ(fan.mesh().triangle_count(), 20u + 2u * 8u);
  EXPECT_EQ(fan.mesh().vertices().size(), 40u + 2u * 10u);
  EXPECT_EQ(open.mesh().triangle_count(), 20u);
  const float cap = area(fan.mesh()) - area(open.mesh());
  EXPECT_NEAR(area(top.mesh()), area(open.mesh()) + cap * 0.5f, 1e-4f);
  for (std::size_t k = 40; k < top.mesh().vertices().size(); ++k) {
    EXPECT_NEAR(top.mesh().vertices()[k].normal().y, 1.0f, 1e-3f);
    EXPECT_NEAR(top.mesh().vertices()[k].position.y, 0.2f, 1e-5f);
  }
  MeshBuilder cone, bare;
  cone.cone({0, 0, 0}, 1, 2, 7, c);
  bare.cone({0, 0, 0}, 1, 2, 7, c, false);
  MeshBuilder fan_cone;
  fan_cone.cone({0, 0, 0}, 1, 2, 7, c, true);
  EXPECT_NEAR(area(fan_cone.mesh()), area(cone.mesh()), 1e-4f);
  EXPECT_EQ(bare.mesh().triangle_count(), 7u);
  EXPECT_EQ(fan_cone.mesh().vertices().size(), 21u + 7u);
}

// Inside a convex solid a face is left out only when all of it is inside: one that reaches
// out, one on the solid's own surface and one beside it stay; the solid is placed where the
// builder places it, and show_all() ends the hiding.
TEST(MeshBuilder, FacesWhollyInsideASolidAreLeftOut) {
  MeshBuilder mb;
  mb.push(glm::translate(Mat4(1.0f), Vec3(10, 0, 0)));
  MeshBuilder solid = mb.placed_like();
  solid.box({0, 0, 0}, {2, 2, 2}, Color::white());
  ASSERT_NEAR(solid.mesh().bounds().min.x, 9.0f, 1e-5f);
  mb.hide_inside(solid.mesh());
  const Color c = Color::white();
  mb.quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, c);  // inside
  mb.triangle({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}, c);                  // inside
  mb.quad({-0.5f, -0.5f, 0}, {1.5f, -0.5f, 0}, {1.5f, 0.5f, 0}, {-0.5f, 0.5f, 0},
          c);                        // reaches out
  mb.quad_xz({0, 1, 0}, {1, 1}, c);  // on the solid's top face
  mb.quad_xz({5, 0, 0}, {1, 1}, c);  // beside it
  mb.cylinder({0, 0, 0}, 0.5f, 1.0f, 6, MeshBuilder::Axis::Y, c, c, MeshBuilder::Ends::Both);
  EXPECT_EQ(mb.mesh().triangle_count(), 6u);
  mb.show_all();
  mb.quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, c);
  EXPECT_EQ(mb.mesh().triangle_count(), 8u);
}

TEST(MeshBuilder, MirroringTransformKeepsFacesOutward) {
  MeshBuilder b;
  b.push(glm::scale(Mat4(1.0f), {-1.0f, 1.0f, 1.0f}));
  b.box({2, 0, 0}, {1, 1, 1}, Color::white());
  b.pop();
  expect_outward(b.mesh(), {-2, 0, 0}, "mirrored box");

  Mesh merged;
  MeshBuilder unit;
  unit.box({0, 0, 0}, {1, 1, 1}, Color::white());
  merged.append(unit.mesh(), glm::scale(glm::translate(Mat4(1.0f), {5, 0, 0}), {-2, 1, 1}));
  expect_outward(merged, {5, 0, 0}, "mirrored append");
  EXPECT_NEAR(merged.bounds().min.x, 4.0f, 1e-5f);
  EXPECT_NEAR(merged.bounds().max.x, 6.0f, 1e-5f);
}

TEST(Mesh, EditsChangeTheRevisionAndCopiesGetTheirOwnId) {
  Mesh m;
  const auto r0 = m.revision();
  m.add_triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Color::white());
  EXPECT_GT(m.revision(), r0);
  const auto r1 = m.revision();
  m.edit_vertices()[0].position.x = 2.0f;
  EXPECT_GT(m.revision(), r1);
  const Mesh copy = m;
  EXPECT_NE(copy.id(), m.id());
  EXPECT_EQ(copy.vertices().size(), m.vertices().size());
  // A degenerate face adds nothing rather than a black speck with a zero normal.
  m.add_triangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, Color::white());
  EXPECT_EQ(m.triangle_count(), 1u);
}

// The packed corner gives back what was put in, to the precision its fields hold: signs and
// the extremes of each normal component, colours to a 255th, uvs past 0..1 for repeating
// textures.
TEST(Vertex, PackedFieldsRoundTrip) {
  const struct {
    Vec3 normal;
    Color color;
    Vec2 uv;
  } cases[] = {
      {{0, 1, 0}, Color::white(), {0, 0}},
      {{0, -1, 0}, Color::black(), {1, 1}},
      {{-1, 0, 0}, Color::clear(), {-2.5f, 7.25f}},
      {{0, 0, -1}, {0.2f, 0.4f, 0.6f, 0.8f}, {0.5f, 0.125f}},
      {glm::normalize(Vec3(1, -2, 3)), {1.0f, 0.0f, 0.5f, 1.0f}, {12.0f, -0.75f}},
  };
  for (const auto& c : cases) {
    const Vertex v({1, 2, 3}, c.normal, c.color, c.uv);
    EXPECT_EQ(v.position, Vec3(1, 2, 3));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v.normal()[i], c.normal[i], 1.0f / 511.0f);
    const Color k = v.color();
    EXPECT_NEAR(k.r, c.color.r, 0.51f / 255.0f);
    EXPECT_NEAR(k.g, c.color.g, 0.51f / 255.0f);
    EXPECT_NEAR(k.b, c.color.b, 0.51f / 255.0f);
    EXPECT_NEAR(k.a, c.color.a, 0.51f / 255.0f);
    EXPECT_EQ(v.uv(), c.uv);  // all exact in a half float
  }
  // A default corner faces up, white.
  EXPECT_EQ(Vertex().normal(), Vec3(0, 1, 0));
  EXPECT_EQ(Vertex().color(), Color::white());
}

// A mirrored or turned copy keeps its faces' normals facing out; a copy that is only moved keeps
// its corners' packed fields bit for bit.
TEST(Mesh, AppendTurnsNormalsOnlyWhenTheMatrixTurnsThem) {
  Mesh src;
  src.add_quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, hex(0x336699));
  Mesh moved, turned;
  moved.append(src, glm::translate(Mat4(1.0f), Vec3(5, 0, 0)));
  turned.append(src, glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 1, 0)));
  ASSERT_EQ(moved.vertices().size(), 4u);
  EXPECT_EQ(moved.vertices()[2].packed_normal, src.vertices()[2].packed_normal);
  EXPECT_EQ(moved.vertices()[2].position, Vec3(6, 1, 0));
  const Vec3 n = turned.vertices()[0].normal();
  EXPECT_NEAR(n.x, 1.0f, 2e-3f);
  EXPECT_NEAR(n.z, 0.0f, 2e-3f);
  EXPECT_EQ(turned.vertices()[0].color(), src.vertices()[0].color());
}

// A window-grid face keeps its mark through every edit that repacks the normal (a turned copy,
// a static batch), and its uv runs along cross(up, normal) even when built mirrored, since the
// shader finds the eye's side of each window from it.
TEST(MeshBuilder, SurfaceQuadsKeepTheirMarkAndRunTheirUvToTheRight) {
  for (const bool mirror : {false, true}) {
    MeshBuilder b;
    if (mirror) b.push(glm::scale(Mat4(1.0f), {-1.0f, 1.0f, 1.0f}));
    b.surface_quad({-2, 0, 1}, {2, 0, 1}, {2, 3, 1}, {-2, 3, 1}, Color::white(), {-2, 0}, {2, 3},
                   Surface::WindowGrid);
    b.quad({-2, 3, 1}, {2, 3, 1}, {2, 4, 1}, {-2, 4, 1}, Color::white());
    Mesh turned;
    turned.append(b.mesh(), glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 1, 0)));
    for (const Mesh* m : {&b.mesh(), &turned}) {
      ASSERT_EQ(m->vertices().size(), 8u);
      const Vertex& first = m->vertices()[0];
      const Vec3 n = first.normal();
      const Vec3 right = glm::normalize(glm::cross(kUp, n));
      for (int k = 0; k < 4; ++k) {
        const Vertex& v = m->vertices()[k];
        EXPECT_EQ(v.surface(), Surface::WindowGrid) << "mirror " << mirror << " corner " << k;
        // u grows by the metres moved to the right; v by the metres up.
        const Vec3 d = v.position - first.position;
        EXPECT_NEAR(v.uv().x - first.uv().x, glm::dot(d, right), 1e-3f) << "mirror " << mirror;
        EXPECT_NEAR(v.uv().y - first.uv().y, d.y, 1e-3f);
      }
      for (int k = 4; k < 8; ++k) EXPECT_EQ(m->vertices()[k].surface(), Surface::Plain);
    }
    // Split off, the marked face keeps its corners and the rest stays behind.
    Mesh rest = b.mesh();
    const Mesh walls = rest.split_off(Surface::WindowGrid);
    ASSERT_EQ(walls.triangle_count(), 2u);
    ASSERT_EQ(rest.triangle_count(), 2u);
    for (const Vertex& v : walls.vertices()) EXPECT_EQ(v.surface(), Surface::WindowGrid);
    for (const Vertex& v : rest.vertices()) EXPECT_EQ(v.surface(), Surface::Plain);
    EXPECT_EQ(walls.bounds().max.y, 3.0f);
    EXPECT_EQ(rest.bounds().min.y, 3.0f);
    // Setting the normal again leaves the mark alone.
    Vertex v = b.mesh().vertices()[0];
    v.set_normal({0, 0, -1});
    EXPECT_EQ(v.surface(), Surface::WindowGrid);
    EXPECT_NEAR(v.normal().z, -1.0f, 1e-3f);
  }
}

// With geometry off (a process that never draws) a model built the usual way keeps no corners
// but the same triangle count and bounds, and so still counts as something to draw.
TEST(Mesh, WithoutGeometryAModelKeepsItsCountAndBounds) {
  auto build = [] {
    MeshBuilder part;
    part.box({0, 0.5f, 0}, {1, 1, 1}, Color::white());
    MeshBuilder mb;
    mb.box({0, 1, 0}, {2, 2, 4}, hex(0x884422));
    mb.triangle({0, 3, 0}, {1, 3, 0}, {0, 4, 0}, Color::white());
    mb.quad_xz({5, 0, 0}, {2, 2}, Color::white());
    mb.merge(part.build(), glm::translate(Mat4(1.0f), Vec3(-6, 0, 1)));
    return mb.build();
  };
  const Mesh full = build();
  Mesh::set_keep_geometry(false);
  const Mesh counted = build();
  Mesh copy = counted;
  Mesh::set_keep_geometry(true);

  EXPECT_TRUE(counted.vertices().empty());
  EXPECT_TRUE(counted.indices().empty());
  ASSERT_GT(full.triangle_count(), 0u);
  for (const Mesh* m : {&counted, static_cast<const Mesh*>(&copy)}) {
    EXPECT_EQ(m->triangle_count(), full.triangle_count());
    EXPECT_FALSE(m->empty());
    EXPECT_EQ(m->bounds().min, full.bounds().min);
    EXPECT_EQ(m->bounds().max, full.bounds().max);
  }
  // Cleared, it is empty again; with geometry back on it stores faces as usual.
  copy.clear();
  EXPECT_TRUE(copy.empty());
  copy.add_quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, Color::white());
  EXPECT_EQ(copy.vertices().size(), 4u);
  EXPECT_EQ(copy.triangle_count(), 2u);
}

}  // namespace
}  // namespace engine
