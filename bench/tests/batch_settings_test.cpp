/*
 * Checks where the settings of a batch run come from: a user's settings reduced to a fixed
 * workload, a word that picks the simulation mode, and setting lines laid over the defaults.
 */
#include "bench/batch_settings.h"

#include "app/command_line.h"
#include "core/text.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(BatchSettings, FixedWorkloadKeepsOnlyTheAdapterChoiceAndTheGpuSwitch) {
    // Sound through DiagnosticsOverlay each get a value other than the one expected below, so a
    // user choice that leaked into the fixed workload would fail the test.
    Settings user;
    user.Adapter = L"Card X";
    user.GpuAcceleration = 0;
    user.Sound = 1;
    user.FrameRate = 2; // 30 fps
    user.VSync = 1;
    user.Quality = 1;
    user.SimMode = 3;
    user.Seed = 99;
    user.Hdr = 2;
    user.FovMode = 0;
    user.Compass = 1;
    user.DiagnosticsOverlay = 1;
    user.Volume = 10;
    user.types[5].Enabled = 0;

    const Settings fixed = fixedWorkloadSettings(user);
    EXPECT_EQ(fixed.Adapter, L"Card X");
    EXPECT_EQ(fixed.GpuAcceleration, 0);
    EXPECT_EQ(fixed.Sound, 0);
    EXPECT_EQ(fixed.FrameRate, 8);
    EXPECT_EQ(fixed.VSync, 0);
    EXPECT_EQ(fixed.Quality, 3);
    EXPECT_EQ(fixed.SimMode, 1);
    EXPECT_EQ(fixed.Seed, 20261123);
    EXPECT_EQ(fixed.Hdr, 1);
    EXPECT_EQ(fixed.FovMode, 1);
    EXPECT_EQ(fixed.Compass, 0);
    EXPECT_EQ(fixed.DiagnosticsOverlay, 0);
    // Everything else is the default, so every effect is on.
    EXPECT_EQ(fixed.Volume, Settings{}.Volume);
    EXPECT_EQ(fixed.types, Settings{}.types);
}

TEST(BatchSettings, SimulationModeSwitch) {
    struct Case {
        std::wstring text;
        int32_t mode;
    };
    // Matching is exact: other capitals, an extra letter or empty text leave the mode at 0.
    const Case cases[] = {{L"gpu", 1}, {L"cpu", 3}, {L"hybrid", 2}, {L"", 0}, {L"GPU", 0}, {L"cpux", 0}};
    for (const Case& c : cases) {
        Settings settings;
        settings.SimMode = 0;
        parseSimMode(settings, c.text);
        // The words are plain ASCII, so narrowing them character by character is enough for the
        // failure message.
        EXPECT_EQ(settings.SimMode, c.mode) << std::string(c.text.begin(), c.text.end());
        if (c.mode != 0) {
            EXPECT_EQ(toWide(simModeText(settings.SimMode)), c.text); // the word goes back unchanged
        }
    }
    EXPECT_EQ(simModeText(0), "automatic");
}

TEST(BatchSettings, SettingsLinesApplyOverTheDefaults) {
    LaunchOptions options;
    // One name=value pair per line; Volume is not named and so has to keep its default.
    options.setLines = L"Sound=1\nSeed=5\n";
    const Settings settings = loadBatchSettings(options);
    EXPECT_EQ(settings.Sound, 1);
    EXPECT_EQ(settings.Seed, 5);
    EXPECT_EQ(settings.Volume, Settings{}.Volume);
}

} // namespace
} // namespace vl
