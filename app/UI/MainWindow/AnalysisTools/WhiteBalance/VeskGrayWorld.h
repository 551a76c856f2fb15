#pragma once

#include <VeskPixelType.h>

// Grey-world white balance: the average colour of a region is taken to be
// neutral grey. Gains are plain factors (1.0 leaves a channel as it is).
// Images are contiguous 8-bit buffers without row padding, rows top to
// bottom: RGB 3 bytes a pixel (red, green, blue), Bayer 1 byte a sample read
// in 2 x 2 cells starting on even rows and columns. Regions are half-open
// (start inside, end outside). Pure computations on the caller's buffers:
// no allocation, no state, callable from any thread.

// The image library's number of the 8-bit Bayer type with the colour phase of
// a camera Bayer format (5 GR, 6 RG, 7 GB, 8 BG), or -1 for any other format.
int GetSupportBayerPixelFormat(VeskGvspPixelType format);

// Gains that bring red and blue to the green mean of the region (green keeps
// 1.0); a channel without signal gets 0. An empty region gives 0, 0, 0.
void gray_awb_gain_rgb(unsigned char* data, int height, int width, int rowStart, int rowEnd, int colStart,
    int colEnd, float& gainR, float& gainG, float& gainB);

// Multiplies every byte by its channel's gain in place, clipped to 0..255.
void gray_awb_correct_rgb(unsigned char* data, int height, int width, float gainR, float gainG, float gainB);

// Gains of a Bayer region against the mean of all its samples, by the colour
// phase of one of the four 8-bit Bayer formats. The divisions are not
// guarded: a channel without signal gives an infinite gain, a region without
// cells (or another format) not-a-number.
void gray_awb_gain(unsigned char* data, int height, int width, int rowStart, int rowEnd, int colStart,
    int colEnd, float& gainR, float& gainG, float& gainB, VeskGvspPixelType format);

// Applies the gains to every whole 2 x 2 cell of an 8-bit Bayer mosaic; a
// last odd row or column and other formats are left alone.
void gray_awb_correct(unsigned char* data, int height, int width, float gainR, float gainG, float gainB,
    VeskGvspPixelType format);

// Writes the Bayer mosaic of pattern 0 RGGB, 1 GRBG, 2 BGGR or 3 GBRG of an
// RGB image into bayer (width x height bytes); the number of bytes written,
// 0 for an empty image or an unknown pattern.
int rgb2bayer(unsigned char* rgb, unsigned char* bayer, int pattern, int width, int height);
