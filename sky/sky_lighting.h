#pragma once
// What the sky gives the view constants of every view: the rotation that
// lets the composite find the Milky Way, and the Moon as a directional light
// on the smoke. Plus the place of a body for text reports. Engine thread.

#include "sky/astronomy.h"

#include <array>
#include <optional>

namespace vl {

class NightSky;

// Galactic coordinates from the J2000 equator.
constexpr Matrix3 kEquatorialToGalactic{-0.0548755604, -0.8734370902, -0.4838350155,
                                        0.4941094279,  -0.44482963,   0.7469822445,
                                        -0.867666149,  -0.1980763734, 0.4559837762};

// Horizon-frame vectors to galactic ones.
Matrix3 horizonToGalactic(const NightSky& sky);

// The four rows the shaders read: the three rows of horizonToGalactic, each
// followed by the Milky Way switch (1 or 0), the view azimuth in radians and
// the real-sky flag 1; the fourth row zero.
std::array<float, 16> galacticFrameRows(const NightSky& sky);

// A directional light as the view constants hold it.
struct DirectLight {
    std::array<float, 4> direction; // unit vector from the camera (x right, y up, z ahead), intensity
    std::array<float, 4> colour;    // r, g, b, angular size
};

// The Moon's light, when the Moon option is on and it stands above the horizon.
std::optional<DirectLight> moonlight(const NightSky& sky);

struct HorizonPlace {
    double azimuth = 0;    // degrees from north through east
    double altitude = -90; // degrees, no refraction
};

// Where body `slot` (0 Sun .. 8 Neptune) stands; a slot outside that range
// gives the default place, below the horizon.
HorizonPlace bodyAltAz(const NightSky& sky, int slot);

} // namespace vl
