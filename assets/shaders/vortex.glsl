// The backdrop of a super: streaks that rush out of a point of the view. It is drawn in view space, so any mesh
// that covers the view will do. The noise texture must repeat.
//! {"cull": "off", "depthTest": false, "depthWrite": false, "queue": 1000}
#include "_common.glsl"

uniform sampler2D _NoiseTexture;  // = white
uniform sampler2D _RampTexture;  // = white: from the noise's value to the share of the bright colour
uniform vec4 _BkgdColorBright;  // = [0.07, 0.28, 0.655, 0.5]
uniform vec4 _BkgdColorDark;  // = [0.02, 0.09, 0.215, 0.5]
uniform float _U_Tile;  // = 2: around the centre
uniform float _V_Tile;  // = 0.2: away from it
uniform float _VortexSpeed;  // = 1
uniform float _SpinSpeed;  // = 0
uniform float _DarkenCenter;  // = 0.05: the radius of the dark core
uniform float _CenterContrast;  // = 2: how sharply it ends
uniform float _CenterX;  // = 0: from -1 at the left edge to 1 at the right
uniform float _CenterY;  // = 0

varying vec3 v_Clip;

#ifdef VERTEX
void main() {
  gl_Position = Project(a_Position);
  v_Clip = gl_Position.xyw;
}
#else
const float TURN = 6.2831853;

void main() {
  vec2 inView = v_Clip.xy / v_Clip.z;
  vec2 offset = (inView - vec2(_CenterX, _CenterY)) * vec2(abs(dFdy(inView.y) / dFdx(inView.x)), 1.0);
  float radius = length(offset);
  float angle = atan(offset.y, offset.x) / TURN + u_Time * _SpinSpeed * 0.1;
  float noise = textureLod(_NoiseTexture, vec2(angle * _U_Tile, radius * _V_Tile - u_Time * _VortexSpeed), 0.0).r;
  vec3 ramp = textureLod(_RampTexture, vec2(noise, 0.5), 0.0).rgb;
  float core = pow(clamp(radius / (_DarkenCenter * 10.0 + 0.001), 0.0, 1.0), _CenterContrast * 0.5);
  o_Color = vec4(mix(_BkgdColorDark.rgb, _BkgdColorBright.rgb * 1.5, ramp * core), 1.0) * u_Alpha;
}
#endif
