#pragma once

// The GLSL ES 3.00 sources under engine/gl/shaders/, embedded at build time by
// cmake/EmbedShaders.cmake (a shader file `name.ext` is `name_ext`).
namespace engine::shaders {

// The lit programs' bodies: "#version 300 es" and the variant's defines go before them.
extern const char* const lit_vert;
extern const char* const lit_frag;
// Whole programs.
extern const char* const depth_vert;
extern const char* const depth_frag;
extern const char* const sky_vert;
extern const char* const sky_frag;
extern const char* const particle_vert;
extern const char* const particle_frag;
extern const char* const ui_vert;
extern const char* const ui_frag;

}  // namespace engine::shaders
