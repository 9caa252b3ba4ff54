// The source and the vertex stage of a full-screen pass.
#include "_common.glsl"

uniform sampler2D _MainTex;  // = white

varying vec2 v_Uv;

#ifdef VERTEX
void main() {
  v_Uv = a_Uv;
  gl_Position = Project(a_Position);
}
#endif
