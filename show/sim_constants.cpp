/*
 * Condenses the settings and the frame's clock into the constant record that the particle
 * simulations read.
 */
#include "show/sim_constants.h"

#include "settings/settings.h"

#include <cmath>

namespace vl {

// Trails, flicker and smoke need both their switch and an amount above zero, so an amount of 0
// clears the bit even when the effect is on.
uint32_t effectSwitchesFor(const Settings& s) {
    uint32_t bits = 0;
    const auto set = [&bits](bool on, uint32_t bit) {
        if (on) {
            bits |= bit;
        }
    };
    set(s.FxTrails != 0 && s.SparkTrails > 0, kSwitchTrails);
    set(s.FxGlitter != 0, kSwitchGlitter);
    set(s.FxCrackle != 0, kSwitchCrackle);
    set(s.FxStrobe != 0, kSwitchStrobe);
    set(s.FxSplits != 0, kSwitchSplits);
    set(s.FxFlicker != 0 && s.FlickerAmount > 0, kSwitchFlicker);
    set(s.FxSmoke != 0 && s.SmokeAmount > 0, kSwitchSmoke);
    set(s.FxColorChange != 0, kSwitchColourChange);
    return bits;
}

SimConstants makeSimConstants(const Settings& s, float dt, double showTime, Vec3 wind, uint32_t frameCounter) {
    SimConstants c;
    c.dt = dt;
    // The remainder is taken in double before narrowing, which keeps float steps below a
    // millisecond however long the show runs: 3725 s becomes 125.
    c.time = static_cast<float>(std::fmod(showTime, 3600.0));
    c.frame = frameCounter;
    c.gravity = {0.0f, -9.81f, 0.0f};
    c.smokeAmount = s.FxSmoke != 0 ? static_cast<float>(s.SmokeAmount) * 0.01f : 0.0f;
    c.wind = wind;
    // Strength 100 gives 1.6, and strength 0 still leaves 0.6.
    c.windStrength = static_cast<float>(s.WindStrength) * 0.01f + 0.6f;
    c.effectSwitches = effectSwitchesFor(s);
    return c;
}

} // namespace vl
