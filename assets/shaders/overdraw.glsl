// How often each pixel is drawn: every layer adds a little warmth, so the busiest pixels glow brightest.
//! {"blend": "additive", "cull": "off", "depthTest": false, "depthWrite": false}
#include "_flat.glsl"

#ifdef FRAGMENT
void main() {
  o_Color = vec4(0.10, 0.04, 0.02, 0.0);
}
#endif
