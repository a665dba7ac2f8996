// The JSON reader on one object of many members (a calibration or record
// file built that way must not stall the saver's start) and on a document of
// the size and shape of a benchmark record. Argument: members in the object.

#include "core/json.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string wideObject(int64_t members) {
    std::string text = "{";
    for (int64_t i = 0; i < members; ++i) {
        text += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

// About the size of a record file: 24 statistics per pass, a few passes per
// scenario, 600 frame times each.
std::string recordLikeDocument() {
    std::string stats = "{";
    for (int i = 0; i < 24; ++i) {
        stats += (i > 0 ? ",\"stat" : "\"stat") + std::to_string(i) + "\":" + std::to_string(i * 1.25);
    }
    stats += "}";
    std::string times = "[";
    for (int i = 0; i < 600; ++i) {
        times += (i > 0 ? "," : "") + std::to_string(16.667 + i % 7);
    }
    times += "]";
    std::string text = R"({"format":1,"id":"20261123T201502Z-3fa9","scenarios":[)";
    for (int s = 0; s < 8; ++s) {
        text += (s > 0 ? "," : "") + std::string(R"({"scenario":"s","stats":)") + stats +
                R"(,"frameTimesMs":)" + times + R"(,"passes":[)" + stats + "," + stats + "," + stats + "]}";
    }
    return text + "]}";
}

void parseWideObject(benchmark::State& state) {
    const std::string text = wideObject(state.range(0));
    for (auto _ : state) {
        vl::JsonValue value;
        benchmark::DoNotOptimize(vl::JsonValue::parse(text, value, nullptr));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(parseWideObject)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void parseRecordLikeDocument(benchmark::State& state) {
    const std::string text = recordLikeDocument();
    for (auto _ : state) {
        vl::JsonValue value;
        benchmark::DoNotOptimize(vl::JsonValue::parse(text, value, nullptr));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(parseRecordLikeDocument)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
