/*
 * Holds three spark integrators, a portable loop, AVX2 intrinsics and an assembly routine, to the
 * same results, and checks how one of them is chosen. The portable loop is tested first against
 * hand-worked drag arithmetic and then serves as the reference for the vector kernels. Those
 * comparisons rest on Columns, which fills eleven arrays from a fixed seed, so that each kernel
 * starts from equal data, and puts guard values behind them. The vector tests are skipped on
 * processors without the needed instructions; the choice tests steer chooseSparkKernel through
 * environment variables.
 */
#include "show/spark_kernels.h"

#include "core/cpu_info.h"

#include "show/particle_random.h"
#include "show/spark_kernel_routine.h"
#include "show/tests/test_environment.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace vl {
namespace {

constexpr size_t kColumns = 11;
// Guard elements after the run show that no kernel writes past its count.
constexpr size_t kGuard = 9;
// Lies far outside the ranges drawn below, whose largest magnitude is 300, so a guard can't be
// mistaken for spark data.
constexpr float kGuardValue = 12345.0f;

// Eleven columns of plausible sparks from a hash chain.
struct Columns {
    std::array<std::vector<float>, kColumns> data;

    // The seed is a constant and the draws come in a fixed order, so two objects with the same
    // count hold equal values. run() depends on this to compare kernels.
    explicit Columns(size_t count) {
        uint32_t state = 0xC0FFEEu;
        const auto uniform = [&state](float lo, float hi) { return lo + (hi - lo) * nextUnit(state); };
        for (auto& column : data) {
            column.assign(count + kGuard, kGuardValue);
        }
        for (size_t i = 0; i < count; ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                data[axis][i] = uniform(-300.0f, 300.0f);
                data[3 + axis][i] = uniform(-60.0f, 60.0f);
            }
            data[6][i] = uniform(0.0f, 3.0f);
            data[7][i] = uniform(0.5f, 4.0f);
            data[8][i] = uniform(0.0f, 8.0f);
            // The periods 5 and 3 share no factor with the group size 8, so in a long run the
            // special values reach each of the eight vector lanes, also in mixed combinations.
            data[9][i] = i % 5 == 0 ? 0.0f : 1.0f;
            data[10][i] = i % 3 == 0 ? 0.5f : 1.0f;
        }
    }

    // The pointers lead into this object's vectors: they hold only while it lives and no column is
    // resized. Their order has to match the members of SparkArrays.
    SparkArrays arrays() {
        return {data[0].data(), data[1].data(), data[2].data(), data[3].data(), data[4].data(), data[5].data(),
                data[6].data(), data[7].data(), data[8].data(), data[9].data(), data[10].data()};
    }
};

// In order: time step, vertical gravity and the three wind components.
const SparkKernelParams kParams{1.0f / 60.0f, -9.81f, 3.0f, 0.25f, -1.5f};

// Builds fresh columns for each call, so no kernel sees another's results. Several steps let a
// deviation in one step feed into the next.
Columns run(SparkKernel kernel, size_t count, int steps = 3) {
    Columns c(count);
    for (int s = 0; s < steps; ++s) {
        integrateSparks(kernel, c.arrays(), count, kParams);
    }
    return c;
}

// Relative agreement of the vector kernels with the portable loop: they round
// the reciprocal and the fused products differently, a few units in the last
// place per step.
constexpr float kTolerance = 2e-6f;

// The allowance is relative for large values and absolute below 1: at 300 it is 0.0006, at 0.01 it
// is 0.000002. A NaN on either side fails. ASSERT_LE leaves only this helper, so the calling test
// goes on after a failure.
void expectClose(const Columns& a, const Columns& b, size_t count, const char* what) {
    for (size_t k = 0; k < kColumns; ++k) {
        for (size_t i = 0; i < count; ++i) {
            const float x = a.data[k][i], y = b.data[k][i];
            ASSERT_LE(std::fabs(x - y), kTolerance * std::fmax(1.0f, std::fabs(x)))
                << what << ": column " << k << ", element " << i;
        }
    }
}

// Compares whole vectors, so the guard elements count as well as the sparks.
void expectIdentical(const Columns& a, const Columns& b, const char* what) {
    for (size_t k = 0; k < kColumns; ++k) {
        EXPECT_EQ(a.data[k], b.data[k]) << what << ": column " << k;
    }
}

