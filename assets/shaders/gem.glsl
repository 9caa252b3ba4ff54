// The board's gems. The vertex colour's red turns a gem white as it falls to 0, and now and then a band of
// light sweeps across the picture.
//! {"blend": "alpha", "cull": "off", "depthTest": false}
#include "_common.glsl"
#include "_main_texture.glsl"

varying float v_Flash;
varying float v_Sweep;  // The distance from the band, in its half widths.

#ifdef VERTEX
void main() {
  v_Uv = Tiled(a_Uv, _MainTex_ST);
  v_Color = Premultiplied(_Color);
  v_Flash = 1.0 - a_Color.r;
  gl_Position = Project(a_Position);
  vec2 screen = gl_Position.xy / gl_Position.w;
  v_Sweep = (screen.x * 0.56 - screen.y - (mod(u_Time, 4.5) * 1.6 - 2.0)) * 16.0;
}
#else
void main() {
  vec4 color = MainTexture() * v_Color;
  float sheen = max(1.0 - abs(v_Sweep), 0.0) * 0.5 * Brightness(color.rgb);
  o_Color = vec4(mix(color.rgb, color.aaa, max(v_Flash, sheen)), color.a);
}
#endif
