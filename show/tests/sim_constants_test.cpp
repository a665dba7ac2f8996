/*
 * Checks how user settings turn into the values the simulation receives. The first test changes
 * one setting at a time and looks at the effect bits; the second builds whole sets of constants
 * and checks scaling, pass-through values and the two ways to turn smoke off.
 */
#include "show/sim_constants.h"

#include "settings/settings.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(SimConstants, EffectSwitchesFollowTheSettings) {
    // The lambdas capture nothing, so they convert to plain function pointers. Trails and smoke
    // appear twice because either their switch or a zero amount clears the bit.
    struct Case {
        const char* what;
        void (*change)(Settings&);
        uint32_t cleared;
    } cases[] = {
        {"trails off", [](Settings& s) { s.FxTrails = 0; }, kSwitchTrails},
        {"trail amount 0", [](Settings& s) { s.SparkTrails = 0; }, kSwitchTrails},
        {"glitter off", [](Settings& s) { s.FxGlitter = 0; }, kSwitchGlitter},
        {"crackle off", [](Settings& s) { s.FxCrackle = 0; }, kSwitchCrackle},
        {"strobe off", [](Settings& s) { s.FxStrobe = 0; }, kSwitchStrobe},
        {"splits off", [](Settings& s) { s.FxSplits = 0; }, kSwitchSplits},
        {"flicker amount 0", [](Settings& s) { s.FlickerAmount = 0; }, kSwitchFlicker},
        {"smoke amount 0", [](Settings& s) { s.SmokeAmount = 0; }, kSwitchSmoke},
        {"smoke off", [](Settings& s) { s.FxSmoke = 0; }, kSwitchSmoke},
        {"colour change off", [](Settings& s) { s.FxColorChange = 0; }, kSwitchColourChange},
    };
    EXPECT_EQ(effectSwitchesFor(Settings{}), 0xFFu);
    for (const Case& c : cases) {
        // New default settings for each case keep changes from adding up. The defaults give 0xFF,
        // so exactly the named bit may be missing.
        Settings s;
        c.change(s);
        EXPECT_EQ(effectSwitchesFor(s), 0xFFu & ~c.cleared) << c.what;
    }
}

TEST(SimConstants, EngineFields) {
    Settings s;
    s.SmokeAmount = 150;
    s.WindStrength = 0;
    // The clock value 3600.5 comes out as 0.5, so whole hours drop out, which keeps the float fine
    // enough for small time steps. A smoke amount of 150 is a percentage and becomes 1.5, and a
    // wind strength setting of 0 still gives 0.6.
    const SimConstants c = makeSimConstants(s, 1.0f / 60.0f, 3600.5, {2.0f, 0.0f, -1.0f}, 77);
    EXPECT_FLOAT_EQ(c.dt, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(c.time, 0.5f);
    EXPECT_EQ(c.frame, 77u);
    EXPECT_EQ(c.gravity, (Vec3{0.0f, -9.81f, 0.0f}));
    EXPECT_FLOAT_EQ(c.smokeAmount, 1.5f);
    EXPECT_EQ(c.wind, (Vec3{2.0f, 0.0f, -1.0f}));
    EXPECT_FLOAT_EQ(c.windStrength, 0.6f);
    EXPECT_EQ(c.secondaryRateScale, 1.0f);
    EXPECT_EQ(c.trailRateScale, 1.0f);
    EXPECT_EQ(c.sparkCapacity, 0u);
    EXPECT_EQ(c.smokeOutCounter, 0u);

    // The amount is still 150 here, so the zero comes from the switch alone; the next case turns
    // the switch back on and zeroes the amount instead.
    s.FxSmoke = 0;
    EXPECT_EQ(makeSimConstants(s, 0.01f, 0.0, {}, 0).smokeAmount, 0.0f);
    s.FxSmoke = 1;
    s.SmokeAmount = 0;
    const SimConstants noSmoke = makeSimConstants(s, 0.01f, 0.0, {}, 0);
    EXPECT_EQ(noSmoke.smokeAmount, 0.0f);
    EXPECT_EQ(noSmoke.effectSwitches & kSwitchSmoke, 0u);
}

} // namespace
} // namespace vl
