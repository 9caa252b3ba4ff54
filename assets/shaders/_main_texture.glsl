// The texture and tint that most shaders start from.

uniform sampler2D _MainTex;  // = white
uniform vec4 _MainTex_ST;
uniform vec4 _Color;  // = #FFFFFF

varying vec2 v_Uv;
varying vec4 v_Color;

#ifdef FRAGMENT
vec4 MainTexture() {
#ifdef TEXTURED
  // The bias keeps the full-size picture up to half size, which is how the default window shows the canvas.
  return texture(_MainTex, v_Uv, -0.6);
#else
  return vec4(1.0);
#endif
}
#else
void PassTextureAndColor() {
  v_Uv = Tiled(a_Uv, _MainTex_ST);
  v_Color = Premultiplied(a_Color * _Color);
}
#endif
