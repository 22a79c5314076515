#version 300 es
// A triangle covering the screen at the far plane; the colour comes from the view ray. The ray
// (far point less near point of the pixel) is a linear function of the screen position for a
// perspective or an orthographic projection, so it is found at the three corners and
// interpolated exactly: the fragments only normalise it, with no matrix of their own.
uniform mat4 u_inv_view_proj;
out vec3 v_ray;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = u_inv_view_proj * vec4(p, -1.0, 1.0);
  vec4 b = u_inv_view_proj * vec4(p, 1.0, 1.0);
  v_ray = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
