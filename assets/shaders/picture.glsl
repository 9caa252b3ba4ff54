// Particles that show a picture which is chosen while the game runs.
//! {"blend": "alpha", "cull": "off"}
#include "_common.glsl"
#include "_main_texture.glsl"

uniform sampler2D _Texture;  // = white

#ifdef VERTEX
void main() {
  PassTextureAndColor();
  gl_Position = Project(a_Position);
}
#else
void main() {
  o_Color = texture(_Texture, v_Uv) * v_Color;
}
#endif
