// The capture modes on a real device (lavapipe, the software adapter here),
// with off-screen pictures written into a test folder. Native only: the
// process's mappings are read from /proc.

#include "app/command_line.h"
#include "bench/capture_modes.h"
#include "bench/capture_plan.h"
#include "core/tests/test_folder.h"
#include "core/text.h"
#include "engine/engine.h"

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VL_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(VL_ADDRESS_SANITIZER) && defined(__SANITIZE_ADDRESS__)
#define VL_ADDRESS_SANITIZER 1
#endif
#if VL_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace vl {
namespace {

size_t processMappings() {
    std::ifstream maps("/proc/self/maps");
    size_t count = 0;
    for (std::string line; std::getline(maps, line);) {
        ++count;
    }
    return count;
}

// Heap memory the process holds (not blocks freed and kept for reuse, nor the
// address checker's quarantine).
uint64_t heapBytesInUse() {
#if VL_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

class CaptureDeviceTest : public ::testing::Test {
  protected:
    // No stored calibration of the machine's user may change the budget.
    void SetUp() override { test::setEnvironment(L"VL_DATA_DIR", folder.path().c_str()); }
    void TearDown() override { test::setEnvironment(L"VL_DATA_DIR", nullptr); }

    test::TestFolder folder;
};

// Forty changes in one process, as a long capture set and a saver that
// rebuilds or recovers make them: every tenth a whole new engine, the others
// a fresh show with one shell of the next firework type. Once the second
// engine runs, the mappings and the heap stay where they are. (The software
// driver used to compile a new copy of a post-processing program for every
// dispatch: about 1 MiB of heap per frame until the engine went, and code
// left mapped after it, which ended a gallery set at its 33rd engine.)
TEST_F(CaptureDeviceTest, FortyEngineAndShowChangesKeepMappingsAndMemoryBounded) {
    Settings settings;
    settings.Quality = 1;
    constexpr int kChanges = 40;
    constexpr int kEngineEvery = 10;
    constexpr int kSettled = kEngineEvery + 2; // into the second engine
    constexpr int kFramesPerChange = 30;
    std::unique_ptr<Engine> engine;
    std::wstring error;
    size_t settledMappings = 0, peakMappings = 0;
    uint64_t settledHeap = 0, peakHeap = 0;
    for (int change = 0; change < kChanges; ++change) {
        const int32_t type = change % kFireworkTypeCount;
        if (change % kEngineEvery == 0) {
            engine.reset();
            engine = createCaptureEngine(settings, 160, 90, kDefaultCaptureSeed, false, error);
            ASSERT_NE(engine, nullptr) << toNarrow(error);
        } else {
            engine->beginFreshShow(0, kDefaultCaptureSeed + static_cast<uint64_t>(change));
        }
        engine->show.launchNow(type, galleryCalibre(type), 0.5f);
        for (int frame = 0; frame < kFramesPerChange; ++frame) {
            ASSERT_TRUE(engine->renderFrame(kCaptureStep)) << change;
        }
        if (change + 1 == kSettled) {
            settledMappings = processMappings();
            settledHeap = heapBytesInUse();
        }
        peakMappings = std::max(peakMappings, processMappings());
        peakHeap = std::max(peakHeap, heapBytesInUse());
    }
    std::printf("after %d changes: %zu mappings, %llu MiB of heap; peak %zu mappings, %llu MiB\n", kSettled,
                settledMappings, static_cast<unsigned long long>(settledHeap >> 20), peakMappings,
                static_cast<unsigned long long>(peakHeap >> 20));
    EXPECT_LE(peakMappings, settledMappings + 100);
    EXPECT_LE(peakHeap, settledHeap + (32ull << 20));
}

struct CaptureReport {
    int exitCode = -1;
    double showTime = -1;
    unsigned sparks = 0;
    std::string output;
};

// Runs /capture with the given options and reads the moment and the spark
// count of its report line.
CaptureReport runCaptureWith(const std::wstring& path, std::vector<std::wstring> arguments) {
    arguments.insert(arguments.begin(), L"/capture:" + path);
    testing::internal::CaptureStdout();
    CaptureReport report;
    report.exitCode = runCapture(parseCommandLine(arguments));
    report.output = testing::internal::GetCapturedStdout();
    const size_t at = report.output.find(", t=");
    if (at != std::string::npos) {
        std::sscanf(report.output.c_str() + at, ", t=%lf s, %u sparks", &report.showTime, &report.sparks);
    }
    return report;
}

// The first capture a user makes shows the chrysanthemum in full bloom, with
// its sparks counted though the processor simulates them; a given time is
// kept as given.
TEST_F(CaptureDeviceTest, DefaultCaptureShowsTheBurstInFullBloom) {
    const CaptureReport bloom = runCaptureWith(folder.file(L"x.png"), {L"/size:320x180"});
    ASSERT_EQ(bloom.exitCode, 0) << bloom.output;
    EXPECT_TRUE(test::exists(folder.file(L"x.png")));
    EXPECT_NE(bloom.output.find("Isolated chrysanthemum"), std::string::npos) << bloom.output;
    EXPECT_GT(bloom.sparks, 5000u) << bloom.output;
    EXPECT_NE(bloom.output.find("CPU particles"), std::string::npos)
        << bloom.output; // the software adapter's mode

    const CaptureReport given = runCaptureWith(folder.file(L"y.png"), {L"/size:320x180", L"/time:0.5"});
    ASSERT_EQ(given.exitCode, 0) << given.output;
    EXPECT_NEAR(bloom.showTime - given.showTime, 1.0, 1.5 / 60) << bloom.output << given.output;
}

} // namespace
} // namespace vl
