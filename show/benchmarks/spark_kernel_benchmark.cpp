// Time per step of each spark kernel over 1,048,576 sparks, split over the
// worker pool as the particle step splits it, and beside it the time to
// stream the same bytes (the ten columns a kernel reads, the seven it writes).
// The kernels' counter "of_memory_limit" is the stream time divided by the
// kernel's time in the same run: 1.0 would be a kernel as fast as memory.

#include "core/cpu_info.h"
#include "core/cpu_topology.h"
#include "core/parallel_for.h"
#include "core/worker_pool.h"
#include "show/aligned_allocator.h"
#include "show/cpu_particle_pool.h"
#include "show/spark_kernels.h"

#include <benchmark/benchmark.h>
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace vl {
namespace {

constexpr uint32_t kSparks = 1u << 20;
constexpr uint32_t kGrain = 32768;
constexpr size_t kColumns = 11;
constexpr double kBytesPerSpark = (10 + 7) * sizeof(float);

using Column = std::vector<float, AlignedAllocator<float, 64>>;

struct Scene {
    std::array<Column, kColumns> columns;

    Scene() {
        for (size_t k = 0; k < kColumns; ++k) {
            columns[k].assign(kSparks, 0.0f);
        }
        for (uint32_t i = 0; i < kSparks; ++i) {
            const float f = static_cast<float>(i % 1000) * 0.001f;
            columns[0][i] = f * 100.0f;
            columns[1][i] = 200.0f + f;
            columns[3][i] = 30.0f * (f - 0.5f);
            columns[4][i] = 20.0f * f;
            columns[5][i] = -10.0f * f;
            columns[7][i] = 1000.0f; // lifetime: never read
            columns[8][i] = 0.1f + f;
            columns[9][i] = 1.0f;
            columns[10][i] = 1.0f;
        }
    }

    SparkArrays arrays() {
        auto c = [this](size_t k) { return columns[k].data(); };
        return {c(0), c(1), c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(9), c(10)};
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// Reads the ten columns a kernel reads and writes back the seven it writes,
// with as little arithmetic as keeps the compiler from dropping the work.
__attribute__((target("avx2"))) void streamColumns(const SparkArrays& a, uint64_t first, uint64_t end) {
    const __m256 tiny = _mm256_set1_ps(1e-9f);
    float* const written[7] = {a.positionX, a.positionY, a.positionZ, a.velocityX, a.velocityY, a.velocityZ, a.age};
    for (uint64_t i = first; i < end; i += 8) {
        const __m256 t = _mm256_mul_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_load_ps(a.drag + i), _mm256_load_ps(a.windCoupling + i)),
                          _mm256_load_ps(a.gravityScale + i)),
            tiny);
        for (float* column : written) {
            _mm256_store_ps(column + i, _mm256_add_ps(_mm256_load_ps(column + i), t));
        }
    }
}

// One step of a piece function over the sparks in pieces of 32768, in seconds.
double step(WorkerPoolHandle& handle, const ParallelBody& body) {
    const auto start = std::chrono::steady_clock::now();
    CompletionCounter counter{0};
    parallelFor(handle, counter, 0, kSparks, kGrain, body);
    handle.pool.load()->wait(counter);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void reportBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * kSparks * kBytesPerSpark));
}

void memoryStream(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    WorkerPoolHandle handle(threads - 1, cpuTopology());
    SparkArrays arrays = scene().arrays();
    const auto piece = [&arrays](uint32_t first, uint32_t end) { streamColumns(arrays, first, end); };
    const ParallelBody body = parallelBodyOf(piece);
    for (auto _ : state) {
        state.SetIterationTime(step(handle, body));
    }
    reportBytes(state);
}

// Each timed kernel step is followed by an untimed stream step on the same
// threads, so that both see the same load of a shared machine.
void kernelStep(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const auto kernel = static_cast<SparkKernel>(state.range(1));
    state.SetLabel(sparkKernelName(kernel));
    WorkerPoolHandle handle(threads - 1, cpuTopology());
    SparkArrays arrays = scene().arrays();
    const SparkKernelParams params{1.0f / 60.0f, -9.81f, 1.0f, 0.0f, 0.5f};
    const auto kernelPiece = [&](uint32_t first, uint32_t end) {
        integrateSparks(kernel, offsetSparkArrays(arrays, first), end - first, params);
    };
    const auto streamPiece = [&arrays](uint32_t first, uint32_t end) { streamColumns(arrays, first, end); };
    const ParallelBody kernelBody = parallelBodyOf(kernelPiece);
    const ParallelBody streamBody = parallelBodyOf(streamPiece);
    double kernelSeconds = 0, streamSeconds = 0;
    for (auto _ : state) {
        const double seconds = step(handle, kernelBody);
        state.SetIterationTime(seconds);
        kernelSeconds += seconds;
        streamSeconds += step(handle, streamBody);
    }
    reportBytes(state);
    state.counters["stream_ms"] = 1e3 * streamSeconds / static_cast<double>(state.iterations());
    state.counters["of_memory_limit"] = kernelSeconds > 0 ? streamSeconds / kernelSeconds : 0.0;
}

// A whole particle step of the pool (kernel, sequential removal of the dead,
// upload copy) over 1,048,576 column sparks, a sixty-fourth of which die and
// are replaced each step.
void poolStep(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    WorkerPoolHandle handle(threads - 1, cpuTopology());
    CpuParticlePool pool(kSparks + kSparks / 8, 0);
    Burst burst{};
    burst.sparkDrag = 0.5f;
    burst.gravityScale = 1.0f;
    pool.uploadEmitter(1, burst);
    Particle spark{};
    spark.flags = 1u | (kSparkSimple << kSparkKindShift);
    for (uint32_t i = 0; i < kSparks; ++i) {
        spark.lifetime = i % 64 == 0 ? 0.01f : 1e6f;
        pool.addParticles(spark);
    }
    SimConstants c;
    c.dt = 1.0f / 60.0f;
    c.gravity = {0.0f, -9.81f, 0.0f};
    std::vector<Particle> upload;
    double stepMs = 0;
    for (auto _ : state) {
        pool.simulate(c, &handle);
        stepMs += pool.lastStepMs();
        pool.compactParticles(upload, &handle);
        state.PauseTiming();
        spark.lifetime = 0.01f;
        while (pool.columnCount() < kSparks) {
            pool.addParticles(spark);
        }
        state.ResumeTiming();
    }
    state.SetLabel(sparkKernelName(pool.kernel()));
    state.counters["sparks"] = kSparks;
    state.counters["simulate_ms"] = stepMs / static_cast<double>(state.iterations());
}

int allCores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void registerAll() {
    for (int threads : {allCores(), 8}) {
        benchmark::RegisterBenchmark("memory_stream", memoryStream)
            ->Arg(threads)->ArgName("threads")->UseManualTime()->Unit(benchmark::kMillisecond);
        const int kernels = cpuInfo().useSimdPath() ? 3 : 1;
        for (int kernel = 0; kernel < kernels; ++kernel) {
            benchmark::RegisterBenchmark("kernel_step", kernelStep)
                ->Args({threads, kernel})->ArgNames({"threads", "kernel"})->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark("pool_step", poolStep)
            ->Arg(threads)->ArgName("threads")->UseRealTime()->Unit(benchmark::kMillisecond);
    }
}

} // namespace
} // namespace vl

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vl::registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
