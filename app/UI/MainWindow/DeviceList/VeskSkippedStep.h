#pragma once

#include <QtDebug>

// A step that needs a window not registered in this program is skipped;
// each such step says so once per run (its own static flag), not on every
// call.
inline void logSkippedStep(bool& logged, const char* text)
{
    if (logged)
        return;
    logged = true;
    qWarning("Device list: %s", text);
}
