// Glyphs from a one-channel distance field whose edge lies at 0.5. Per vertex, in field values: Extra.x is the
// outline's width, Extra.y how much bolder the glyph is, Extra.z how much softer its edge. Color2 is the outline.
//! {"blend": "alpha", "cull": "off"}
#include "_common.glsl"
#include "_main_texture.glsl"

varying vec4 v_Outline;
varying vec3 v_Style;

#ifdef VERTEX
void main() {
  PassTextureAndColor();
  v_Outline = a_Extra.x > 0.0 ? Premultiplied(a_Color2) : vec4(0.0);
  v_Style = a_Extra.xyz;
  gl_Position = Project(a_Position);
}
#else
void main() {
  float field = texture(_MainTex, v_Uv).r;
  float edgeWidth = max(length(vec2(dFdx(field), dFdy(field))), 0.004) + v_Style.z;
  float inside = field - 0.5 + v_Style.y;
  vec2 cover = clamp(vec2(inside, inside + v_Style.x) / edgeWidth + 0.5, 0.0, 1.0);
  o_Color = v_Color * cover.x + v_Outline * (cover.y - cover.x);
}
#endif
