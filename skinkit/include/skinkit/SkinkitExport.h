/*
 * Gives exported classes default visibility, with or without SKINKIT_LIBRARY defined.
 */
#pragma once

#if defined(SKINKIT_LIBRARY)
#define SKINKIT_EXPORT __attribute__((visibility("default")))
#else
#define SKINKIT_EXPORT __attribute__((visibility("default")))
#endif
