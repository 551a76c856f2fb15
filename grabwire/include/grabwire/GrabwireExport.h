#pragma once

// The library is built with hidden visibility; only what callers and the
// tests need carries this mark.
#define GRABWIRE_EXPORT __attribute__((visibility("default")))
