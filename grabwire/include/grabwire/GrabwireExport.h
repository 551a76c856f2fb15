#pragma once

// The library is built with hidden visibility; only what callers and the
// tests need carries this mark.
#if defined(GRABWIRE_LIBRARY)
#define GRABWIRE_EXPORT __attribute__((visibility("default")))
#else
#define GRABWIRE_EXPORT __attribute__((visibility("default")))
#endif
