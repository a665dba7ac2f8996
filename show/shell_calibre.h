#pragma once
// The calibre table: what a shell of a given bore (inches) does, interpolated
// between eight measured calibres. Read by launch planning, shell flight, the
// load estimate and every burst recipe.

namespace vl {

struct ShellCalibre {
    float burstHeight = 0;   // m
    float burstDiameter = 0; // m
    float shellMass = 0;     // kg
    float shellDiameter = 0; // m, 92 % of the bore
    float starDiameter = 0;  // m
    int stars = 0;
    float starBurnTime = 0;  // s
};

// The calibre is clamped to [2.5, 12] inches.
ShellCalibre shellCalibreParams(float calibre);

} // namespace vl
