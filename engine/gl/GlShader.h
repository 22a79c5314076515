#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

// One linked GLSL ES 3.00 program with its uniform locations looked up once by name. Keeps its
// sources, so it can be built again in a new context.
class GlShader {
 public:
  GlShader() = default;
  // Compiles and links; a failure logs the driver's message and leaves the shader invalid.
  GlShader(std::string_view name, const char* vertex_source, const char* fragment_source);
  ~GlShader();
  GlShader(GlShader&& other) noexcept;
  GlShader& operator=(GlShader&& other) noexcept;
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  bool valid() const { return program_ != 0; }
  // Deletes the program (the context is lost or going); restore() builds it again from the
  // same sources in the current context.
  void release();
  void restore();
  void use() const { glUseProgram(program_); }
  GLint location(const char* uniform);

  void set(const char* name, int v) { glUniform1i(location(name), v); }
  void set(const char* name, float v) { glUniform1f(location(name), v); }
  void set(const char* name, const Vec2& v) { glUniform2f(location(name), v.x, v.y); }
  void set(const char* name, const Vec3& v) { glUniform3f(location(name), v.x, v.y, v.z); }
  void set(const char* name, const Vec4& v) { glUniform4f(location(name), v.x, v.y, v.z, v.w); }
  void set(const char* name, const Color& c) { glUniform4f(location(name), c.r, c.g, c.b, c.a); }
  void set(const char* name, const Mat4& m);
  void set(const char* name, const glm::mat3& m);

 private:
  void build();

  std::string name_;
  std::string vertex_source_, fragment_source_;
  GLuint program_ = 0;
  // Looked up by the caller's string literal without building a std::string each time.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

}  // namespace engine
