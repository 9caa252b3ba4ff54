// Particles that show a picture which is chosen while the game runs.
//! {"blend": "alpha", "cull": "off"}
#include "_common.glsl"

uniform sampler2D _Texture;  // = white

varying vec2 v_Uv;
varying vec4 v_Color;

#ifdef VERTEX
void main() {
  v_Uv = a_Uv;
  v_Color = Premultiplied(a_Color);
  gl_Position = Project(a_Position);
}
#else
void main() {
  o_Color = texture(_Texture, v_Uv) * v_Color;
}
#endif
