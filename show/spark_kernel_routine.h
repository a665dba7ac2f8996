#pragma once
// The hand-written 8-lane spark routine (spark_kernel_routine.S), written for
// the Windows x64 calling convention; the native build calls it through that
// convention too, so both builds assemble the same file.

#include "show/spark_kernels.h"

#if defined(_WIN32)
#define VL_WIN64_CALL
#else
#define VL_WIN64_CALL __attribute__((ms_abi))
#endif

extern "C" {
// Advances the first `count` rounded down to a multiple of 8 sparks and returns
// that number. Needs AVX2 and FMA; no alignment needed.
uint64_t VL_WIN64_CALL integrateSparksAvx2Asm(const vl::SparkArrays* arrays, uint64_t count,
                                              const vl::SparkKernelParams* params);
}
