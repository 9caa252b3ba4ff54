// An image that fades out by the alpha of a mask. The mask covers the image's whole texture.
//! {"blend": "alpha", "cull": "off"}
#include "_flat.glsl"

uniform sampler2D _AlphaMask;  // = white
uniform vec4 _MaskUVs;  // = [0, 0, 0, 0]: x and y shift the mask

#ifdef FRAGMENT
void main() {
  o_Color = MainTexture() * v_Color * texture(_AlphaMask, v_Uv + _MaskUVs.xy).a;
}
#endif
