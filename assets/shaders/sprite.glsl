// Sprites, particles and trails.
//! {"blend": "alpha", "cull": "off"}
#include "_plain.glsl"
