// Only the function below is compiled for AVX2 and FMA (a target attribute,
// not a per-file flag), so no inline function of a shared header can be
// emitted here with instructions that an older processor lacks.

#include "show/spark_kernels.h"

#include <immintrin.h>

namespace vl {

// Takes the same step as integrateSparksScalar, eight sparks at a time. The fused multiply-adds
// round once where separate operations round twice, so results can differ from the scalar ones in
// the last bits. The processor must support AVX2 and FMA before this is called.
__attribute__((target("avx2,fma"))) void integrateSparksAvx2(const SparkArrays& a, uint64_t count,
                                                              const SparkKernelParams& p) {
    // Clears the low three bits: a count of 21 gives 16 here and leaves 5 for the scalar tail.
    const uint64_t bulk = count & ~uint64_t{7};
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 dt = _mm256_set1_ps(p.dt);
    const __m256 gravityStep = _mm256_set1_ps(p.gravityY * p.dt);
    const __m256 windX = _mm256_set1_ps(p.windX);
    const __m256 windY = _mm256_set1_ps(p.windY);
    const __m256 windZ = _mm256_set1_ps(p.windZ);
    for (uint64_t i = 0; i < bulk; i += 8) {
        // Unaligned loads and stores, so the columns need no particular alignment.
        const __m256 coupling = _mm256_loadu_ps(a.windCoupling + i);
        const __m256 cwx = _mm256_mul_ps(coupling, windX);
        const __m256 cwy = _mm256_mul_ps(coupling, windY);
        const __m256 cwz = _mm256_mul_ps(coupling, windZ);
        const __m256 rx = _mm256_sub_ps(_mm256_loadu_ps(a.velocityX + i), cwx);
        const __m256 ry = _mm256_sub_ps(_mm256_loadu_ps(a.velocityY + i), cwy);
        const __m256 rz = _mm256_sub_ps(_mm256_loadu_ps(a.velocityZ + i), cwz);
        __m256 squared = _mm256_mul_ps(rx, rx);
        squared = _mm256_fmadd_ps(ry, ry, squared);
        squared = _mm256_fmadd_ps(rz, rz, squared);
        const __m256 speedDrag = _mm256_mul_ps(_mm256_sqrt_ps(squared), _mm256_loadu_ps(a.drag + i));
        // One division yields a factor shared by all three axes, where the scalar loop divides
        // each axis separately.
        const __m256 inverseQ = _mm256_div_ps(one, _mm256_fmadd_ps(speedDrag, dt, one));
        const __m256 vx = _mm256_fmadd_ps(rx, inverseQ, cwx);
        // Gravity is added after the drag factor, so this step's gain is not damped until the next
        // step.
        const __m256 vy =
            _mm256_fmadd_ps(_mm256_loadu_ps(a.gravityScale + i), gravityStep, _mm256_fmadd_ps(ry, inverseQ, cwy));
        const __m256 vz = _mm256_fmadd_ps(rz, inverseQ, cwz);
        _mm256_storeu_ps(a.velocityX + i, vx);
        _mm256_storeu_ps(a.velocityY + i, vy);
        _mm256_storeu_ps(a.velocityZ + i, vz);
        // Uses the velocity just computed, not the one loaded, as the scalar loop does.
        _mm256_storeu_ps(a.positionX + i, _mm256_fmadd_ps(vx, dt, _mm256_loadu_ps(a.positionX + i)));
        _mm256_storeu_ps(a.positionY + i, _mm256_fmadd_ps(vy, dt, _mm256_loadu_ps(a.positionY + i)));
        _mm256_storeu_ps(a.positionZ + i, _mm256_fmadd_ps(vz, dt, _mm256_loadu_ps(a.positionZ + i)));
        _mm256_storeu_ps(a.age + i, _mm256_add_ps(_mm256_loadu_ps(a.age + i), dt));
    }
    // The columns are shifted so that the tail's index 0 is the first spark not yet advanced; a
    // count below 8 skips the loop and is handled entirely here.
    if (bulk < count) {
        integrateSparksScalar(offsetSparkArrays(a, bulk), count - bulk, p);
    }
}

} // namespace vl
