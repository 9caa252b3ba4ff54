// Two textures that scroll over one another.
//! {"blend": "alpha", "cull": "off"}
#include "_common.glsl"

uniform sampler2D _FrontTexture;  // = white
uniform vec4 _FrontTexture_ST;
uniform sampler2D _BackTexture;  // = white
uniform vec4 _BackTexture_ST;
uniform vec4 _Color;  // = #FFFFFF

varying vec4 v_Uvs;
varying vec4 v_Color;

#ifdef VERTEX
void main() {
  v_Uvs = vec4(Tiled(a_Uv, _FrontTexture_ST), Tiled(a_Uv, _BackTexture_ST));
  v_Color = Premultiplied(a_Color * _Color);
  gl_Position = Project(a_Position);
}
#else
void main() {
  vec4 front = texture(_FrontTexture, v_Uvs.xy);
  o_Color = (front + texture(_BackTexture, v_Uvs.zw) * (1.0 - front.a)) * v_Color;
}
#endif
