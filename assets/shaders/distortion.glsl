// A full-screen pass that shifts the picture by the red and green of a second one, where that one is opaque.
#include "_full_screen.glsl"

uniform sampler2D _DistortionTex;  // = white
uniform float _Strength;  // = 0.03

#ifdef FRAGMENT
void main() {
  vec4 push = texture(_DistortionTex, v_Uv);
  o_Color = texture(_MainTex, v_Uv + (push.rg * 2.0 - push.a) * _Strength);
}
#endif
