// What the renderer gives every shader. Colours are display values: nothing is converted to linear light.

uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_ViewProjection;
uniform vec4 u_Eye;  // The camera's position, or with w = 0 the direction towards it.
uniform vec3 u_ToLight;
uniform vec3 u_LightColor;
uniform vec2 u_ScreenSize;
uniform float u_Alpha;  // The fade of the canvas groups above.
uniform float u_Time;

#ifdef VERTEX
#define varying out
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Color2;
layout(location = 4) in vec4 a_Extra;
layout(location = 5) in vec3 a_Normal;

vec4 Project(vec3 position) {
  return u_ViewProjection * (u_Model * vec4(position, 1.0));
}

vec3 WorldNormal() {
  return normalize(mat3(u_Model) * a_Normal);
}
#else
#define varying in
out vec4 o_Color;
#endif

vec2 Tiled(vec2 uv, vec4 scaleAndOffset) {
  return uv * scaleAndOffset.xy + scaleAndOffset.zw;
}

vec4 Premultiplied(vec4 color) {
  return vec4(color.rgb, 1.0) * (color.a * u_Alpha);
}

float Brightness(vec3 color) {
  return dot(color, vec3(0.299, 0.587, 0.114));
}
