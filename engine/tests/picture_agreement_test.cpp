// Fixed frames of fixed shows, off-screen at 320 x 180 on the software
// device, compared with reference pictures in engine/tests/pictures: they
// guard the pictures while the renderer's passes are made faster.
//
// Tolerance: a pixel differs when one of its channels is more than
// kPixelTolerance (of 255) away from the reference; at most
// kDifferingShare of the pixels may differ, none but the kIsolatedPixels
// most different by more than kLargestDifference, and the mean difference
// stays below kMeanDifference. The isolated pixels are a spark or two: the
// GPU simulation's atomic operations order its work differently from run to
// run, and repeated runs of one build differ from each other in a few
// pixels of the crowded stress moment, by up to about a quarter of the range.
//
// To regenerate the references after an intended change of the pictures, run
//   VL_UPDATE_PICTURES=1 ctest --test-dir build/native -R engine_picture_tests
// and commit the PPM files it writes. A failing frame is written to
// pictures-actual/ in this test's build folder.
//
// Native only: the Windows build draws the sky's labels with its font,
// which the native build has none of, so its pictures differ by design.

#include "engine/engine.h"

#include "core/log.h"
#include "core/os.h"
#include "core/tests/test_folder.h"
#include "core/text.h"
#include "core/worker_pool.h"
#include "render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vl {
namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 180;
constexpr double kStep = 1.0 / 60.0;
constexpr double kWarmupStep = 0.1;            // the host's largest step, to reach the moment quickly
constexpr int kSettleFrames = 4;               // 1/60 s frames before the captured one
constexpr double kNightSkyTime = 1736978400.0; // 2025-01-15 22:00 UTC
constexpr uint64_t kSeed = 20261123;

constexpr int kPixelTolerance = 6;
constexpr double kDifferingShare = 0.005;
constexpr int kLargestDifference = 64;
constexpr size_t kIsolatedPixels = 8;
constexpr double kMeanDifference = 0.5;

// One picture: RGB rows, top first.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
};

struct Moment {
    const char* name;
    int32_t scenario;
    double showSeconds;
    void (*configure)(Settings&, EngineView&);
};

void defaultShow(Settings&, EngineView&) {}

// Many sparks simulated on the GPU, the ACES curve and long-exposure trails.
void stressOnTheGpu(Settings& settings, EngineView&) {
    settings.SimMode = 1;
    settings.ToneMapper = 1;
    settings.LongExposure = 40;
}

// An HDR output over water, a city skyline, lens ghosts and the procedural
// star field.
void hdrWaterCity(Settings& settings, EngineView& view) {
    view.hdr = true;
    view.sdrWhiteNits = 200.0f;
    settings.Hdr = 2;
    settings.Water = 1;
    settings.Ground = 3;
    settings.LensEffects = 1;
    settings.RealSky = 0;
}

constexpr Moment kMoments[] = {
    {"show-20s", 0, 20.0, defaultShow},
    {"stress-gpu-9s", 6, 9.0, stressOnTheGpu},
    {"hdr-water-city-20s", 0, 20.0, hdrWaterCity},
};

std::string pictureFile(const char* folder, const char* name) {
    return std::string(folder) + "/" + name + ".ppm";
}

// Binary PPM (P6), the simplest picture file that viewers open.
bool writePpm(const std::string& path, const Picture& picture) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    file.write(reinterpret_cast<const char*>(picture.rgb.data()),
               static_cast<std::streamsize>(picture.rgb.size()));
    return static_cast<bool>(file);
}

bool readPpm(const std::string& path, Picture& picture) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    if (!(file >> magic >> picture.width >> picture.height >> maximum) || magic != "P6" || maximum != 255 ||
        picture.width <= 0 || picture.height <= 0) {
        return false;
    }
    file.get(); // the one white-space byte before the samples
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
    file.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    return file.gcount() == static_cast<std::streamsize>(picture.rgb.size());
}

Picture fromBgra(const std::vector<uint8_t>& bgra, uint32_t width, uint32_t height) {
    Picture picture{static_cast<int32_t>(width), static_cast<int32_t>(height), {}};
    picture.rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) {
        picture.rgb.push_back(bgra[i + 2]);
        picture.rgb.push_back(bgra[i + 1]);
        picture.rgb.push_back(bgra[i]);
    }
    return picture;
}

struct Difference {
    double differingShare = 0;
    int largest = 0; // apart from the isolated pixels
    double mean = 0;
};

