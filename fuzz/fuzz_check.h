#pragma once
// A property every input must keep; a broken one stops the fuzzer with a
// message, and libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

#define VL_FUZZ_CHECK(condition)                                                                             \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);            \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
