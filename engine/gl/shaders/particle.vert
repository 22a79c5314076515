#version 300 es
// One particle: an instance of a four-corner quad, a disc turned to the camera or a strip lying
// flat on the ground (engine/gl/ParticlePass). Both kinds go through the same program: a branch
// that differs between quads would run both sides on a software rasteriser anyway, so the flat
// and the facing corner are mixed.
layout(location = 0) in vec2 a_corner;  // -1..1
layout(location = 1) in vec4 a_center;  // xyz; w: half the side, m
layout(location = 2) in vec4 a_axis;    // xyz: half the strip's length; w: 1 flat
layout(location = 3) in vec4 a_color;
uniform mat4 u_view_proj;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_uv;
out vec4 v_color;
out float v_round;
void main() {
  vec3 along = a_axis.xyz;
  vec3 across = vec3(-along.z, 0.0, along.x);
  float n = max(length(across), 1e-4);
  vec3 flat_p = a_center.xyz + along * a_corner.y + across / n * a_center.w * a_corner.x;
  vec3 face_p = a_center.xyz + (u_right * a_corner.x + u_up * a_corner.y) * a_center.w;
  vec3 p = mix(face_p, flat_p, a_axis.w);
  v_uv = a_corner;
  v_color = a_color;
  v_round = 1.0 - a_axis.w;
  gl_Position = u_view_proj * vec4(p, 1.0);
}
