/*
 * Gives marked symbols default visibility when SCOUTLIST_LIBRARY is defined, otherwise nothing.
 */
#pragma once

#if defined(SCOUTLIST_LIBRARY)
#define SCOUTLIST_EXPORT __attribute__((visibility("default")))
#else
#define SCOUTLIST_EXPORT
#endif
