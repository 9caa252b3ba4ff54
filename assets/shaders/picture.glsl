// Particles that show a picture which is chosen while the game runs.
//! {"blend": "alpha", "cull": "off"}
#include "_flat.glsl"

uniform sampler2D _Texture;  // = white

#ifdef FRAGMENT
void main() {
  o_Color = texture(_Texture, v_Uv) * v_Color;
}
#endif
