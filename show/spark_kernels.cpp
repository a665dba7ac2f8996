/*
 * Chooses which spark kernel this process uses and forwards each integration call to it. A usable
 * request from the environment comes first, then the processor's abilities, and a timed trial
 * decides when neither settles it. The choice is made on first use and kept, while integrateSparks
 * accepts any kernel explicitly, which is how the trial compares them.
 */
#include "show/spark_kernels.h"

#include "core/cpu_info.h"
#include "core/os.h"
#include "show/spark_kernel_routine.h"

#include <array>
#include <chrono>
#include <optional>
#include <new>
#include <string>

namespace vl {
namespace {

constexpr size_t kKernelNameLimit = 32; // the environment value must fit with its terminator
// A multiple of 8, so the vector kernels are timed without a scalar tail.
constexpr uint64_t kTrialCount = 16384;
constexpr int kTrialRuns = 20;

// The environment's kernel request, lower-cased; empty when unset, empty or too long.
std::wstring requestedKernelName() {
    const std::optional<std::wstring> value = environmentVariable(L"VL_KERNEL");
    if (!value || value->size() >= kKernelNameLimit) {
        return {};
    }
    std::wstring lower = *value;
    for (wchar_t& c : lower) {
        // Folds A to Z only, independent of the locale.
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return lower;
}

// Runs every kernel once untimed, then 20 timed times, over one block of
// columns; a later kernel wins only when more than 3 % faster than the best.
SparkKernel timedTrial() {
    // One column for each pointer in SparkArrays. The trial runs the AVX2 kernels too, so it may
    // be called only where the processor supports them.
    constexpr size_t kArrays = 11;
    constexpr size_t kFloats = kArrays * kTrialCount;
    // 11 columns of 16384 floats take 720,896 bytes. Memory from the aligned form of new must be
    // released with the same alignment, as done below.
    auto* block = static_cast<float*>(::operator new[](kFloats * sizeof(float), std::align_val_t{32}));
    for (size_t i = 0; i < kFloats; ++i) {
        block[i] = 0.5f;
    }
    const auto column = [block](size_t k) { return block + k * kTrialCount; };
    const SparkArrays arrays{column(0), column(1), column(2), column(3), column(4), column(5),
                             column(6), column(7), column(8), column(9), column(10)};
    const SparkKernelParams params{1.0f / 60.0f, -9.81f, 1.0f, 0.0f, 0.5f};

    std::array<double, 3> seconds{};
    // The loop index is the kernel's enum value, and fastestKernel converts it back the same way,
    // so both depend on the enum's numbering.
    for (size_t k = 0; k < seconds.size(); ++k) {
        const auto kernel = static_cast<SparkKernel>(k);
        // The untimed run keeps first-use costs, such as cold caches, out of the measurement.
        integrateSparks(kernel, arrays, kTrialCount, params);
        const auto start = std::chrono::steady_clock::now();
        for (int run = 0; run < kTrialRuns; ++run) {
            integrateSparks(kernel, arrays, kTrialCount, params);
        }
        seconds[k] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ::operator delete[](block, std::align_val_t{32});
    return fastestKernel(seconds);
}

} // namespace

SparkKernel fastestKernel(const std::array<double, 3>& seconds) {
    double best = 1e9;
    SparkKernel choice = SparkKernel::Scalar;
    for (size_t k = 0; k < seconds.size(); ++k) {
        // The margin keeps timing noise from displacing an earlier kernel. Times of 1.00, 0.90 and
        // 0.88 choose index 1: 0.90 is below 0.97, but 0.88 is not below 0.873.
        if (seconds[k] < 0.97 * best) {
            choice = static_cast<SparkKernel>(k);
            best = seconds[k];
        }
    }
    return choice;
}

void integrateSparksMasm(const SparkArrays& arrays, uint64_t count, const SparkKernelParams& params) {
    // The routine reports how many sparks it advanced, a multiple of 8, and the scalar kernel
    // continues from there.
    const uint64_t done = integrateSparksAvx2Asm(&arrays, count, &params);
    if (done < count) {
        integrateSparksScalar(offsetSparkArrays(arrays, done), count - done, params);
    }
}

void integrateSparks(SparkKernel kernel, const SparkArrays& arrays, uint64_t count, const SparkKernelParams& params) {
    switch (kernel) {
    case SparkKernel::Avx2:
        integrateSparksAvx2(arrays, count, params);
        return;
    case SparkKernel::Avx2Routine:
        integrateSparksMasm(arrays, count, params);
        return;
    case SparkKernel::Scalar:
        // Leaves the switch for the scalar call below, which also catches values outside the enum.
        break;
    }
    integrateSparksScalar(arrays, count, params);
}

SparkKernel chooseSparkKernel() {
    const std::wstring requested = requestedKernelName();
    const bool vectorPath = cpuInfo().useSimdPath();
    if (requested == L"scalar") {
        return SparkKernel::Scalar;
    }
    // A vector kernel requested on a processor without the vector path falls through to scalar
    // below; an unknown name there does the same, and elsewhere leads to the trial.
    if (vectorPath && requested == L"avx2") {
        return SparkKernel::Avx2;
    }
    if (vectorPath && requested == L"masm") {
        return SparkKernel::Avx2Routine;
    }
    if (!vectorPath) {
        return SparkKernel::Scalar;
    }
    return timedTrial();
}

SparkKernel sparkKernel() {
    // A local static is initialised once even when several threads arrive together, so the trial
    // cannot run twice through here, and later changes to the environment have no effect.
    static const SparkKernel choice = chooseSparkKernel();
    return choice;
}

const char* sparkKernelName(SparkKernel kernel) {
    switch (kernel) {
    case SparkKernel::Scalar:
        return "portable C++";
    case SparkKernel::Avx2:
        return "AVX2 intrinsics";
    case SparkKernel::Avx2Routine:
        return "MASM AVX2";
    }
    return "?";
}

} // namespace vl
