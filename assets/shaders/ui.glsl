// The images of a canvas.
//! {"blend": "alpha", "cull": "off"}
#include "_plain.glsl"
