/*
 * Advances sparks one by one in portable C++, as a kernel of its own and as the tail of the vector
 * kernels, which pass it shifted columns for the sparks left over from their groups of eight.
 */
#include "show/spark_kernels.h"

#include <cmath>

namespace vl {

void integrateSparksScalar(const SparkArrays& a, uint64_t count, const SparkKernelParams& p) {
    const float dt = p.dt;
    const float gravityStep = p.gravityY * dt;
    for (uint64_t i = 0; i < count; ++i) {
        const float coupling = a.windCoupling[i];
        const float cwx = coupling * p.windX;
        const float cwy = coupling * p.windY;
        const float cwz = coupling * p.windZ;
        const float rx = a.velocityX[i] - cwx;
        const float ry = a.velocityY[i] - cwy;
        const float rz = a.velocityZ[i] - cwz;
        const float speed = std::sqrt(rx * rx + ry * ry + rz * rz);
        // Drag works on the speed relative to the spark's share of the wind. At 60 m/s, drag 0.05
        // and dt 1/60 s, q is 1.05; dividing by it slows the spark but, with drag not negative,
        // cannot reverse it even in a long step.
        const float q = 1.0f + speed * a.drag[i] * dt;
        const float vx = rx / q + cwx;
        const float vy = ry / q + cwy + a.gravityScale[i] * gravityStep;
        const float vz = rz / q + cwz;
        a.velocityX[i] = vx;
        a.velocityY[i] = vy;
        a.velocityZ[i] = vz;
        a.positionX[i] += vx * dt;
        a.positionY[i] += vy * dt;
        a.positionZ[i] += vz * dt;
        a.age[i] += dt;
    }
}

// Shifts pointers only, copying no spark data. The initialisers are positional and must follow the
// member order of SparkArrays.
SparkArrays offsetSparkArrays(const SparkArrays& a, uint64_t first) {
    return {a.positionX + first, a.positionY + first, a.positionZ + first, a.velocityX + first,
            a.velocityY + first, a.velocityZ + first, a.age + first,       a.lifetime + first,
            a.drag + first,      a.windCoupling + first, a.gravityScale + first};
}

} // namespace vl
