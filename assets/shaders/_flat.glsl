// The vertex stage of the shaders that only pass texture and colour on.
#include "_common.glsl"
#include "_main_texture.glsl"

#ifdef VERTEX
void main() {
  PassTextureAndColor();
  gl_Position = Project(a_Position);
}
#endif
