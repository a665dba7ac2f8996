/*
 * Produces the settings for command-line runs, either fixed for comparable benchmarks or read from
 * the options or the user's store, and translates between simulation mode words and numbers.
 */
#include "bench/batch_settings.h"

#include "app/command_line.h"
#include "bench/fixed_benchmark_plan.h"
#include "core/text.h"
#include "settings/settings_text.h"

namespace vl {

Settings fixedWorkloadSettings(const Settings& userSettings) {
    // Starts from the defaults rather than from the user's settings, so a setting not named here
    // cannot vary with the user.
    Settings settings;
    settings.Adapter = userSettings.Adapter;
    settings.GpuAcceleration = userSettings.GpuAcceleration;
    settings.Quality = 3;   // high
    settings.SimMode = 1;   // GPU
    settings.FrameRate = 8; // unlimited
    settings.VSync = 0;
    settings.Seed = static_cast<int32_t>(kBenchmarkSeed);
    settings.Hdr = 1;     // off
    settings.FovMode = 1; // manual
    settings.Compass = 0;
    settings.Sound = 0;
    settings.DiagnosticsOverlay = 0;
    return settings;
}

// The match is exact and case-sensitive. The numbers must agree with simModeText, where hybrid is
// 2 and cpu is 3.
void parseSimMode(Settings& settings, const std::wstring& text) {
    if (text == L"gpu") {
        settings.SimMode = 1;
    } else if (text == L"cpu") {
        settings.SimMode = 3;
    } else if (text == L"hybrid") {
        settings.SimMode = 2;
    }
}

std::string simModeText(int32_t simMode) {
    switch (simMode) {
    case 1:
        return "gpu";
    case 2:
        return "hybrid";
    case 3:
        return "cpu";
    default:
        return "automatic";
    }
}

Settings loadBatchSettings(const LaunchOptions& options) {
    if (!options.setLines.empty()) {
        return importSettingsText(toNarrow(options.setLines));
    }
    return loadUserSettings();
}

} // namespace vl
