#pragma once

// The library is built with hidden visibility; only what carries this mark
// is part of libViewpane's interface.
#define VIEWPANE_EXPORT __attribute__((visibility("default")))
