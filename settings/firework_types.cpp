/*
 * Keeps the fixed descriptions of the firework types in one compile-time table and hands it out by
 * reference, so no call copies or builds anything and the rows stay valid for the whole run. The
 * settings schema walks the rows in order and makes six settings out of each, taking the key for
 * the setting's name and the index for the place in the per-type parameters. That ties a row's
 * position, index and key together, and a check after the table stops the build when position and
 * index part. A separate function turns a group value into display text.
 */
#include "settings/firework_types.h"

namespace vl {
namespace {

// Rows 0 to 20 are aerial shells, 21 to 28 specialties and 29 to 32 ground pieces. The key becomes
// part of a setting's name, so values stored under an old key are no longer found once it changes.
// Label and description are display text and can differ from the key, as "ColorChanging" and
// "Colour-changing" do. The last number is the default weight, from 15 for the waterfall to 150
// for the peony.
constexpr std::array<FireworkType, kFireworkTypeCount> kTypes{{
    {0, "Chrysanthemum", L"Chrysanthemum",
     L"A sphere of stars, each leaving a visible trail of sparks.",
     FireworkGroup::AerialShell, 140},
    {1, "Peony", L"Peony",
     L"A sphere of bright coloured stars without trails.",
     FireworkGroup::AerialShell, 150},
    {2, "Dahlia", L"Dahlia",
     L"Fewer, larger, longer-burning stars spreading like petals.",
     FireworkGroup::AerialShell, 70},
    {3, "Willow", L"Willow",
     L"Long-burning charcoal stars whose golden trails hang and droop.",
     FireworkGroup::AerialShell, 90},
    {4, "WeepingWillow", L"Weeping willow",
     L"An even longer willow whose trails fall almost to the ground.",
     FireworkGroup::AerialShell, 50},
    {5, "Palm", L"Palm",
     L"A thick rising trunk, then a few heavy comet fronds that arc downward.",
     FireworkGroup::AerialShell, 70},
    {6, "BrocadeCrown", L"Brocade crown",
     L"Brilliant glittering gold trails forming a crown that slowly falls.",
     FireworkGroup::AerialShell, 70},
    {7, "Kamuro", L"Kamuro",
     L"A dense crown of long, glittering silver or gold trails.",
     FireworkGroup::AerialShell, 60},
    {8, "Ring", L"Ring",
     L"Stars thrown out in a single flat ring.",
     FireworkGroup::AerialShell, 60},
    {9, "DoubleRing", L"Double ring",
     L"Two rings of different colours at an angle to each other.",
     FireworkGroup::AerialShell, 35},
    {10, "Crossette", L"Crossette",
     L"Comets that each split into a cross of four pieces.",
     FireworkGroup::AerialShell, 60},
    {11, "Spider", L"Spider",
     L"Very fast, short-burning gold stars with straight trails like legs.",
     FireworkGroup::AerialShell, 45},
    {12, "Horsetail", L"Horsetail",
     L"A low-velocity break whose trails pour down like a horse's tail.",
     FireworkGroup::AerialShell, 30},
    {13, "Fish", L"Fish",
     L"Small self-propelled stars that wriggle away like swimming fish.",
     FireworkGroup::AerialShell, 30},
    {14, "Strobe", L"Strobe",
     L"Stars that blink on and off rapidly.",
     FireworkGroup::AerialShell, 45},
    {15, "Glitter", L"Glitter",
     L"Stars trailing sparks that flash brightly after a short delay.",
     FireworkGroup::AerialShell, 50},
    {16, "Crackling", L"Crackling",
     L"Stars that burst into dozens of crackling, popping micro-stars.",
     FireworkGroup::AerialShell, 50},
    {17, "Diadem", L"Diadem",
     L"A chrysanthemum with a bright cluster of nearly motionless stars at its centre.",
     FireworkGroup::AerialShell, 35},
    {18, "Pistil", L"Pistil",
     L"A sphere with a smaller inner core of a contrasting colour.",
     FireworkGroup::AerialShell, 60},
    {19, "Comets", L"Comets",
     L"A shell of large comets with heavy spark trails.",
     FireworkGroup::AerialShell, 40},
    {20, "ColorChanging", L"Colour-changing",
     L"Stars that switch colour part way through their burn.",
     FireworkGroup::AerialShell, 60},
    {21, "Bouquet", L"Bouquet (delayed bursts)",
     L"Each star bursts again into a small flower after a delay.",
     FireworkGroup::Specialty, 35},
    {22, "FallingLeaves", L"Falling leaves",
     L"Slow, fluttering glowing pieces that drift down like leaves.",
     FireworkGroup::Specialty, 25},
    {23, "GoldenRain", L"Golden rain",
     L"Hundreds of fine golden sparks falling like rain.",
     FireworkGroup::Specialty, 40},
    {24, "SilverRain", L"Silver rain",
     L"Fine sparkling silver rain.",
     FireworkGroup::Specialty, 30},
    {25, "Multibreak", L"Multibreak",
     L"One shell that breaks several times in sequence.",
     FireworkGroup::Specialty, 35},
    {26, "DoubleBurst", L"Double burst",
     L"Two concentric bursts of different colours.",
     FireworkGroup::Specialty, 45},
    {27, "TripleBurst", L"Triple burst",
     L"Three nested bursts, the inner ones slightly delayed.",
     FireworkGroup::Specialty, 25},
    {28, "Salute", L"Salute",
     L"A brilliant white flash with a loud report and a cloud of smoke.",
     FireworkGroup::Specialty, 30},
    {29, "Mine", L"Mine",
     L"A cone of stars shot straight from the ground.",
     FireworkGroup::Ground, 30},
    {30, "FanVolley", L"Fan volley",
     L"Comets fired in a fan from a row of tubes.",
     FireworkGroup::Ground, 35},
    {31, "RomanCandle", L"Roman candles",
     L"Tubes that each fire single coloured stars in a slow rhythm.",
     FireworkGroup::Ground, 30},
    {32, "Waterfall", L"Waterfall",
     L"A curtain of sparks pouring from gerbs hung low on a cable (off by default).",
     FireworkGroup::Ground, 15},
}};

// Runs in the compiler, so a misplaced row fails the build instead of mixing up two types'
// settings. It also catches a missing row: an array element left without an initialiser gets index
// 0, which differs from its position.
static_assert([] {
    for (int i = 0; i < kFireworkTypeCount; ++i)
        if (kTypes[i].index != i) return false;
    return true;
}(), "a firework type's index must equal its row");

} // namespace

const std::array<FireworkType, kFireworkTypeCount>& fireworkTypes() { return kTypes; }

const wchar_t* fireworkGroupText(FireworkGroup group) {
    switch (group) {
    case FireworkGroup::AerialShell: return L"Aerial shell";
    case FireworkGroup::Specialty: return L"Specialty";
    case FireworkGroup::Ground: return L"Ground";
    }
    // Reached only by a number cast to the enum that names none of the three groups; the caller
    // then gets an empty text, not a null pointer.
    return L"";
}

} // namespace vl
