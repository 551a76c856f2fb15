/*
 * Makes basekit symbols visible outside the library; both branches agree.
 */
#pragma once

#if defined(BASEKIT_LIBRARY)
#define BASEKIT_EXPORT __attribute__((visibility("default")))
#else
#define BASEKIT_EXPORT __attribute__((visibility("default")))
#endif
