#pragma once
// The renderer's compiled shader programs, embedded in the executable: 45
// programs of 40 entry points, five of them in a wave and a plain variant.

#include <cstdint>
#include <span>
#include <vector>

namespace vl {

enum class ShaderId : int {
    CSInit,
    CSSimulate,
    CSSimulateWave,
    CSPrepRequests,
    CSEmit,
    CSEmitWave,
    CSSpawnRequests,
    CSSpawnRequestsWave,
    CSFinalize,
    CSSmokeInit,
    CSSmokeSimulate,
    CSSmokePrepRequests,
    CSSmokeEmit,
    CSSmokeSpawnRequests,
    CSSmokeFinalize,
    CSPersist,
    PSBloomDown,
    PSBloomUp,
    CSExposure,
    VSSpark,
    PSSpark,
    VSSmoke,
    PSSmoke,
    VSSky,
    PSSky,
    PSComposite,
    VSOverlay,
    PSOverlay,
    CSSkyBackground,
    CSSkyline,
    PSBloomUpDouble,
    VSComposite,
    VSBloom,
    CSPrepareSparks,
    CSScanSparkTiles,
    CSScatterSparks,
    CSSplatSparks,
    CSSplatSparksWave,
    CSPrepareSmoke,
    CSBloomDown,
    CSBloomUp,
    CSBloomUpDouble,
    CSScatterPuffs,
    CSSplatPuffs,
    CSSplatPuffsWave,
    PSBloomFold,
};
inline constexpr int kShaderProgramCount = 46;

struct ShaderCode {
    const char* entryPoint = nullptr;
    std::span<const uint32_t> spirv;
};

ShaderCode shaderCode(ShaderId id);

// SPIR-V image formats.
inline constexpr uint32_t kSpirvFormatRgba32f = 1;
inline constexpr uint32_t kSpirvFormatRgba16f = 2;
inline constexpr uint32_t kSpirvFormatR11fG11fB10f = 8;

// A copy of `spirv` whose storage images of format `from` have format `to`
// (the compiler gives every float4 storage image 32-bit channels, while the
// targets have narrower ones), with the capability that `to` needs when it
// is one of the extended formats. Malformed input is copied unchanged.
std::vector<uint32_t> withStorageImageFormat(std::span<const uint32_t> spirv, uint32_t from, uint32_t to);

} // namespace vl
