// A white stone whose facets split the light into colours as they turn.
//! {"blend": "alpha", "depthTest": false}
#include "_common.glsl"

varying vec4 v_Color;

#ifdef VERTEX
void main() {
  vec3 normal = mat3(u_View) * WorldNormal();
  vec3 hue = 0.5 + 0.5 * cos(normal.x * 5.0 + normal.y * 3.0 + vec3(0.0, 2.1, 4.2));
  float light = smoothstep(-0.5, 0.95, dot(normal, vec3(-0.5, 0.5, -0.7)));
  v_Color = Premultiplied(vec4(mix(mix(vec3(0.45, 0.5, 0.95), hue, 0.55), vec3(1.0), 0.15 + 0.75 * light), 1.0));
  gl_Position = Project(a_Position);
}
#else
void main() {
  o_Color = v_Color;
}
#endif
