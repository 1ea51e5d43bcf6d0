#pragma once

// The library is built with hidden visibility; only what carries this mark is
// part of its exported interface.
#if defined(TLUTILS_BUILDING)
#define TLUTILS_EXPORT __attribute__((visibility("default")))
#else
#define TLUTILS_EXPORT
#endif
