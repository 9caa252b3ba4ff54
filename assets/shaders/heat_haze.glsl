// A blended picture that wavers: the red and green of a repeating second texture push it about.
//! {"blend": "alpha", "cull": "off"}
#include "_flat.glsl"

uniform sampler2D _DistortTex;  // = white
uniform vec4 _DistortTex_ST;
uniform float _Strength;  // = 0.03

#ifdef FRAGMENT
void main() {
  vec2 push = texture(_DistortTex, Tiled(v_Uv, _DistortTex_ST)).rg * 2.0 - 1.0;
  o_Color = texture(_MainTex, v_Uv + push * _Strength) * v_Color;
}
#endif
