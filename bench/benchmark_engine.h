#pragma once
// The engine of a benchmark run and what the runs read from it: the engine on
// the benchmark window, the frame samples of a measured run, the search's
// view of the engine, and the memory in use at the end of a run.

#include "bench/benchmark_window.h"
#include "bench/calibration_run.h"
#include "bench/frame_stats.h"
#include "engine/engine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vl {

// An initialised engine drawing into the benchmark window: the benchmark
// seed, `scenario`, `particleBudget` as the budget override, uncapped
// presentation with tearing allowed, no sound. Empty, with `errorText`
// filled, when the engine cannot start.
std::unique_ptr<Engine> createBenchmarkEngine(const Settings& settings, const BenchmarkWindow& window,
                                              int32_t scenario, uint32_t particleBudget,
                                              std::wstring& errorText, bool fixedWorkload);

// Adds one measured frame (`frameMs` of wall-clock time) from the engine's
// statistics of that frame.
void appendFrameSample(const EngineFrameStats& stats, double frameMs, FrameSamples& samples);

// The budget search's handle on `engine`, which must outlive it.
CalibrationEngine calibrationEngineFor(Engine& engine);

// Local video memory in use on the engine's adapter, bytes.
uint64_t videoMemoryInUse(const Engine& engine);

} // namespace vl
