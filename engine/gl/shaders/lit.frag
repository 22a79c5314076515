// The lit programs' body: GlRenderer puts "#version 300 es" and the variant's defines before it.
// TEXTURED samples the material's texture (most of the town is vertex-coloured and needs no
// lookup); WINDOW_GRID paints the windows of faces marked as window grids; NO_SHADOW is for what
// lies wholly outside the shadow map, where the lookup finds nothing (it is lit). Each variant is
// a program of its own because llvmpipe runs both sides of a branch that differs between pixels,
// and runs the shadow taps for every pixel of a face, looked up or not.
precision highp float;
precision highp sampler2DShadow;
uniform vec4 u_base_color;
uniform sampler2DShadow u_shadow_map;
uniform int u_unlit;
uniform int u_use_shadow;
uniform int u_use_fog;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform float u_shadow_strength;
uniform float u_shadow_texel;
uniform float u_shadow_bias;  // of the map's depth range
uniform vec3 u_camera_pos;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;  // start (metres), 1 / (end - start)
in vec3 v_world;
in vec4 v_light;  // the face's hemisphere ambient, and its sun's cosine
in vec4 v_color;
#ifndef NO_SHADOW
in vec3 v_shadow;
#endif
#ifdef TEXTURED
uniform sampler2D u_texture;
in vec2 v_uv;
#endif
#ifdef WINDOW_GRID
uniform int u_grid_on;
uniform vec3 u_grid_storey;   // storey height, the window's centre above its floor, 1 / height
uniform vec4 u_grid_window;   // the frame's half width and height, the pane's
uniform vec4 u_grid_sill;     // half width, bottom, top (from the window's centre), depth
uniform vec2 u_grid_offsets;  // how far the frame and the pane stand off the wall
uniform vec3 u_grid_frame;
uniform vec3 u_grid_panes[3];
in vec3 v_grid;
in vec3 v_normal;
#endif
out vec4 o_color;
// Four taps of the shadow map (the still town and the moving things in one) around `p`, its
// texture coordinates and depth; 1 outside the map. llvmpipe takes the taps whatever a branch
// around them says (it runs both sides, masked), so the test only chooses the result: a select
// costs less than the branch's masks. The same goes for main()'s choices below.
#ifndef NO_SHADOW
float lit_fraction(vec3 p) {
  vec3 q = vec3(p.xy, p.z - u_shadow_bias);
  float t = u_shadow_texel;
  float s = 0.0;
  s += texture(u_shadow_map, q + vec3(-0.5, -0.5, 0.0) * t);
  s += texture(u_shadow_map, q + vec3(0.5, -0.5, 0.0) * t);
  s += texture(u_shadow_map, q + vec3(-0.5, 0.5, 0.0) * t);
  s += texture(u_shadow_map, q + vec3(0.5, 0.5, 0.0) * t);
  bool outside = p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0;
  return outside ? 1.0 : s * 0.25;
}
#endif
#ifdef WINDOW_GRID
// Paints the window of this storey of the column at this point of a window-grid wall: frame,
// pane or wall, or the sill in front of them where the ray from the eye meets it first (its
// front, its top seen from above or its underside from below, each with its own normal; its
// ends are open, so the wall shows through them, as it did when sills were geometry).
void window_grid(inout vec3 albedo, inout vec3 n) {
  float storey = floor(v_grid.y * u_grid_storey.z);
  vec2 p = vec2(v_grid.x, v_grid.y - storey * u_grid_storey.x - u_grid_storey.y);
  vec3 to_eye = u_camera_pos - v_world;
  // How far the eye's line of sight moves along the wall (x) and up (y) a metre out of it; a
  // wall seen from behind is culled, so the floor only spares a divide by zero.
  float out_m = max(dot(to_eye, n), 1e-3);
  vec2 e = vec2(dot(to_eye.xz, vec2(n.z, -n.x)), to_eye.y) / out_m;  // cross(up, n): u's way
  float half_w = u_grid_sill.x, bottom = u_grid_sill.y, top = u_grid_sill.z;
  // Where the line of sight leaves the sill's front plane. Frame and pane lie between that
  // and this point: where the whole stretch misses them, this is plain wall (most of it).
  vec2 f = p + e * u_grid_sill.w;
  vec2 lo = min(p, f), hi = max(p, f);
  float reach = max(half_w, u_grid_window.x);
  if (lo.x > reach || hi.x < -reach || lo.y > u_grid_window.y || hi.y < bottom) return;
  if (abs(f.x) <= half_w && f.y >= bottom && f.y <= top) {
    albedo = u_grid_frame;
    return;
  }
  float cross_at = f.y > top && p.y < top ? top : (f.y < bottom && p.y > bottom ? bottom : 0.0);
  if (cross_at != 0.0 && abs(p.x + e.x * (cross_at - p.y) / e.y) <= half_w) {
    albedo = u_grid_frame;
    n = vec3(0.0, cross_at == top ? 1.0 : -1.0, 0.0);
    return;
  }
  // The pane and the frame stand a few centimetres off the wall: seen along it, that shows.
  vec2 pane = abs(p + e * u_grid_offsets.y);
  vec2 frame = abs(p + e * u_grid_offsets.x);
  if (pane.x <= u_grid_window.z && pane.y <= u_grid_window.w) {
    // The storey's pane: two bits of the alpha byte, four storeys to a face.
    int code = (int(v_color.a * 255.0 + 0.5) >> (2 * (int(storey) & 3))) & 3;
    albedo = u_grid_panes[min(code, 2)];
  } else if (frame.x <= u_grid_window.x && frame.y <= u_grid_window.y) {
    albedo = u_grid_frame;
  }
}
#endif
void main() {
  vec4 albedo = v_color * u_base_color;
  vec3 ambient = v_light.rgb;
  float sun = v_light.a;
#ifdef TEXTURED
  albedo *= texture(u_texture, v_uv);
#endif
#ifdef WINDOW_GRID
  if (v_grid.z > 0.5) {
    albedo.a = u_base_color.a;  // the vertex's alpha chose the panes
    if (u_grid_on != 0) {
      vec3 painted = v_color.rgb;
      vec3 n = normalize(v_normal);
      window_grid(painted, n);
      albedo.rgb = painted * u_base_color.rgb;
      // A sill's top or underside faces another way than the wall.
      sun = max(dot(n, -u_light_dir), 0.0);
      ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
    }
  }
#endif
  // A face turned from the sun (sun 0) gets no light from it whatever the shade.
  float shade = 1.0;
#ifndef NO_SHADOW
  float lit = lit_fraction(v_shadow);
  shade = u_use_shadow != 0 ? 1.0 - u_shadow_strength * (1.0 - lit) : 1.0;
#endif
  vec3 color = u_unlit == 0 ? albedo.rgb * (ambient + u_light_color * sun * shade) : albedo.rgb;
  // Without fog f is 0, and the mix leaves the colour as it is.
  float d = length(v_world - u_camera_pos);
  float f = u_use_fog != 0 ? clamp((d - u_fog_range.x) * u_fog_range.y, 0.0, 1.0) : 0.0;
  color = mix(color, u_fog_color, f * f * (3.0 - 2.0 * f));
  o_color = vec4(color, albedo.a);
}
