#pragma once
// The result of one benchmark run: what ran, on which machine, with which
// settings, and the statistics of every measured scenario or frame-rate
// target; with its JSON form (the content of a record file and of each
// element of an export). Plain values; text is UTF-8.

#include "core/json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

// The statistics of one measured run (see summarizeFrames).
struct FrameStatsSummary {
    double avgFps = 0.0;
    double low1Fps = 0.0;  // frames per second over the slowest 1% of frames
    double low01Fps = 0.0; // the same over the slowest 0.1%
    double medianMs = 0.0;
    double p95Ms = 0.0;
    double p99Ms = 0.0;
    double maxMs = 0.0;
    double cpuMs = 0.0;
    double gpuMs = 0.0;
    double gpuSimMs = 0.0;
    double gpuSparksMs = 0.0;
    double gpuSmokeMs = 0.0;
    double gpuPostMs = 0.0;
    double avgParticles = 0.0;
    double peakParticles = 0.0;
    double particlesPerSecond = 0.0;
    double avgSmoke = 0.0;
    int32_t peakFireworks = 0;
    double ramMB = 0.0;  // process private memory at the end of the run
    double vramMB = 0.0; // local video memory in use at the end of the run
    int32_t frames = 0;
    double seconds = 0.0;
    double minMs = 0.0;
    double avgMs = 0.0;

    bool operator==(const FrameStatsSummary&) const = default;
};

struct ScenarioResult {
    std::string name;
    FrameStatsSummary stats;         // the whole measurement, all passes combined
    std::vector<float> frameTimesMs; // at most 600 after downsampling; the first pass's
    std::vector<FrameStatsSummary> passes;

    bool operator==(const ScenarioResult&) const = default;
};

// One frame-rate target of a budget search.
struct QualityResult {
    int32_t targetFps = 0;
    uint32_t maxParticles = 0;
    float smokeScale = 0.0f;
    float renderScale = 0.0f;
    double achievedFps = 0.0;
    double gpuMs = 0.0;
    int32_t maxFireworks = 0;
    bool sustained = false;
    std::string note;

    bool operator==(const QualityResult&) const = default;
};

struct HardwareInfo {
    std::string gpuName;
    std::string gpuKey;
    std::string gpuVendor;
    std::string driver;
    uint64_t vramMB = 0; // dedicated video memory
    bool software = false;
    std::string cpuName;
    int32_t cpuCores = 0;
    int32_t cpuLogical = 0;
    uint64_t ramMB = 0; // installed memory
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshHz = 0;
    bool hdr = false;
    JsonValue gpuFeatures; // the adapter feature report; null when absent
    std::string os;
};

struct BenchmarkRecord {
    std::string id;
    std::string kind;
    std::string timestamp; // isoTimestampUtc form
    std::string softwareVersion;
    std::string configuration;
    JsonValue settings; // null when the run kept no settings
    HardwareInfo hardware;
    std::vector<ScenarioResult> scenarios;
    std::vector<QualityResult> quality;
    bool estimated = false;
    std::string notes;
    int32_t format = 1;

    // The first scenario named exactly `name`, or null.
    ScenarioResult* findScenario(std::string_view name);
    const ScenarioResult* findScenario(std::string_view name) const;
};

JsonValue frameStatsToJson(const FrameStatsSummary& stats);
JsonValue scenarioToJson(const ScenarioResult& scenario);
JsonValue qualityResultToJson(const QualityResult& quality);
JsonValue hardwareToJson(const HardwareInfo& hardware);
JsonValue benchmarkRecordToJson(const BenchmarkRecord& record);

// Lenient readers: a missing or mistyped member takes its default. False only
// when the value is not an object (then `out` is as described per function).
// Every field starts at zero.
bool frameStatsFromJson(const JsonValue& object, FrameStatsSummary& out);
// `out` is reset to a default HardwareInfo first.
bool hardwareFromJson(const JsonValue& object, HardwareInfo& out);
ScenarioResult scenarioFromJson(const JsonValue& object);
QualityResult qualityResultFromJson(const JsonValue& object);
// False when the root is not an object whose "id", "kind" and "timestamp" are
// strings; `out` is then unchanged.
bool benchmarkRecordFromJson(const JsonValue& root, BenchmarkRecord& out);

} // namespace vl