Difference compare(const Picture& a, const Picture& b) {
    Difference d;
    const size_t pixels = a.rgb.size() / 3;
    size_t differing = 0;
    uint64_t sum = 0;
    std::vector<int> worsts(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            const int delta =
                std::abs(static_cast<int>(a.rgb[i * 3 + c]) - static_cast<int>(b.rgb[i * 3 + c]));
            worst = std::max(worst, delta);
            sum += static_cast<uint64_t>(delta);
        }
        differing += worst > kPixelTolerance ? 1 : 0;
        worsts[i] = worst;
    }
    // The largest difference apart from the isolated pixels.
    if (pixels > kIsolatedPixels) {
        std::nth_element(worsts.begin(), worsts.begin() + kIsolatedPixels, worsts.end(), std::greater<int>());
        d.largest = worsts[kIsolatedPixels];
    }
    d.differingShare = pixels > 0 ? static_cast<double>(differing) / static_cast<double>(pixels) : 0.0;
    d.mean = pixels > 0 ? static_cast<double>(sum) / static_cast<double>(pixels * 3) : 0.0;
    return d;
}

class PictureAgreementTest : public ::testing::TestWithParam<Moment> {
  protected:
    void SetUp() override { openLogFile(folder.file(L"log.txt")); }
    void TearDown() override { closeLogFile(); }

    // The frame of `moment`, captured.
    bool render(const Moment& moment, Picture& picture) {
        Settings settings;
        settings.Quality = 1; // a fixed preset: no stored calibration is consulted
        settings.Latitude = 515000;
        settings.Longitude = 0;
        EngineView view;
        view.width = kWidth;
        view.height = kHeight;
        view.primary = true;
        moment.configure(settings, view);
        RunOptions options;
        options.fixedWorkload = true;
        options.fixedSkyTime = kNightSkyTime;
        options.presentSync = false;
        options.workerPool = &workerPool(settings);
        Engine engine;
        std::wstring error;
        if (!engine.initialize(settings, {view}, kSeed, moment.scenario, options, &error)) {
            ADD_FAILURE() << toNarrow(error);
            return false;
        }
        while (engine.show.time + kWarmupStep <= moment.showSeconds) {
            if (!engine.renderFrame(kWarmupStep)) {
                return false;
            }
        }
        for (int i = 0; i < kSettleFrames; ++i) {
            if (!engine.renderFrame(kStep)) {
                return false;
            }
        }
        engine.screenshotView = 0;
        std::vector<uint8_t> bgra;
        uint32_t width = 0, height = 0;
        if (!engine.renderFrame(kStep) || !engine.renderer->readScreenshot(bgra, width, height)) {
            return false;
        }
        picture = fromBgra(bgra, width, height);
        return true;
    }

    test::TestFolder folder;
};

TEST_P(PictureAgreementTest, FrameAgreesWithItsReference) {
    const Moment& moment = GetParam();
    Picture picture;
    ASSERT_TRUE(render(moment, picture)) << test::readRaw(folder.file(L"log.txt"));
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    const std::string reference = pictureFile(VL_PICTURE_REFERENCE_DIR, moment.name);
    const std::optional<std::wstring> update = environmentVariable(L"VL_UPDATE_PICTURES");
    if (update && *update == L"1") {
        ASSERT_TRUE(writePpm(reference, picture)) << reference;
        std::printf("wrote %s\n", reference.c_str());
        return;
    }
    Picture expected;
    ASSERT_TRUE(readPpm(reference, expected)) << "no reference picture " << reference;
    ASSERT_EQ(expected.width, picture.width);
    ASSERT_EQ(expected.height, picture.height);
    const Difference d = compare(picture, expected);
    const bool agrees =
        d.differingShare <= kDifferingShare && d.largest <= kLargestDifference && d.mean <= kMeanDifference;
    std::printf(
        "%s: %.3f %% of the pixels differ, by at most %d apart from the %zu most different, mean %.3f\n",
        moment.name, d.differingShare * 100.0, d.largest, kIsolatedPixels, d.mean);
    if (!agrees) {
        const std::string actual = pictureFile(VL_PICTURE_OUTPUT_DIR, moment.name);
        writePpm(actual, picture);
        ADD_FAILURE() << moment.name << " differs from its reference: " << d.differingShare * 100.0
                      << " % of the pixels, largest " << d.largest << ", mean " << d.mean
                      << "; the frame is in " << actual;
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, PictureAgreementTest, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace vl
