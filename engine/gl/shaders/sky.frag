#version 300 es
// The sky's gradient from the view ray, with the sun's disc and glow.
precision highp float;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_dir;
in vec3 v_ray;
out vec4 o_color;
void main() {
  vec3 dir = normalize(v_ray);
  vec3 c;
  if (dir.y >= 0.0) c = mix(u_horizon, u_zenith, pow(dir.y, 0.55));
  else c = mix(u_horizon, u_ground, clamp(-dir.y * 6.0, 0.0, 1.0));
  float sun = max(dot(dir, -u_sun_dir), 0.0);
  c += vec3(1.0, 0.95, 0.8) * (pow(sun, 600.0) * 0.8 + pow(sun, 12.0) * 0.12);
  o_color = vec4(c, 1.0);
}
