#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant is a finding like a crash: say which, then abort so
// that libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

// The JSON reader reports each failure on standard output; millions of them
// only slow the run down. libFuzzer itself writes to standard error.
inline void discardStandardOutput()
{
    if (!std::freopen("/dev/null", "w", stdout))
        std::fputs("cannot discard standard output\n", stderr);
}
