#pragma once
// Spark kernels: advance a run of simple sparks held as a structure of arrays
// by one step (quadratic air drag relative to the wind, gravity, position,
// age). Three interchangeable kernels share one contract; `sparkKernel()` picks
// one per process. Kernels are pure functions of their arguments and may run
// concurrently on disjoint ranges.

#include <array>
#include <cstdint>

namespace vl {

// Pointers to the columns of one run of sparks. `lifetime` is passed along but
// neither read nor written. Each spark falls with gravity times its own
// `gravityScale`, its burst's factor, as stars of that burst do.
struct SparkArrays {
    float* positionX;
    float* positionY;
    float* positionZ;
    float* velocityX;
    float* velocityY;
    float* velocityZ;
    float* age;
    float* lifetime;
    float* drag;
    float* windCoupling;
    float* gravityScale;
};

struct SparkKernelParams {
    float dt;
    float gravityY;
    float windX;
    float windY;
    float windZ;
};

enum class SparkKernel : uint32_t {
    Scalar = 0,      // portable loop
    Avx2 = 1,        // 8 lanes with vector intrinsics and fused multiply-add
    Avx2Routine = 2, // hand-written 8-lane routine, portable loop for the rest
};

// Each updates elements [0, count) in place.
void integrateSparksScalar(const SparkArrays& arrays, uint64_t count, const SparkKernelParams& params);
// Needs AVX2 and FMA (callers check the processor decision).
void integrateSparksAvx2(const SparkArrays& arrays, uint64_t count, const SparkKernelParams& params);
// Needs AVX2 and FMA.
void integrateSparksMasm(const SparkArrays& arrays, uint64_t count, const SparkKernelParams& params);

// Runs the chosen kernel.
void integrateSparks(SparkKernel kernel, const SparkArrays& arrays, uint64_t count, const SparkKernelParams& params);

// Arrays advanced to element `first`.
SparkArrays offsetSparkArrays(const SparkArrays& arrays, uint64_t first);

// The process-wide choice, made on the first call (any thread).
SparkKernel sparkKernel();
// The choice itself: VL_KERNEL, else a timed trial when the vector path may be used.
SparkKernel chooseSparkKernel();
// The trial's rule over the seconds of kernels 0, 1 and 2: a later kernel wins
// only when it is more than 3 % faster than the best before it.
SparkKernel fastestKernel(const std::array<double, 3>& seconds);
// "portable C++", "AVX2 intrinsics", "MASM AVX2", or "?".
const char* sparkKernelName(SparkKernel kernel);

} // namespace vl
