#version 300 es
// The quad's texture tinted by its vertex colour.
precision mediump float;
uniform sampler2D u_texture;
uniform bool u_coverage;  // a one-channel texture: red is the alpha of white
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec4 t = texture(u_texture, v_uv);
  o_color = (u_coverage ? vec4(1.0, 1.0, 1.0, t.r) : t) * v_color;
}
