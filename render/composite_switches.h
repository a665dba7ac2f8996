#pragma once
// What one output's composite and sky background use this frame, read from
// its view record: the composite program and the sky background programs are
// specialised by these values, so that a frame runs only the parts it shows.

#include <array>
#include <cstdint>

namespace vl {

// The sky background's content: nothing at all (the horizon value is 0), the
// horizon glow alone, with the Milky Way, or with the procedural star field.
enum class SkyMode : int32_t { None = -1, GlowOnly = 0, MilkyWay = 1, ProceduralStars = 2 };

// The ground choice as the drawing tells it apart.
enum class GroundKind : int32_t { None = 0, Hills = 1, TreeLine = 2, City = 3, Other = 4 };

inline constexpr int kCompositeSwitchCount = 7;

// In the order of the composite program's specialization constants.
struct CompositeSwitches {
    int32_t toneMapper = 0; // 0 filmic, 1 ACES, 2 neutral
    int32_t hdr = 0;
    int32_t water = 0;
    int32_t ground = 0; // GroundKind
    int32_t lensGhosts = 0;
    int32_t background = 0;   // 0 none, 1 the drawn background, 2 with twinkling procedural stars
    int32_t directLights = 0; // lights evaluated: 0, 1, 2, 4 or 8, at least the record's count
    bool operator==(const CompositeSwitches&) const = default;
    std::array<int32_t, kCompositeSwitchCount> values() const {
        return {toneMapper, hdr, water, ground, lensGhosts, background, directLights};
    }
};

SkyMode skyModeOf(const void* view);
GroundKind groundKindOf(float groundValue);
CompositeSwitches compositeSwitches(const void* view);
// Zeroes the direct-light entries beyond the record's count (at most 8), so
// that a composite evaluating more lights than there are adds nothing.
void clearUnusedDirectLights(void* view);

} // namespace vl
