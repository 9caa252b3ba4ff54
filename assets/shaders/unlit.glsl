// Solid, and untouched by light.
#include "_plain.glsl"
