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
uniform vec3 u_light_dir;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
out vec3 v_world;
#ifdef WINDOW_GRID
out vec3 v_normal;
#endif
// The hemisphere ambient (rgb) and the sun's cosine (a) of the corner's normal. Every mesh is
// flat-shaded (a face's corners share its normal), so these are the face's own, and working
// them out once a corner spares every pixel a normalize, a dot and a mix: the same picture.
out vec4 v_light;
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
  vec3 n = normalize(a_normal.xyz);
#ifdef WINDOW_GRID
  v_normal = n;
#endif
  v_light = vec4(mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5),
                 max(dot(n, -u_light_dir), 0.0));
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
  v_shadow = (u_light_view_proj * vec4(world.xyz + n * 0.06, 1.0)).xyz * 0.5 + 0.5;
#endif
  gl_Position = u_view_proj * world;
}
