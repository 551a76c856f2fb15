/*
 * Fills the table with the engine's own functions; the initializer is positional, so its order
 * must match the members of ZQRenderApi.
 */
#include "ZQRenderApi.h"

const ZQRenderApi& TarvoDefaultZQApi()
{
    static const ZQRenderApi api = {
        ZQ_CreateHandle,
        ZQ_Init,
        ZQ_AddSubPort,
        ZQ_DelSubPort,
        ZQ_DestroyHandle,
        ZQ_SetDisplayRect,
        ZQ_WndResolutionChange,
        ZQ_UpdateFrameData,
        ZQ_Display,
        ZQ_SetCallBack,
        ZQ_SetVerticalSyncPeriod,
        ZQ_Rotate,
        ZQ_DrawLines,
        ZQ_DrawFont,
    };
    return api;
}
