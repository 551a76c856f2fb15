#pragma once

#include <pixora/Pixora.h>

// The render-engine calls the render manager makes, as a table. The program
// uses the engine itself (TarvoDefaultZQApi, in the display library); tests
// that need no pixels record the calls instead, so they need neither an X
// display nor GL.
struct ZQRenderApi {
    void* (*CreateHandle)();
    int (*Init)(void*, tagZQPixelFormat, tagZQRenderEngine, unsigned int);
    int (*AddSubPort)(void*, void*, unsigned int, tagZQDisplayEffect);
    int (*DelSubPort)(void*, unsigned int);
    int (*DestroyHandle)(void*);
    int (*SetDisplayRect)(void*, unsigned int, tagZQRectF*, tagZQRectF*);
    int (*WndResolutionChange)(void*, unsigned int);
    int (*UpdateFrameData)(void*, unsigned char*, unsigned int, unsigned int, void*);
    int (*Display)(void*, unsigned int, void*);
    int (*SetCallBack)(void*, unsigned int, unsigned int, DrawCallBack, void*);
    int (*SetVerticalSyncPeriod)(void*, unsigned int, unsigned int);
    int (*Rotate)(void*, unsigned int, tagZQTransformParam*);
    int (*DrawLines)(void*, tagZQPointF**, unsigned int, unsigned int, tagZQColor*, unsigned int);
    int (*DrawFont)(void*, tagZQRectF*, char*, unsigned int, unsigned int, tagZQColor*, unsigned long);

    // The table in use.
    static const ZQRenderApi& current();
};

// The table of the linked engine, or of the recorder that stands in for it;
// defined once per program.
const ZQRenderApi& TarvoDefaultZQApi();

inline const ZQRenderApi& ZQRenderApi::current()
{
    return TarvoDefaultZQApi();
}
