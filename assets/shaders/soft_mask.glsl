// An image that fades out by the alpha of a mask. The mask covers the image's whole texture.
//! {"blend": "alpha", "cull": "off"}
#include "_common.glsl"
#include "_main_texture.glsl"

uniform sampler2D _AlphaMask;  // = white
uniform vec4 _MaskUVs;  // = [0, 0, 0, 0]: x and y shift the mask

#ifdef VERTEX
void main() {
  PassTextureAndColor();
  gl_Position = Project(a_Position);
}
#else
void main() {
  o_Color = MainTexture() * v_Color * texture(_AlphaMask, v_Uv + _MaskUVs.xy).a;
}
#endif
