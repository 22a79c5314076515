/*
 * Compiles a vertex and a fragment source, links them into a program and sets its uniforms. The
 * constructor and restore() both go through build(), which leaves program_ either linked or 0. The
 * setters find their uniform through location(), and GL writes to the program in use, so use() has
 * to come before set().
 */
#include "engine/gl/GlShader.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

GLuint compile(std::string_view name, GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so a reported length of 0 still leaves a terminated, empty string
    // to log.
    std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    Log::error(std::string("GlShader ") + std::string(name) +
               (type == GL_VERTEX_SHADER ? " vertex: " : " fragment: ") + log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlShader::GlShader(std::string_view name, const char* vs, const char* fs)
    : name_(name), vertex_source_(vs), fragment_source_(fs) {
  build();
}

void GlShader::build() {
  GLuint v = compile(name_, GL_VERTEX_SHADER, vertex_source_.c_str());
  GLuint f = compile(name_, GL_FRAGMENT_SHADER, fragment_source_.c_str());
  // Both stages are compiled before this test, so errors in both are logged in one go.
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, v);
  glAttachShader(program_, f);
  glLinkProgram(program_);
  // Still attached, the shaders are only marked for deletion and go when the program does.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    Log::error("GlShader " + name_ + " link: " + log);
    glDeleteProgram(program_);
    program_ = 0;
  }
}

void GlShader::release() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
  // Locations belong to the program: the next one may place its uniforms elsewhere.
  locations_.clear();
}

void GlShader::restore() {
  // build() returns on a compile error without touching program_, so the old id must be gone
  // first.
  release();
  build();
}

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

GlShader::GlShader(GlShader&& o) noexcept
    : name_(std::move(o.name_)),
      vertex_source_(std::move(o.vertex_source_)),
      fragment_source_(std::move(o.fragment_source_)),
      program_(o.program_),
      locations_(std::move(o.locations_)) {
  // Ownership moves: an id left here would be deleted by both destructors.
  o.program_ = 0;
}

GlShader& GlShader::operator=(GlShader&& o) noexcept {
  if (this != &o) {
    if (program_) glDeleteProgram(program_);
    name_ = std::move(o.name_);
    vertex_source_ = std::move(o.vertex_source_);
    fragment_source_ = std::move(o.fragment_source_);
    program_ = o.program_;
    locations_ = std::move(o.locations_);
    o.program_ = 0;
  }
  return *this;
}

GLint GlShader::location(const char* uniform) {
  auto it = locations_.find(std::string_view(uniform));
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(program_, uniform);
  // A name the program lacks is cached as -1 too, which the glUniform calls ignore.
  locations_.emplace(uniform, loc);
  return loc;
}

void GlShader::set(const char* name, const Mat4& m) {
  glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

void GlShader::set(const char* name, const glm::mat3& m) {
  glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
