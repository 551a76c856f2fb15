#pragma once

#include <pixora/Pixora.h>

// GLSL 1.10 program texts (no version line). Attributes "position" (0) and
// "texCoords" (2); the fragment programs read "Ytexture", "Utexture",
// "Vtexture" and the fish-eye uniforms.
extern const char shader_vsh_common[];
extern const char shader_fsh_yuv_planar[];
extern const char shader_fsh_yuv_interleaved[];
extern const char shader_fsh_mono[];