void expectGuardsUntouched(const Columns& c, size_t count, const char* what) {
    for (size_t k = 0; k < kColumns; ++k) {
        for (size_t i = count; i < count + kGuard; ++i) {
            ASSERT_EQ(c.data[k][i], kGuardValue) << what << ": column " << k;
        }
    }
}

TEST(SparkKernels, PortableLoopFollowsTheDragModel) {
    Columns c(1);
    const SparkArrays a = c.arrays();
    *a.positionX = 0, *a.positionY = 10, *a.positionZ = 0;
    *a.velocityX = 13, *a.velocityY = 4, *a.velocityZ = 0;
    *a.age = 1, *a.lifetime = 2, *a.drag = 0.1f, *a.windCoupling = 1, *a.gravityScale = 0.5f;
    const SparkKernelParams p{0.5f, -10.0f, 1.0f, 0.0f, 0.0f};
    integrateSparksScalar(a, 1, p);
    // rel = (12, 4, 0), |rel| = sqrt(160); q = 1 + sqrt(160) * 0.1 * 0.5.
    const float q = 1.0f + std::sqrt(160.0f) * 0.1f * 0.5f;
    EXPECT_FLOAT_EQ(*a.velocityX, 12.0f / q + 1.0f);
    EXPECT_FLOAT_EQ(*a.velocityY, 4.0f / q - 2.5f); // half gravity for a burst of gravity scale 0.5
    // The position moves with the velocity already updated in this step: q is about 1.632, the new
    // x velocity about 8.351 and the position about 4.175. The old velocity of 13 would give 6.5.
    EXPECT_FLOAT_EQ(*a.positionX, 0.5f * (12.0f / q + 1.0f));
    EXPECT_FLOAT_EQ(*a.positionY, 10.0f + 0.5f * (4.0f / q - 2.5f));
    EXPECT_FLOAT_EQ(*a.age, 1.5f);
    EXPECT_EQ(*a.lifetime, 2.0f);
}

TEST(SparkKernels, WindCouplingAndDragSwitchOff) {
    Columns c(2);
    const SparkArrays a = c.arrays();
    // Spark 0 has drag but no wind coupling, so its relative velocity is its own, with length
    // sqrt(25 + 1 + 4).
    a.velocityX[0] = 5, a.velocityY[0] = 1, a.velocityZ[0] = -2, a.drag[0] = 4, a.windCoupling[0] = 0;
    // Spark 1 is coupled to the wind but has no drag, so q is 1 and the wind cancels out: (5 - 7)
    // / 1 + 7 = 5.
    a.velocityX[1] = 5, a.velocityY[1] = 1, a.velocityZ[1] = -2, a.drag[1] = 0, a.windCoupling[1] = 1;
    a.gravityScale[0] = a.gravityScale[1] = 1;
    const float speed = std::sqrt(30.0f);
    integrateSparksScalar(a, 2, {0.1f, -9.81f, 7.0f, 7.0f, 7.0f});
    const float q = 1.0f + speed * 4.0f * 0.1f;
    EXPECT_FLOAT_EQ(a.velocityX[0], 5.0f / q); // no coupling: drag pulls towards rest, not the wind
    EXPECT_FLOAT_EQ(a.velocityZ[0], -2.0f / q);
    EXPECT_FLOAT_EQ(a.velocityX[1], 5.0f); // no drag: only gravity changes the velocity
    EXPECT_FLOAT_EQ(a.velocityY[1], 1.0f + -9.81f * 0.1f);
    EXPECT_FLOAT_EQ(a.velocityZ[1], -2.0f);
}

// Skipping in SetUp keeps the test bodies from running at all; executing AVX2 code on a processor
// without it would end the whole test program.
class VectorKernels : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cpuInfo().useSimdPath()) {
            GTEST_SKIP() << "no AVX2 and FMA on this processor";
        }
    }
};

TEST_F(VectorKernels, AgreeWithThePortableLoopAndEachOther) {
    // 7: tail only; 8: vector part only; the rest mix both.
    for (size_t count : {1u, 7u, 8u, 9u, 15u, 16u, 23u, 1031u}) {
        const Columns scalar = run(SparkKernel::Scalar, count);
        const Columns intrinsics = run(SparkKernel::Avx2, count);
        const Columns routine = run(SparkKernel::Avx2Routine, count);
        expectClose(scalar, intrinsics, count, "intrinsics");
        // The routine does the intrinsics' operations in their order.
        expectIdentical(intrinsics, routine, "routine");
        expectGuardsUntouched(intrinsics, count, "intrinsics");
        expectGuardsUntouched(routine, count, "routine");
        // Below eight sparks only the tail code runs, which must repeat the portable arithmetic
        // exactly, so no tolerance applies.
        if (count < 8) {
            expectIdentical(scalar, intrinsics, "portable tail");
        }
    }
}

