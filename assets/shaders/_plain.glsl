// Texture times vertex colour times tint. The shaders that include it differ only in their settings.
#include "_common.glsl"
#include "_main_texture.glsl"

#ifdef VERTEX
void main() {
  PassTextureAndColor();
  gl_Position = Project(a_Position);
}
#else
void main() {
  o_Color = MainTexture() * v_Color;
}
#endif
