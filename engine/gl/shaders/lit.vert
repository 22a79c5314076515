// The lit programs' body: GlRenderer puts "#version 300 es" and the variant's defines before it.
// TEXTURED samples the material's texture (most of the town is vertex-coloured and needs no
// lookup); WINDOW_GRID paints the windows of faces marked as window grids; NO_SHADOW is for what
// lies wholly outside the shadow map, where the lookup finds nothing (it is lit). Each variant is
// a program of its own because llvmpipe runs both sides of a branch that differs between pixels,
// and runs the shadow taps for every pixel of a face, looked up or not.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_normal;  // w: 1 on a window grid
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
uniform vec4 u_uv_transform;  // scale xy, offset zw
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
#ifndef NO_SHADOW
out vec3 v_shadow;
#endif
#ifdef TEXTURED
out vec2 v_uv;
#endif
#ifdef WINDOW_GRID
out vec3 v_grid;  // a window grid's uv, and 1 on one
#endif
void main() {
  vec4 world = vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = normalize(a_normal.xyz);
  v_color = a_color;
#ifdef TEXTURED
  v_uv = a_uv * u_uv_transform.xy + u_uv_transform.zw;
#endif
#ifdef WINDOW_GRID
  v_grid = vec3(a_uv, a_normal.w);
#endif
  // Pushing the lookup point out along the normal keeps lit faces free of shadow acne. The
  // light's projection is orthographic, so w is 1 and the map's coordinates need no divide.
#ifndef NO_SHADOW
  v_shadow = (u_light_view_proj * vec4(world.xyz + v_normal * 0.06, 1.0)).xyz * 0.5 + 0.5;
#endif
  gl_Position = u_view_proj * world;
}
