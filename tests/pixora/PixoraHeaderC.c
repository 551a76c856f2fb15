/* The public header must stay usable from C. */
#include <pixora/Pixora.h>

int pixora_header_compiles_as_c(void)
{
    tagZQRectF rect = { 0.0f, 1.0f, 0.0f, 1.0f };
    ZQPIXELFORMAT format = ZQ_PIXEL_FORMAT_MONO8;
    return (int)(rect.fY2 + (float)(format == ZQ_PIXEL_FORMAT_MONO8));
}
