#pragma once

// A plain forward renderer for the game's frame to be measured against, in the same process on
// the same driver: a town of about the triangles, draw calls and screen coverage of mission 1's
// driving view (blocks of houses with roofs and windows along streets, a ground, a truck driving
// down a street), lit by a sun with 4-tap filtered shadows from one 2048-texel depth map, fogged,
// a minimap drawn live from above in a corner every frame, and a HUD of blended quads. Nothing
// clever: no batching beyond one mesh per chunk of the town, no culling, no caching, one
// program. Its shadow map is either drawn again every frame around the truck or drawn once and
// never again (what a renderer that caches the still town's shadow could at best pay).

#include <GLES3/gl3.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace bench {

class PlainRenderer {
 public:
  struct Stats {
    int draw_calls = 0;
    long triangles = 0;
  };

  explicit PlainRenderer(bool redraw_shadow) : redraw_shadow_(redraw_shadow) {
    build_programs();
    build_town();
    build_shadow_map();
    glGenBuffers(1, &ui_vbo_);
    glGenVertexArrays(1, &ui_vao_);
  }
  ~PlainRenderer() {
    for (Chunk& c : chunks_) {
      glDeleteBuffers(1, &c.vbo);
      glDeleteVertexArrays(1, &c.vao);
    }
    glDeleteBuffers(1, &ui_vbo_);
    glDeleteVertexArrays(1, &ui_vao_);
    glDeleteFramebuffers(1, &shadow_fbo_);
    glDeleteTextures(1, &shadow_tex_);
    glDeleteProgram(lit_);
    glDeleteProgram(depth_);
    glDeleteProgram(flat_);
  }

