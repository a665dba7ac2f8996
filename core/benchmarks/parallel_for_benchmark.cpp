// parallelFor against oneTBB's parallel_for on the same loop: an update of
// 1,048,576 48-byte particle records, and a loop whose body does nothing (the
// cost of the scheduling alone). Argument: threads in all, the caller included.

#include "core/cpu_topology.h"
#include "core/parallel_for.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <thread>
#include <vector>

namespace {

// Twelve floats of four bytes each, without padding, which gives the 48 bytes asserted below.
struct Particle {
    float position[3];
    float velocity[3];
    float color[3];
    float age;
    float life;
    float size;
};
static_assert(sizeof(Particle) == 48);

constexpr uint32_t kParticles = 1u << 20;
constexpr float kStep = 1.0f / 60.0f;

// Built on the first call and shared by both update benchmarks, which fetch the pointer before
// their timed loops so that the filling is not measured. The records are not reset between runs:
// each run goes on from the state the last one left.
std::vector<Particle>& particles() {
    static std::vector<Particle> store = [] {
        std::vector<Particle> p(kParticles);
        for (uint32_t i = 0; i < kParticles; ++i) {
            p[i] = {{0.0f, 1.0f, 0.0f},
                    {float(i % 7), 20.0f, float(i % 5)},
                    {1.0f, 0.5f, 0.2f},
                    0.0f,
                    3.0f,
                    1.0f};
        }
        return p;
    }();
    return store;
}

// Advances the records in [first, end) by one step. It touches no record outside the range, so
// disjoint ranges can run on different threads without a lock.
void updateRange(Particle* p, uint32_t first, uint32_t end) {
    for (uint32_t i = first; i < end; ++i) {
        Particle& q = p[i];
        // Gravity comes first, then damping, and the position moves by the new velocity. A
        // vertical speed of 20 becomes 19.8365, then about 19.737, and lifts the particle by about
        // 0.329.
        q.velocity[1] -= 9.81f * kStep;
        for (int k = 0; k < 3; ++k) {
            q.velocity[k] *= 0.995f;
            q.position[k] += q.velocity[k] * kStep;
        }
        q.age += kStep;
        q.size *= 0.999f;
        // Falls from 1 to 0 over the particle's life and stays 0 afterwards, which also keeps the
        // division from giving a negative factor.
        const float fade = q.age < q.life ? 1.0f - q.age / q.life : 0.0f;
        q.color[0] *= fade;
    }
}

int threadsOf(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

// The calling thread counts as one of the threads, so an argument of 8 creates 7 workers. The pool
// and the body wrapper are made before the timed loop; each iteration waits on its own counter, so
// the time covers the whole loop and not just its submission.
template <typename Body> void runVl(benchmark::State& state, uint32_t grain, const Body& body) {
    vl::WorkerPoolHandle handle(threadsOf(state) - 1, vl::cpuTopology());
    vl::WorkerPool& pool = *handle.pool.load();
    const vl::ParallelBody parallelBody = vl::parallelBodyOf(body);
    for (auto _ : state) {
        vl::CompletionCounter counter{0};
        vl::parallelFor(handle, counter, 0, kParticles, grain, parallelBody);
        pool.wait(counter);
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

// The arena limits the loop to the same number of threads, the caller included. No grain is given,
// so oneTBB chooses how to split the range, and parallel_for returns only when all of it is done.
template <typename Body> void runTbb(benchmark::State& state, const Body& body) {
    tbb::task_arena arena(threadsOf(state));
    for (auto _ : state) {
        arena.execute([&] {
            tbb::parallel_for(tbb::blocked_range<uint32_t>(0, kParticles),
                              [&](const tbb::blocked_range<uint32_t>& r) { body(r.begin(), r.end()); });
        });
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_VlUpdate(benchmark::State& state) {
    Particle* p = particles().data();
    runVl(state, static_cast<uint32_t>(state.range(1)),
          [p](uint32_t a, uint32_t b) { updateRange(p, a, b); });
}

void BM_TbbUpdate(benchmark::State& state) {
    Particle* p = particles().data();
    runTbb(state, [p](uint32_t a, uint32_t b) { updateRange(p, a, b); });
}

// The body runs once per range, not per item; DoNotOptimize keeps the compiler from dropping it.
void BM_VlEmpty(benchmark::State& state) {
    runVl(state, static_cast<uint32_t>(state.range(1)),
          [](uint32_t a, uint32_t b) { benchmark::DoNotOptimize(a + b); });
}

void BM_TbbEmpty(benchmark::State& state) {
    runTbb(state, [](uint32_t a, uint32_t b) { benchmark::DoNotOptimize(a + b); });
}

// The order of the arguments must match range(0) for threads and range(1) for grain. The grains
// 32768 and 4096 go into the particle count 32 and 256 times.
void threadCounts(benchmark::internal::Benchmark* b, bool withGrain) {
    // hardware_concurrency may return 0 when the count is unknown.
    const int all = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int threads : {all, 8}) {
        if (withGrain) {
            for (int grain : {32768, 4096}) {
                b->Args({threads, grain});
            }
        } else {
            b->Args({threads});
        }
    }
    b->ArgNames(withGrain ? std::vector<std::string>{"threads", "grain"}
                          : std::vector<std::string>{"threads"});
    // The work is spread over several threads, so elapsed time is measured, not the CPU time of
    // the calling thread.
    b->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_VlUpdate)->Apply([](benchmark::internal::Benchmark* b) { threadCounts(b, true); });
BENCHMARK(BM_TbbUpdate)->Apply([](benchmark::internal::Benchmark* b) { threadCounts(b, false); });
BENCHMARK(BM_VlEmpty)->Apply([](benchmark::internal::Benchmark* b) { threadCounts(b, true); });
BENCHMARK(BM_TbbEmpty)->Apply([](benchmark::internal::Benchmark* b) { threadCounts(b, false); });

} // namespace

BENCHMARK_MAIN();
