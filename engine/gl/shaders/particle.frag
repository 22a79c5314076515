#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in float v_round;
out vec4 frag_color;
void main() {
  // A disc fading from its middle, or a strip whose long edges are soft.
  float d = mix(abs(v_uv.x), length(v_uv), v_round);
  float a = v_color.a * (1.0 - smoothstep(0.45, 1.0, d));
  if (a < 0.004) discard;
  frag_color = vec4(v_color.rgb, a);
}
