// Texture times vertex colour times tint. The shaders that include it differ only in their settings.
#include "_flat.glsl"

#ifdef FRAGMENT
void main() {
  o_Color = MainTexture() * v_Color;
}
#endif