// The routine returns how many sparks it did, the count rounded down to a multiple of eight, and
// leaves the rest to its caller: for 15 it returns 8, and elements 8 to 23, tail and guards, must
// stay as they were. For 0 and 7 it must change nothing.
TEST_F(VectorKernels, RoutineDoesWholeGroupsOfEight) {
    for (uint64_t count : {0u, 7u, 8u, 15u, 16u, 100u}) {
        Columns c(count);
        const Columns before = c;
        SparkArrays a = c.arrays();
        EXPECT_EQ(integrateSparksAvx2Asm(&a, count, &kParams), count & ~uint64_t{7});
        const size_t done = count & ~size_t{7};
        for (size_t k = 0; k < kColumns; ++k) {
            for (size_t i = done; i < count + kGuard; ++i) {
                ASSERT_EQ(c.data[k][i], before.data[k][i]) << count << ": column " << k;
            }
        }
    }
}

TEST(SparkKernelChoice, Names) {
    EXPECT_STREQ(sparkKernelName(SparkKernel::Scalar), "portable C++");
    EXPECT_STREQ(sparkKernelName(SparkKernel::Avx2), "AVX2 intrinsics");
    EXPECT_STREQ(sparkKernelName(SparkKernel::Avx2Routine), "MASM AVX2");
    EXPECT_STREQ(sparkKernelName(static_cast<SparkKernel>(3)), "?");
}

TEST(SparkKernelChoice, TrialNeedsMoreThanThreePercent) {
    struct Case {
        // Indexed by kernel: portable, intrinsics, routine.
        std::array<double, 3> seconds;
        SparkKernel choice;
    } cases[] = {
        {{1.0, 0.98, 0.99}, SparkKernel::Scalar},      // 2 % faster is not enough
        {{1.0, 0.969, 2.0}, SparkKernel::Avx2},
        {{1.0, 0.96, 0.94}, SparkKernel::Avx2},        // 2 % better than the intrinsics only
        {{1.0, 0.96, 0.93}, SparkKernel::Avx2Routine}, // more than 3 % better than the best so far
        {{1.0, 2.0, 0.9}, SparkKernel::Avx2Routine},
    };
    for (const Case& c : cases) {
        // Each candidate is measured against the best so far, not against the portable loop: after
        // 0.96 the routine has to beat 0.96 * 0.97 = 0.9312, so 0.93 wins and 0.94 doesn't.
        EXPECT_EQ(fastestKernel(c.seconds), c.choice) << c.seconds[1] << " " << c.seconds[2];
    }
}

TEST(SparkKernelChoice, EnvironmentRequest) {
    const ScopedEnvironment noForce("VL_FORCE_SCALAR", nullptr);
    {
        const ScopedEnvironment kernel("VL_KERNEL", "SCALAR");
        EXPECT_EQ(chooseSparkKernel(), SparkKernel::Scalar);
    }
    {
        const ScopedEnvironment kernel("VL_KERNEL", "masm");
        // The force variable outranks a named kernel.
        const ScopedEnvironment force("VL_FORCE_SCALAR", "1");
        EXPECT_EQ(chooseSparkKernel(), SparkKernel::Scalar);
    }
    if (cpuInfo().useSimdPath()) {
        const ScopedEnvironment kernel("VL_KERNEL", "Masm");
        EXPECT_EQ(chooseSparkKernel(), SparkKernel::Avx2Routine);
        // Declared in the same scope as the previous request, so it replaces that one and is
        // destroyed before it.
        const ScopedEnvironment avx("VL_KERNEL", "avx2");
        EXPECT_EQ(chooseSparkKernel(), SparkKernel::Avx2);
    }
    // Unknown and over-long requests leave the choice to the trial.
    for (const char* ignored : {"fast", "scalar-but-longer-than-thirty-one-chars"}) {
        const ScopedEnvironment kernel("VL_KERNEL", ignored);
        const SparkKernel choice = chooseSparkKernel();
        // The trial's result depends on the machine, so only the range of valid kernels can be
        // checked here.
        EXPECT_LE(static_cast<uint32_t>(choice), 2u) << ignored;
        if (!cpuInfo().useSimdPath()) {
            EXPECT_EQ(choice, SparkKernel::Scalar);
        }
    }
}

} // namespace
} // namespace vl
