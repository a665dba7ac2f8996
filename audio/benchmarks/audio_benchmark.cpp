// Synthesis time of the sound bank (once per start, on its own thread) and
// the cost of one frame's sound scheduling on the main thread.

#include "audio/audio_engine_impl.h"

#include <benchmark/benchmark.h>

namespace vl {
namespace {

void synthesizeOneKind(benchmark::State& state) {
    const int kind = int(state.range(0));
    for (auto _ : state) {
        for (int c = 0; c < kSizeClasses; ++c) {
            for (int v = 0; v < kSoundVariants; ++v) benchmark::DoNotOptimize(synthesizeSound(kind, c, v));
        }
    }
}
BENCHMARK(synthesizeOneKind)->DenseRange(0, kSoundKinds - 1)->Unit(benchmark::kMillisecond);

void synthesizeWholeBank(benchmark::State& state) {
    std::atomic<bool> stop{false};
    for (auto _ : state) {
        SoundBank bank;
        benchmark::DoNotOptimize(renderSoundBank(bank, stop));
    }
}
BENCHMARK(synthesizeWholeBank)->Unit(benchmark::kMillisecond)->Iterations(3);

bool acceptStart(void*, const VoiceStart&) { return true; }

// A busy frame: `range` new sounds due at once, all voices taken.
void scheduleBusyFrame(benchmark::State& state) {
    AudioEngine::Impl impl;
    impl.enabled = true;
    impl.bankReady = true;
    impl.settings.distanceDelay = false;
    for (auto& sound : impl.bank.sounds) sound.assign(48000, 0);
    const int count = int(state.range(0));
    double now = 0;
    int64_t clock = 0;
    for (auto _ : state) {
        now += 1.0 / 60;
        clock += 16'666'667;
        for (int i = 0; i < count; ++i) {
            QueuedSound sound;
            sound.kind = i % 7;
            sound.time = now;
            sound.distance = 100.0f + float(i);
            sound.strength = 0.5f;
            sound.seed = uint32_t(i) * 2654435761u;
            impl.pending.push_back(sound);
        }
        scheduleQueuedSounds(impl, now, clock, VoiceStarter{nullptr, acceptStart});
    }
}
BENCHMARK(scheduleBusyFrame)->Arg(16)->Arg(256)->Arg(4096);

} // namespace
} // namespace vl

BENCHMARK_MAIN();
