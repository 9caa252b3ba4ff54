// Characters and props: two bands of light, a rim and an ink outline.
// Per vertex, Extra.x is the colour slot (0 for none), Extra.y scales the outline and Extra.z makes it glow.
//! {"outline": true}
#include "_common.glsl"
#include "_main_texture.glsl"

uniform vec4 _Color1;  // = #FFFFFF
uniform vec4 _Color2;  // = #FFFFFF
uniform vec4 _Color3;  // = #FFFFFF
uniform vec4 _Color4;  // = #FFFFFF
uniform vec4 _Color5;  // = #FFFFFF
uniform vec4 _Color6;  // = #FFFFFF
uniform vec4 _CharAmbient;  // global #B49CCD: the light of the shaded band

uniform vec4 _RimColor;  // = #FFE3A8A0: its alpha is the strength
uniform float _RimVectorX;  // = 0.8: the side that the rim is on, as the camera sees it
uniform float _RimVectorY;  // = 0.45
uniform float _RimVectorZ;  // = 0.4

uniform vec4 _OutlineColor;  // = #1B1638
uniform float _OutlineWidth;  // = 0.012: in the mesh's units

// With the keyword SPAWN_ON, the figure appears from the feet up as the factor goes from 1 to 0.
uniform float _SpawnInFactor;  // = 2
uniform float _DissolveHeight;  // = 2.2
uniform sampler2D _DissolveTexture;  // = white
uniform float _DissolveEdgeDistance;  // = 0.08
uniform vec4 _DissolveEdgeColor;  // = #FFC247

varying vec4 v_Shading;  // Towards the light, towards the eye, towards the rim; glow.
varying vec3 v_Local;

#ifdef VERTEX
vec3 SlotColor(float slot) {
  vec4 low = slot < 0.5 ? vec4(1.0) : slot < 1.5 ? _Color1 : slot < 2.5 ? _Color2 : _Color3;
  vec4 high = slot < 4.5 ? _Color4 : slot < 5.5 ? _Color5 : _Color6;
  return (slot < 3.5 ? low : high).rgb;
}

void main() {
  v_Local = a_Position;
#ifdef OUTLINE
  gl_Position = Project(a_Position + normalize(a_Normal) * (_OutlineWidth * a_Extra.y));
  // Where there is no outline, the hull must not fight with the surface it lies on.
  if (a_Extra.y <= 0.0) gl_Position.z += 0.0001 * gl_Position.w;
#else
  PassTextureAndColor();
  v_Color.rgb *= SlotColor(a_Extra.x);
  vec4 world = u_Model * vec4(a_Position, 1.0);
  vec3 normal = WorldNormal();
  vec3 toEye = normalize(u_Eye.xyz - world.xyz * u_Eye.w);
  vec3 toRim = normalize(vec3(_RimVectorX, _RimVectorY, _RimVectorZ));
  v_Shading = vec4(dot(normal, u_ToLight), dot(normal, toEye), dot(mat3(u_View) * normal, toRim), a_Extra.z);
  gl_Position = u_ViewProjection * world;
#endif
}
#else
vec4 Shaded() {
  vec4 albedo = MainTexture() * v_Color;
  float lit = smoothstep(0.02, 0.14, v_Shading.x);
  vec3 light = mix(_CharAmbient.rgb, u_LightColor * (0.93 + 0.11 * v_Shading.x), lit);
  float rim = smoothstep(0.52, 0.6, 1.0 - v_Shading.y) * smoothstep(0.05, 0.35, v_Shading.z) * _RimColor.a;
  vec3 rimLight = max(_RimColor.rgb * albedo.a, albedo.rgb);
  vec3 color = mix(albedo.rgb * light, mix(albedo.rgb, rimLight, 0.75), rim);
  return vec4(mix(color, albedo.rgb, v_Shading.w), albedo.a);
}

void main() {
#ifdef OUTLINE
  o_Color = Premultiplied(vec4(_OutlineColor.rgb, _OutlineColor.a * _Color.a));
#else
  o_Color = Shaded();
#endif
#ifdef SPAWN_ON
  float noise = texture(_DissolveTexture, v_Local.xy + v_Local.zz * 0.5).r;
  float height = clamp(v_Local.y / _DissolveHeight, 0.0, 1.0) * 0.8 + noise * 0.2;
  float belowEdge = (1.0 - _SpawnInFactor) * (1.0 + _DissolveEdgeDistance) - height;
  if (belowEdge < 0.0) discard;
  if (belowEdge < _DissolveEdgeDistance) o_Color.rgb = _DissolveEdgeColor.rgb * o_Color.a;
#endif
}
#endif
