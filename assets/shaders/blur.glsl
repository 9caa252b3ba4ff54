// The full-screen pass behind overlays: blurs, then grades. GAUSS_ON takes more samples for a rounder blur.
//! {"sourceMipmaps": true}
#include "_full_screen.glsl"

uniform float _Blur;  // = 0: the radius, in hundredths of the screen's width
uniform float _Saturation;  // = 1
uniform float _Contrast;  // = 1
uniform float _LevelDark;  // = 1: multiplies the shadows
uniform float _LevelLight;  // = 1: multiplies the highlights
uniform vec4 _ColorOverlay;  // = #FFFFFF: multiplies everything

#ifdef FRAGMENT
#ifdef GAUSS_ON
const int REACH = 3;
#else
const int REACH = 2;
#endif

vec3 Blurred() {
  // The source need not have the screen's proportions; it is shown over the whole screen all the same.
  vec2 spacing = vec2(1.0, u_ScreenSize.x / u_ScreenSize.y) * (_Blur / 100.0 / float(REACH));
  vec2 texels = spacing * vec2(textureSize(_MainTex, 0));
  float level = log2(max(max(texels.x, texels.y), 1.0));
  vec4 sum = vec4(0.0);
  for (int y = -REACH; y <= REACH; ++y) {
    for (int x = -REACH; x <= REACH; ++x) {
      vec2 tap = vec2(x, y);
      float weight = exp(-1.2 * dot(tap, tap) / float(REACH * REACH));
      sum += vec4(textureLod(_MainTex, v_Uv + tap * spacing, level).rgb, 1.0) * weight;
    }
  }
  return sum.rgb / sum.a;
}

void main() {
  vec3 color = Blurred();
  float brightness = Brightness(color);
  color = mix(vec3(brightness), color, _Saturation);
  color = (color - 0.5) * _Contrast + 0.5;
  o_Color = vec4(color * mix(_LevelDark, _LevelLight, brightness) * _ColorOverlay.rgb, 1.0);
}
#endif
