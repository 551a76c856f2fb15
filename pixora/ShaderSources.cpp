/*
 * Holds the GLSL texts for drawing a YUV frame, glued together at compile time from string macros
 * and a main function. One vertex program hands the texture position to the fragment programs as
 * pp; the plain ones sample there, while the fish-eye ones first compute another position (s, t)
 * in the frame and then convert that sample to RGB. The declarations pulled in by this include
 * must come first: a const array in C++ is private to its file unless it was declared extern
 * before, and the other files could not link to it.
 */
#include "ShaderSources.h"

// Turns video-range YUV into RGB, with chroma centred on 0.5. A luma byte of 16 gives about 0 and
// 235 gives 1.1643 * (0.9216 - 0.0625), about 1.0. Results outside 0..1 are not clamped here. GLSL
// needs a function declared before its use, so this piece must stand ahead of main in each text.
#define PIXORA_YUV_TO_RGB                                                                                    \
    "vec4 toRGB(float y, float u, float v)\n"                                                                \
    "{\n"                                                                                                    \
    "    y = 1.1643 * (y - 0.0625);\n"                                                                       \
    "    u = u - 0.5;\n"                                                                                     \
    "    v = v - 0.5;\n"                                                                                     \
    "    return vec4(y + 1.5958 * v, y - 0.39173 * u - 0.81290 * v, y + 2.017 * u, 1.0);\n"                  \
    "}\n"

// The varying must keep the name and type it has in shader_vsh_common, or the programs fail to
// link. A sampler that a main does not read may be dropped by the GLSL compiler, and its uniform
// location is then -1.
#define PIXORA_SAMPLERS                                                                                      \
    "uniform sampler2D Ytexture;\n"                                                                          \
    "uniform sampler2D Utexture;\n"                                                                          \
    "uniform sampler2D Vtexture;\n"                                                                          \
    "varying vec4 pp;\n"

#define PIXORA_CIRCLE                                                                                        \
    "uniform float fRX1;\n"                                                                                  \
    "uniform float fRX2;\n"                                                                                  \
    "uniform float fRY1;\n"                                                                                  \
    "uniform float fRY2;\n"

// Sines and cosines arrive ready-made, so they are not worked out again for each pixel. Each pair
// must belong to one angle, because the rotations below keep lengths only when the squares add up
// to 1.
#define PIXORA_ANGLES                                                                                        \
    "uniform float fZoom;\n"                                                                                 \
    "uniform float fHAngleCos;\n"                                                                            \
    "uniform float fHAngleSin;\n"                                                                            \
    "uniform float fVAngleCos;\n"                                                                            \
    "uniform float fVAngleSin;\n"

// Samples the three planes at (s, t) and blacks out positions off the image.
#define PIXORA_SAMPLE_CLIPPED                                                                                \
    "    if (s < 0.0 || s > 1.0 || t < 0.0 || t > 1.0) {\n"                                                  \
    "        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);\n"                                                     \
    "        return;\n"                                                                                      \
    "    }\n"                                                                                                \
    "    vec2 st = vec2(s, t);\n"                                                                            \
    "    gl_FragColor = toRGB(texture2D(Ytexture, st).r, texture2D(Utexture, st).r,\n"                       \
    "                         texture2D(Vtexture, st).r);\n"

// Positions are passed on without a matrix, so the vertices must already be in clip coordinates.
const char shader_vsh_common[] = "attribute vec4 position;\n"
                                 "attribute vec4 texCoords;\n"
                                 "varying vec4 pp;\n"
                                 "void main()\n"
                                 "{\n"
                                 "    gl_Position = position;\n"
                                 "    pp = texCoords;\n"
                                 "}\n";

// Each plane is read from the red channel. The text knows nothing of the plane order in memory;
// which of U and V comes first is settled by the texture bound to each sampler.
const char shader_fsh_yuv_planar[] = PIXORA_SAMPLERS PIXORA_YUV_TO_RGB
    "void main()\n"
    "{\n"
    "    gl_FragColor = toRGB(texture2D(Ytexture, pp.st).r, texture2D(Utexture, pp.st).r,\n"
    "                         texture2D(Vtexture, pp.st).r);\n"
    "}\n";

// Chroma comes from a single two-channel texture: U in red and V in alpha, which is how a
// luminance-alpha texture presents its two bytes. Vtexture is not read.
const char shader_fsh_yuv_interleaved[] = PIXORA_SAMPLERS PIXORA_YUV_TO_RGB
    "void main()\n"
    "{\n"
    "    vec4 uv = texture2D(Utexture, pp.st);\n"
    "    gl_FragColor = toRGB(texture2D(Ytexture, pp.st).r, uv.r, uv.a);\n"
    "}\n";

// Chroma of 0.5 cancels the colour terms, so all three channels are equal. The luma stretch still
// applies: 0.5 comes out as 1.1643 * 0.4375, about 0.51.
const char shader_fsh_mono[]
    = PIXORA_SAMPLERS PIXORA_YUV_TO_RGB "void main()\n"
                                        "{\n"
                                        "    gl_FragColor = toRGB(texture2D(Ytexture, pp.st).r, 0.5, 0.5);\n"
                                        "}\n";

