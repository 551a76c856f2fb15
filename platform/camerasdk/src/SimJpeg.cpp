/*
 * Compresses a packed RGB frame, three bytes a pixel without row padding, in memory with libjpeg
 * and returns the file's bytes.
 */
#include "SimJpeg.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

std::vector<uint8_t> SimJpeg::encodeRgb(const uint8_t* rgb, uint32_t width, uint32_t height, int quality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    // With a null start pointer the library allocates the buffer and enlarges it as needed; the
    // caller must free it.
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(cinfo.next_scanline) * width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The final address and size are set by jpeg_finish_compress, so the copy comes after it.
    std::vector<uint8_t> out(mem, mem + memSize);
    std::free(mem);
    return out;
}
