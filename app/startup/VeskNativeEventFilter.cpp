#include "VeskNativeEventFilter.h"

bool VeskNativeEventFilter::nativeEventFilter(const QByteArray&, void*, long*)
{
    return false;
}
