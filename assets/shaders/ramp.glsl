// Effects whose colours come from a ramp: the texture's brightness picks a place along it.
//! {"blend": "additive", "cull": "off"}
#include "_flat.glsl"

uniform sampler2D _Ramp;  // = white

#ifdef FRAGMENT
void main() {
  vec4 shape = MainTexture();
  o_Color = textureLod(_Ramp, vec2(Brightness(shape.rgb), 0.5), 0.0) * shape.a * v_Color;
}
#endif
