// Soft light worked out per vertex: the cheap choice for scenery. Extra.z makes a vertex glow.
#include "_common.glsl"
#include "_main_texture.glsl"

uniform vec4 _Ambient;  // = #756AA8

#ifdef VERTEX
void main() {
  PassTextureAndColor();
  float facing = dot(WorldNormal(), u_ToLight) * 0.5 + 0.5;
  vec3 light = mix(_Ambient.rgb, max(u_LightColor, _Ambient.rgb), facing * facing);
  v_Color.rgb *= mix(light, vec3(1.0), a_Extra.z);
  gl_Position = Project(a_Position);
}
#else
void main() {
  o_Color = MainTexture() * v_Color;
}
#endif