extern "C" {

// Treats the pixel as a ray (a, c, fZoom), tilts it by the vertical angle and scales it to length
// 0.5; its first two parts are the offset from the circle's centre, which the horizontal angle
// then spins. A larger fZoom narrows the view, and a nonzero one keeps d above zero. For the
// middle pixel with fZoom 1, a tilt of 30 degrees and no spin, c2 is 0.5, d is 1 and c1 is 0.25,
// so t is 0.25 of the way down the bounds.
const char shader_fsh_ptz_ceiling[] = PIXORA_SAMPLERS PIXORA_CIRCLE PIXORA_ANGLES PIXORA_YUV_TO_RGB
    "void main()\n"
    "{\n"
    "    float a = pp.s - 0.5;\n"
    "    float c = 0.5 - pp.t;\n"
    "    float c2 = c * fVAngleCos + fZoom * fVAngleSin;\n"
    "    float z2 = fZoom * fVAngleCos - c * fVAngleSin;\n"
    "    float d = sqrt(a * a + c2 * c2 + z2 * z2);\n"
    "    float a1 = 0.5 * a / d;\n"
    "    float c1 = 0.5 * c2 / d;\n"
    "    float s = fRX1 + (fRX2 - fRX1) * ((a1 * fHAngleCos - c1 * fHAngleSin) + 0.5);\n"
    "    float t = fRY1 + (fRY2 - fRY1) * (0.5 - (a1 * fHAngleSin + c1 * "
    "fHAngleCos));\n" PIXORA_SAMPLE_CLIPPED "}\n";

// Same ray method as the ceiling view, but c and the final t have the opposite sign. Untilted and
// unspun, both sample the same points; with the 30 degree tilt traced there, the middle pixel
// lands at 0.75 instead of 0.25.
const char shader_fsh_ptz_floor[] = PIXORA_SAMPLERS PIXORA_CIRCLE PIXORA_ANGLES PIXORA_YUV_TO_RGB
    "void main()\n"
    "{\n"
    "    float a = pp.s - 0.5;\n"
    "    float c = pp.t - 0.5;\n"
    "    float c2 = c * fVAngleCos + fZoom * fVAngleSin;\n"
    "    float z2 = fZoom * fVAngleCos - c * fVAngleSin;\n"
    "    float d = sqrt(a * a + c2 * c2 + z2 * z2);\n"
    "    float a1 = 0.5 * a / d;\n"
    "    float c1 = 0.5 * c2 / d;\n"
    "    float s = fRX1 + (fRX2 - fRX1) * ((a1 * fHAngleCos - c1 * fHAngleSin) + 0.5);\n"
    "    float t = fRY1 + (fRY2 - fRY1) * ((a1 * fHAngleSin + c1 * fHAngleCos) + "
    "0.5);\n" PIXORA_SAMPLE_CLIPPED "}\n";

// Here the horizontal angle turns the ray itself, after the tilt because it needs z2, instead of
// spinning the flat result. Adding z3 to the length makes the projection stereographic: with fZoom
// 1 and no tilt, the middle pixel at 30 degrees gives 0.5 * 0.5 / 1.866 + 0.5, about 0.63, and at
// 90 degrees exactly 1, the circle's edge.
const char shader_fsh_ptz_wall[] = PIXORA_SAMPLERS PIXORA_CIRCLE PIXORA_ANGLES PIXORA_YUV_TO_RGB
    "void main()\n"
    "{\n"
    "    float a = pp.s - 0.5;\n"
    "    float c = pp.t - 0.5;\n"
    "    float c2 = c * fVAngleCos + fZoom * fVAngleSin;\n"
    "    float z2 = fZoom * fVAngleCos - c * fVAngleSin;\n"
    "    float a3 = a * fHAngleCos + z2 * fHAngleSin;\n"
    "    float z3 = z2 * fHAngleCos - a * fHAngleSin;\n"
    "    float d = sqrt(a3 * a3 + c2 * c2 + z3 * z3) + z3;\n"
    "    float s = fRX1 + (fRX2 - fRX1) * (0.5 * a3 / d + 0.5);\n"
    "    float t = fRY1 + (fRY2 - fRY1) * (0.5 * c2 / d + 0.5);\n" PIXORA_SAMPLE_CLIPPED "}\n";

// Unrolls the circle into a strip: pp.s runs once round it and pp.t goes from the rim (d = 0.5) to
// the centre (d = 0). fZoom is an angle in radians here, shifting where the strip starts. At fZoom
// 0, pp = (0.25, 0) gives theta 0 and the point (1.0, 0.5) of the circle.
const char shader_fsh_360_ceiling[] = PIXORA_SAMPLERS PIXORA_CIRCLE
    "uniform float fZoom;\n" PIXORA_YUV_TO_RGB "void main()\n"
    "{\n"
    "    float theta = 1.57 - 6.28 * pp.s + fZoom;\n"
    "    float d = 0.5 - pp.t / 2.0;\n"
    "    float s = fRX1 + (fRX2 - fRX1) * (d * cos(theta) + 0.5);\n"
    "    float t = fRY1 + (fRY2 - fRY1) * (d * sin(theta) + 0.5);\n" PIXORA_SAMPLE_CLIPPED "}\n";

// The strip of the ceiling view turned over: d equals pp.t / 2, so the centre is at pp.t = 0 and
// the rim at 1.
const char shader_fsh_360_floor[] = PIXORA_SAMPLERS PIXORA_CIRCLE
    "uniform float fZoom;\n" PIXORA_YUV_TO_RGB "void main()\n"
    "{\n"
    "    float theta = 1.57 - 6.28 * pp.s + fZoom;\n"
    "    float d = 0.5 - (1.0 - pp.t) / 2.0;\n"
    "    float s = fRX1 + (fRX2 - fRX1) * (d * cos(theta) + 0.5);\n"
    "    float t = fRY1 + (fRY2 - fRY1) * (d * sin(theta) + 0.5);\n" PIXORA_SAMPLE_CLIPPED "}\n";

const char shader_fsh_180_ceiling[] = PIXORA_SAMPLERS PIXORA_CIRCLE
    "uniform float fZoom;\n" PIXORA_YUV_TO_RGB "void main()\n"
    "{\n"
    "    float q = pp.t;\n"
    "    if (pp.t > 0.5)\n"
    "        q = 1.5 - pp.t;\n"
    "    float theta = 1.57 - 3.14 * pp.s + fZoom;\n"
    "    float d = 0.5 - q;\n"
    "    float s = fRX1 + (fRX2 - fRX1) * (d * cos(theta) + 0.5);\n"
    "    float t = fRY1 + (fRY2 - fRY1) * (d * sin(theta) + 0.5);\n" PIXORA_SAMPLE_CLIPPED "}\n";

const char shader_fsh_180_floor[] = PIXORA_SAMPLERS PIXORA_CIRCLE
    "uniform float fZoom;\n" PIXORA_YUV_TO_RGB "void main()\n"
    "{\n"
    "    float q = pp.t;\n"
    "    if (pp.t < 0.5)\n"
    "        q = 0.5 - pp.t;\n"
    "    float theta = 1.57 - 3.14 * pp.s + fZoom;\n"
    "    float d = 0.5 - q;\n"
    "    float s = fRX1 + (fRX2 - fRX1) * (d * cos(theta) + 0.5);\n"
    "    float t = fRY1 + (fRY2 - fRY1) * (d * sin(theta) + 0.5);\n" PIXORA_SAMPLE_CLIPPED "}\n";

const char shader_fsh_360_wall[] = PIXORA_SAMPLERS PIXORA_CIRCLE PIXORA_YUV_TO_RGB
    "void main()\n"
    "{\n"
    "    float gx = 1.0;\n"
    "    float gy = fRY2 - fRY1;\n"
    "    float cx = (fRX1 + fRX2) / 2.0;\n"
    "    float cy = (fRY1 + fRY2) / 2.0;\n"
    "    float rr = sqrt(cx * cy);\n"
    "    float d = sqrt(rr * rr - ((pp.t - cy) / gy) * ((pp.t - 0.5) / gy));\n"
    "    float w = (cx - pp.s) / gx * d / rr;\n"
    "    float s = fRX1 + (fRX2 - fRX1) * (cx - w);\n"
    "    float t = fRY1 + (fRY2 - fRY1) * (cy - (cy - pp.t) / gy);\n" PIXORA_SAMPLE_CLIPPED "}\n";

// Uses fixed bounds, so the circle uniforms have no effect. The tall range -0.75 to 1.75 makes the
// bend slight: at pp.t = 0, d is sqrt(0.25 - 0.04), about 0.458, and s runs from 0.042 to 0.958.
// The t value works out to pp.t itself, so st stays inside the image and no clipping step is
// needed.
const char shader_fsh_120_wall[] = PIXORA_SAMPLERS PIXORA_YUV_TO_RGB
    "void main()\n"
    "{\n"
    "    float rx1 = 0.0;\n"
    "    float rx2 = 1.0;\n"
    "    float ry1 = -0.75;\n"
    "    float ry2 = 1.75;\n"
    "    float gx = 1.0;\n"
    "    float gy = ry2 - ry1;\n"
    "    float cx = (rx1 + rx2) / 2.0;\n"
    "    float cy = (ry1 + ry2) / 2.0;\n"
    "    float r = sqrt(cx * cy);\n"
    "    float d = sqrt(r * r - ((pp.t - cy) / gy) * ((pp.t - cy) / gy));\n"
    "    float w = (cx - pp.s) / gx * d / r;\n"
    "    vec2 st = vec2(rx1 + (rx2 - rx1) * (cx - w), ry1 + (ry2 - ry1) * (cy - (cy - pp.t) / gy));\n"
    "    gl_FragColor = toRGB(texture2D(Ytexture, st).r, texture2D(Utexture, st).r,\n"
    "                         texture2D(Vtexture, st).r);\n"
    "}\n";

} // extern "C"
