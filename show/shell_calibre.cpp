/*
 * Turns a calibre into the height, size, mass and star figures of its shell by finding the two
 * table rows around it and blending them linearly.
 */
#include "show/shell_calibre.h"

#include <algorithm>
#include <array>

namespace vl {
namespace {

struct CalibreRow {
    float calibre, burstHeight, burstDiameter, shellMass, starDiameter, stars, starBurnTime;
};

// Calibres must strictly increase: the row search relies on the order, and two equal neighbours
// would make the divisor of t zero.
constexpr std::array<CalibreRow, 8> kCalibreRows = {{
    {2.5f, 100.0f, 50.0f, 0.17f, 0.012f, 80.0f, 1.4f},
    {3.0f, 125.0f, 65.0f, 0.27f, 0.013f, 100.0f, 1.6f},
    {4.0f, 165.0f, 115.0f, 0.55f, 0.0145f, 150.0f, 1.8f},
    {5.0f, 195.0f, 155.0f, 0.95f, 0.0155f, 190.0f, 2.0f},
    {6.0f, 220.0f, 190.0f, 1.45f, 0.0165f, 240.0f, 2.2f},
    {8.0f, 280.0f, 255.0f, 3.0f, 0.019f, 290.0f, 2.5f},
    {10.0f, 330.0f, 290.0f, 5.4f, 0.021f, 340.0f, 2.8f},
    {12.0f, 370.0f, 320.0f, 8.8f, 0.023f, 400.0f, 3.0f},
}};

// One inch is 0.0254 m, and 92 % of that is 0.023368 m.
constexpr float kShellDiameterPerInch = 0.023368f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

ShellCalibre shellCalibreParams(float calibre) {
    const float c = std::clamp(calibre, 2.5f, 12.0f);
    // The upper row is the first whose calibre is not exceeded (the last pair otherwise).
    std::size_t upper = 1;
    while (upper + 1 < kCalibreRows.size() && c > kCalibreRows[upper].calibre)
        ++upper;
    const CalibreRow& lo = kCalibreRows[upper - 1];
    const CalibreRow& hi = kCalibreRows[upper];
    // At 7 inches the rows are 6 and 8, so t is 0.5, the burst height 250 m and the mass 2.225 kg.
    const float t = (c - lo.calibre) / (hi.calibre - lo.calibre);
    ShellCalibre p;
    p.burstHeight = lerp(lo.burstHeight, hi.burstHeight, t);
    p.burstDiameter = lerp(lo.burstDiameter, hi.burstDiameter, t);
    p.shellMass = lerp(lo.shellMass, hi.shellMass, t);
    p.shellDiameter = c * kShellDiameterPerInch;
    p.starDiameter = lerp(lo.starDiameter, hi.starDiameter, t);
    // The cast drops the fraction: 7.1 inches gives about 267.5 stars, stored as 267.
    p.stars = static_cast<int>(lerp(lo.stars, hi.stars, t));
    p.starBurnTime = lerp(lo.starBurnTime, hi.starBurnTime, t);
    return p;
}

} // namespace vl
