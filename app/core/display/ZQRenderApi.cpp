/*
 * Publishes a table pointer with release and reads it with acquire; while it is null, callers get
 * the default table.
 */
#include "ZQRenderApi.h"

#include <atomic>

namespace {
std::atomic<const ZQRenderApi*> s_installed { nullptr };
}

const ZQRenderApi& ZQRenderApi::current()
{
    const ZQRenderApi* api = s_installed.load(std::memory_order_acquire);
    return api ? *api : TarvoDefaultZQApi();
}

void ZQRenderApi::install(const ZQRenderApi* api)
{
    s_installed.store(api, std::memory_order_release);
}