  // One frame `t` seconds into the drive, at `w` x `h` pixels.
  Stats frame(double t, int w, int h) {
    stats_ = {};
    // The truck drives down the middle street at 8 m/s, round and round the town's length.
    const float span = kBlocks * kBlockM;
    const float z = std::fmod(static_cast<float>(t) * 8.0f, span) - span / 2;
    const float x = kStreetX;
    truck_ = translate(x, 0.0f, z);
    if (redraw_shadow_ || !shadow_drawn_)
      draw_shadow(redraw_shadow_ ? x : 0.0f, redraw_shadow_ ? z : 0.0f);
    shadow_drawn_ = true;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0.62f, 0.78f, 0.93f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // The chase camera: 5 m up, 14 m behind the truck, looking down the street.
    const Mat view = look_at(x, 5.0f, z - 14.0f, x, 1.5f, z + 20.0f);
    const Mat proj =
        perspective(60.0f, static_cast<float>(w) / static_cast<float>(h), 0.3f, 600.0f);
    const Mat view_proj = mul(proj, view);
    glUseProgram(lit_);
    glUniformMatrix4fv(lit_light_, 1, GL_FALSE, light_view_proj_.m);
    glUniform3f(lit_eye_, x, 5.0f, z - 14.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glUniform1i(lit_shadow_, 0);
    for (const Chunk& c : chunks_) draw(c, lit_view_proj_, lit_model_, view_proj, identity());
    draw(truck_chunk_, lit_view_proj_, lit_model_, view_proj, truck_);

    // The minimap: the town around the truck from above, 120 m across, in a 260-pixel square in
    // the bottom-right corner, drawn live.
    const int side = h * 260 / 720;
    glViewport(w - side - 20, 20, side, side);
    glEnable(GL_SCISSOR_TEST);
    glScissor(w - side - 20, 20, side, side);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const Mat map = mul(ortho(-60, 60, -60, 60, 1, 200), look_at(x, 100, z, x, 0, z, 0, 0, 1));
    glUseProgram(flat_);
    for (const Chunk& c : chunks_)
      if (std::fabs(c.cz - z) < 60.0f + kBlockM / 10)
        draw(c, flat_view_proj_, flat_model_, map, identity());
    draw(truck_chunk_, flat_view_proj_, flat_model_, map, truck_);

    draw_hud(w, h);
    return stats_;
  }

 private:
  static constexpr int kBlocks = 6;        // blocks along each side of the town
  static constexpr float kBlockM = 64.0f;  // a block and its street, metres
  static constexpr float kStreetX = 4.0f;  // the truck's street, metres from the town's middle
  static constexpr int kShadowTexels = 2048;
  static constexpr float kShadowRadius = 45.0f;  // metres around the focus, as the game's

  struct Mat {
    float m[16];
  };
  struct Vertex {
    float x, y, z, nx, ny, nz;
    std::uint8_t r, g, b, a;
  };
  struct Chunk {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    float cz = 0.0f;  // the chunk's middle along the street, metres
  };

  static Mat identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }
  static Mat translate(float x, float y, float z) {
    Mat r = identity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
  }
  static Mat mul(const Mat& a, const Mat& b) {
    Mat r{};
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) r.m[c * 4 + row] += a.m[k * 4 + row] * b.m[c * 4 + k];
    return r;
  }
  static Mat perspective(float fov_deg, float aspect, float n, float f) {
    const float t = 1.0f / std::tan(fov_deg * 3.14159265f / 360.0f);
    Mat r{};
    r.m[0] = t / aspect;
    r.m[5] = t;
    r.m[10] = (f + n) / (n - f);
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    return r;
  }
  static Mat ortho(float l, float r_, float b, float t, float n, float f) {
    Mat r = identity();
    r.m[0] = 2 / (r_ - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(r_ + l) / (r_ - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
  }
  static Mat look_at(float ex, float ey, float ez, float cx, float cy, float cz, float ux = 0,
                     float uy = 1, float uz = 0) {
    float fx = cx - ex, fy = cy - ey, fz = cz - ez;
    const float fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    fx /= fl, fy /= fl, fz /= fl;
    float sx = fy * uz - fz * uy, sy = fz * ux - fx * uz, sz = fx * uy - fy * ux;
    const float sl = std::sqrt(sx * sx + sy * sy + sz * sz);
    sx /= sl, sy /= sl, sz /= sl;
    const float vx = sy * fz - sz * fy, vy = sz * fx - sx * fz, vz = sx * fy - sy * fx;
    Mat r = identity();
    r.m[0] = sx, r.m[4] = sy, r.m[8] = sz;
    r.m[1] = vx, r.m[5] = vy, r.m[9] = vz;
    r.m[2] = -fx, r.m[6] = -fy, r.m[10] = -fz;
    r.m[12] = -(sx * ex + sy * ey + sz * ez);
    r.m[13] = -(vx * ex + vy * ey + vz * ez);
    r.m[14] = fx * ex + fy * ey + fz * ez;
    return r;
  }

  static GLuint compile(GLenum type, const char* src) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024];
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      std::fprintf(stderr, "plain renderer: %s\n", log);
    }
    return s;
  }
  static GLuint link(const char* vs, const char* fs) {
    const GLuint p = glCreateProgram();
    const GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glBindAttribLocation(p, 0, "a_pos");
    glBindAttribLocation(p, 1, "a_normal");
    glBindAttribLocation(p, 2, "a_color");
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
  }

  void build_programs() {
    lit_ = link(R"(#version 300 es
      in vec3 a_pos; in vec3 a_normal; in vec4 a_color;
      uniform mat4 u_view_proj, u_model, u_light;
      out vec3 v_world; out vec3 v_normal; out vec4 v_color; out vec3 v_shadow;
      void main() {
        vec4 world = u_model * vec4(a_pos, 1.0);
        v_world = world.xyz; v_normal = mat3(u_model) * a_normal; v_color = a_color;
        vec4 s = u_light * vec4(world.xyz + a_normal * 0.05, 1.0);
        v_shadow = s.xyz * 0.5 + 0.5;
        gl_Position = u_view_proj * world;
      })",
                R"(#version 300 es
      precision highp float; precision highp sampler2DShadow;
      in vec3 v_world; in vec3 v_normal; in vec4 v_color; in vec3 v_shadow;
      uniform sampler2DShadow u_shadow; uniform vec3 u_eye;
      out vec4 o_color;
      void main() {
        vec3 n = normalize(v_normal);
        float sun = max(dot(n, normalize(vec3(0.4, 0.8, 0.3))), 0.0);
        float lit = 0.25 * (textureOffset(u_shadow, v_shadow, ivec2(-1, -1)) +
                            textureOffset(u_shadow, v_shadow, ivec2(1, -1)) +
                            textureOffset(u_shadow, v_shadow, ivec2(-1, 1)) +
                            textureOffset(u_shadow, v_shadow, ivec2(1, 1)));
        vec3 c = v_color.rgb * (0.45 + 0.55 * sun * lit);
        float fog = clamp((length(v_world - u_eye) - 60.0) / 540.0, 0.0, 1.0);
        o_color = vec4(mix(c, vec3(0.62, 0.78, 0.93), fog), 1.0);
      })");
    lit_view_proj_ = glGetUniformLocation(lit_, "u_view_proj");
    lit_model_ = glGetUniformLocation(lit_, "u_model");
    lit_light_ = glGetUniformLocation(lit_, "u_light");
    lit_shadow_ = glGetUniformLocation(lit_, "u_shadow");
    lit_eye_ = glGetUniformLocation(lit_, "u_eye");
    depth_ = link(R"(#version 300 es
      in vec3 a_pos; uniform mat4 u_view_proj, u_model;
      void main() { gl_Position = u_view_proj * u_model * vec4(a_pos, 1.0); })",
                  R"(#version 300 es
      precision mediump float; out vec4 o_color; void main() { o_color = vec4(1.0); })");
    depth_view_proj_ = glGetUniformLocation(depth_, "u_view_proj");
    depth_model_ = glGetUniformLocation(depth_, "u_model");
    flat_ = link(R"(#version 300 es
      in vec3 a_pos; in vec4 a_color; uniform mat4 u_view_proj, u_model; out vec4 v_color;
      void main() { v_color = a_color; gl_Position = u_view_proj * u_model * vec4(a_pos, 1.0); })",
                 R"(#version 300 es
      precision mediump float; in vec4 v_color; out vec4 o_color;
      void main() { o_color = v_color; })");
    flat_view_proj_ = glGetUniformLocation(flat_, "u_view_proj");
    flat_model_ = glGetUniformLocation(flat_, "u_model");
    ui_ = link(R"(#version 300 es
      in vec3 a_pos; in vec4 a_color; out vec4 v_color;
      void main() { v_color = a_color; gl_Position = vec4(a_pos.xy, 0.0, 1.0); })",
               R"(#version 300 es
      precision mediump float; in vec4 v_color; out vec4 o_color;
      void main() { o_color = v_color; })");
  }

  // A box from (x0, y0, z0) to (x1, y1, z1) without a bottom: 10 triangles.
  static void box(std::vector<Vertex>& v, float x0, float y0, float z0, float x1, float y1,
                  float z1, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto quad = [&](float ax, float ay, float az, float bx, float by, float bz, float cx, float cy,
                    float cz, float dx, float dy, float dz, float nx, float ny, float nz) {
      const Vertex q[4] = {{ax, ay, az, nx, ny, nz, r, g, b, 255},
                           {bx, by, bz, nx, ny, nz, r, g, b, 255},
                           {cx, cy, cz, nx, ny, nz, r, g, b, 255},
                           {dx, dy, dz, nx, ny, nz, r, g, b, 255}};
      for (int i : {0, 1, 2, 0, 2, 3}) v.push_back(q[i]);
    };
    quad(x0, y0, z1, x1, y0, z1, x1, y1, z1, x0, y1, z1, 0, 0, 1);   // +z
    quad(x1, y0, z0, x0, y0, z0, x0, y1, z0, x1, y1, z0, 0, 0, -1);  // -z
    quad(x1, y0, z1, x1, y0, z0, x1, y1, z0, x1, y1, z1, 1, 0, 0);   // +x
    quad(x0, y0, z0, x0, y0, z1, x0, y1, z1, x0, y1, z0, -1, 0, 0);  // -x
    quad(x0, y1, z1, x1, y1, z1, x1, y1, z0, x0, y1, z0, 0, 1, 0);   // top
  }

  // Houses along both sides of every street, each a box with a roof and twelve windows (44
  // triangles); the ground and the streets under them. One mesh for each row of blocks along
  // the truck's street: kBlocks * kBlocks blocks in kBlocks * 5 chunks.
  void build_town() {
    const float half = kBlocks * kBlockM / 2;
    for (int bz = 0; bz < kBlocks; ++bz) {
      for (int part = 0; part < 5; ++part) {
        std::vector<Vertex> v;
        const float z0 = -half + bz * kBlockM + part * kBlockM / 5;
        for (int bx = 0; bx < kBlocks; ++bx) {
          const float x0 = -half + bx * kBlockM;
          if (part == 0) {
            box(v, x0, -0.2f, z0, x0 + kBlockM, 0.0f, z0 + kBlockM, 110, 110, 115);  // street
            box(v, x0 + 8, 0.0f, z0 + 8, x0 + kBlockM - 8, 0.15f, z0 + kBlockM - 8, 120, 200, 110);
          }
          // Two houses at this fifth of the block, on each of its two long sides.
          for (int side = 0; side < 2; ++side) {
            const float hx = side == 0 ? x0 + 10 : x0 + kBlockM - 20;
            const float hz = z0 + 1;
            const float height =
                8.0f + static_cast<float>((bx * 7 + bz * 3 + part * 5 + side) % 4) * 3;
            const std::uint8_t tint =
                static_cast<std::uint8_t>(150 + (bx * 31 + part * 17 + side * 50) % 90);
            box(v, hx, 0.0f, hz, hx + 10, height, hz + 10, tint, 170, 190);
            box(v, hx + 0.5f, height, hz + 0.5f, hx + 9.5f, height + 1.5f, hz + 9.5f, 180, 70, 60);
            // The windows on the wall that faces the street, a quad each just off it.
            const float nx = side == 0 ? -1.0f : 1.0f;
            const float wx = side == 0 ? hx - 0.05f : hx + 10.05f;
            for (int k = 0; k < 12; ++k) {
              const float wz = hz + 1.0f + static_cast<float>(k % 4) * 2.2f;
              const float wy = 1.5f + static_cast<float>(k / 4) * 2.5f;
              // Counter-clockwise as seen from the street.
              const float za = nx > 0 ? wz + 1.2f : wz, zb = nx > 0 ? wz : wz + 1.2f;
              const Vertex q[4] = {{wx, wy, za, nx, 0, 0, 60, 80, 110, 255},
                                   {wx, wy, zb, nx, 0, 0, 60, 80, 110, 255},
                                   {wx, wy + 1.2f, zb, nx, 0, 0, 60, 80, 110, 255},
                                   {wx, wy + 1.2f, za, nx, 0, 0, 60, 80, 110, 255}};
              for (int i : {0, 1, 2, 0, 2, 3}) v.push_back(q[i]);
            }
          }
        }
        Chunk c;
        c.cz = z0 + kBlockM / 10;
        upload(c, v);
        chunks_.push_back(c);
      }
    }
    std::vector<Vertex> truck;
    box(truck, -1.25f, 0.4f, -4.0f, 1.25f, 3.2f, 4.0f, 60, 60, 70);
    box(truck, -1.2f, 0.0f, -3.5f, 1.2f, 0.8f, 3.5f, 30, 30, 30);
    upload(truck_chunk_, truck);
  }

  static void upload(Chunk& c, const std::vector<Vertex>& v) {
    glGenVertexArrays(1, &c.vao);
    glBindVertexArray(c.vao);
    glGenBuffers(1, &c.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    c.count = static_cast<GLsizei>(v.size());
  }

  void build_shadow_map() {
    glGenTextures(1, &shadow_tex_);
    glBindTexture(GL_TEXTURE_2D, shadow_tex_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, kShadowTexels, kShadowTexels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // The sun's depth map over kShadowRadius around (x, z): every chunk and the truck drawn.
  void draw_shadow(float x, float z) {
    const Mat light =
        mul(ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1, 400),
            look_at(x + 0.4f * 150, 0.8f * 150, z + 0.3f * 150, x, 0, z));
    light_view_proj_ = light;
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, kShadowTexels, kShadowTexels);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(depth_);
    for (const Chunk& c : chunks_) draw(c, depth_view_proj_, depth_model_, light, identity());
    draw(truck_chunk_, depth_view_proj_, depth_model_, light, truck_);
  }

  void draw(const Chunk& c, GLint view_proj_at, GLint model_at, const Mat& view_proj,
            const Mat& model) {
    glUniformMatrix4fv(view_proj_at, 1, GL_FALSE, view_proj.m);
    glUniformMatrix4fv(model_at, 1, GL_FALSE, model.m);
    glBindVertexArray(c.vao);
    glDrawArrays(GL_TRIANGLES, 0, c.count);
    ++stats_.draw_calls;
    stats_.triangles += c.count / 3;
  }

  // The HUD as the game lays it out at 1280x720: a banner, the score, timer, health and fuel
  // panels, five buttons and the minimap's frame, each a blended quad; and a quad for each of
  // the 75 letters it shows. One draw.
  void draw_hud(int w, int h) {
    std::vector<Vertex> v;
    auto rect = [&](float x, float y, float rw, float rh, std::uint8_t r, std::uint8_t g,
                    std::uint8_t b, std::uint8_t a) {
      const float sx = static_cast<float>(w) / 1280.0f, sy = static_cast<float>(h) / 720.0f;
      auto nx = [&](float px) { return px * sx / static_cast<float>(w) * 2 - 1; };
      auto ny = [&](float py) { return 1 - py * sy / static_cast<float>(h) * 2; };
      const Vertex q[4] = {{nx(x), ny(y), 0, 0, 0, 0, r, g, b, a},
                           {nx(x + rw), ny(y), 0, 0, 0, 0, r, g, b, a},
                           {nx(x + rw), ny(y + rh), 0, 0, 0, 0, r, g, b, a},
                           {nx(x), ny(y + rh), 0, 0, 0, 0, r, g, b, a}};
      for (int i : {0, 2, 1, 0, 3, 2}) v.push_back(q[i]);
    };
    rect(0, 0, 1280, 66, 250, 200, 30, 255);
    rect(20, 72, 286, 60, 40, 60, 90, 220);
    rect(540, 70, 200, 66, 40, 60, 90, 220);
    rect(886, 72, 374, 48, 40, 60, 90, 220);
    rect(886, 126, 374, 48, 40, 60, 90, 220);
    rect(27, 560, 133, 133, 60, 90, 140, 230);
    rect(187, 560, 133, 133, 60, 90, 140, 230);
    rect(700, 573, 120, 120, 220, 60, 50, 255);
    rect(840, 520, 120, 172, 50, 170, 90, 255);
    rect(853, 420, 107, 80, 250, 200, 30, 255);
    for (const float* r : {std::array<float, 4>{994, 434, 272, 6}.data(),
                           std::array<float, 4>{994, 700, 272, 6}.data(),
                           std::array<float, 4>{994, 434, 6, 272}.data(),
                           std::array<float, 4>{1260, 434, 6, 272}.data()})
      rect(r[0], r[1], r[2], r[3], 250, 250, 250, 230);
    // The glyphs of the banner, the score, the timer, the panels' labels and the buttons'.
    auto text = [&](float x, float y, int n, float gw, float gh) {
      for (int i = 0; i < n; ++i)
        rect(x + static_cast<float>(i) * gw * 1.1f, y, gw, gh, 255, 255, 255, 200);
    };
    text(378, 20, 40, 12, 26);
    text(200, 90, 1, 14, 26);
    text(580, 82, 5, 24, 40);
    text(900, 85, 6, 12, 22);
    text(900, 140, 4, 12, 22);
    text(1170, 140, 6, 12, 22);
    text(870, 448, 4, 16, 24);
    text(872, 590, 2, 24, 36);
    text(716, 620, 5, 16, 26);
    text(80, 600, 1, 30, 50);
    text(235, 600, 1, 30, 50);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, w, h);
    glUseProgram(ui_);
    glBindVertexArray(ui_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++stats_.draw_calls;
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }

  bool redraw_shadow_;
  bool shadow_drawn_ = false;
  GLuint lit_ = 0, depth_ = 0, flat_ = 0, ui_ = 0;
  GLint lit_view_proj_ = -1, lit_model_ = -1, lit_light_ = -1, lit_shadow_ = -1, lit_eye_ = -1;
  GLint depth_view_proj_ = -1, depth_model_ = -1, flat_view_proj_ = -1, flat_model_ = -1;
  GLuint shadow_tex_ = 0, shadow_fbo_ = 0, ui_vbo_ = 0, ui_vao_ = 0;
  std::vector<Chunk> chunks_;
  Chunk truck_chunk_;
  Mat truck_ = identity(), light_view_proj_ = identity();
  Stats stats_;
};

}  // namespace bench
