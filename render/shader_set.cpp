#include "render/shader_set.h"

#include <cstddef>
#include <cstdint>

// Generated at build time from render/shaders/.
#include "cs_bloom_down_spv.h"
#include "cs_bloom_up_spv.h"
#include "cs_emit_spv.h"
#include "cs_emit_wave_spv.h"
#include "cs_exposure_spv.h"
#include "cs_finalize_spv.h"
#include "cs_init_spv.h"
#include "cs_persist_spv.h"
#include "cs_prep_requests_spv.h"
#include "cs_simulate_spv.h"
#include "cs_simulate_wave_spv.h"
#include "cs_sky_background_spv.h"
#include "cs_bloom_up_double_spv.h"
#include "cs_smoke_emit_spv.h"
#include "cs_smoke_finalize_spv.h"
#include "cs_smoke_init_spv.h"
#include "cs_smoke_prep_requests_spv.h"
#include "cs_smoke_simulate_spv.h"
#include "cs_smoke_spawn_requests_spv.h"
#include "cs_spawn_requests_spv.h"
#include "cs_spawn_requests_wave_spv.h"
#include "ps_composite_spv.h"
#include "ps_overlay_spv.h"
#include "ps_sky_spv.h"
#include "ps_smoke_spv.h"
#include "ps_spark_spv.h"
#include "vs_fullscreen_spv.h"
#include "vs_overlay_spv.h"
#include "vs_sky_spv.h"
#include "vs_smoke_spv.h"
#include "vs_spark_spv.h"

namespace vl {
namespace {

struct EmbeddedShader {
    const char* entryPoint;
    std::span<const uint32_t> spirv;
};

// In ShaderId order.
const EmbeddedShader kShaders[kShaderProgramCount] = {
    {"CSInit", k_cs_init_spirv},
    {"CSSimulate", k_cs_simulate_spirv},
    {"CSSimulate", k_cs_simulate_wave_spirv},
    {"CSPrepRequests", k_cs_prep_requests_spirv},
    {"CSEmit", k_cs_emit_spirv},
    {"CSEmit", k_cs_emit_wave_spirv},
    {"CSSpawnRequests", k_cs_spawn_requests_spirv},
    {"CSSpawnRequests", k_cs_spawn_requests_wave_spirv},
    {"CSFinalize", k_cs_finalize_spirv},
    {"CSSmokeInit", k_cs_smoke_init_spirv},
    {"CSSmokeSimulate", k_cs_smoke_simulate_spirv},
    {"CSSmokePrepRequests", k_cs_smoke_prep_requests_spirv},
    {"CSSmokeEmit", k_cs_smoke_emit_spirv},
    {"CSSmokeSpawnRequests", k_cs_smoke_spawn_requests_spirv},
    {"CSSmokeFinalize", k_cs_smoke_finalize_spirv},
    {"CSPersist", k_cs_persist_spirv},
    {"CSBloomDown", k_cs_bloom_down_spirv},
    {"CSBloomUp", k_cs_bloom_up_spirv},
    {"CSExposure", k_cs_exposure_spirv},
    {"VSSpark", k_vs_spark_spirv},
    {"PSSpark", k_ps_spark_spirv},
    {"VSSmoke", k_vs_smoke_spirv},
    {"PSSmoke", k_ps_smoke_spirv},
    {"VSSky", k_vs_sky_spirv},
    {"PSSky", k_ps_sky_spirv},
    {"VSFullscreen", k_vs_fullscreen_spirv},
    {"PSComposite", k_ps_composite_spirv},
    {"VSOverlay", k_vs_overlay_spirv},
    {"PSOverlay", k_ps_overlay_spirv},
    {"CSSkyBackground", k_cs_sky_background_spirv},
    {"CSBloomUpDouble", k_cs_bloom_up_double_spirv},
};

constexpr uint32_t kOpTypeImage = 25;
constexpr uint32_t kSpirvHeaderWords = 5;

} // namespace

ShaderCode shaderCode(ShaderId id) {
    const EmbeddedShader& shader = kShaders[static_cast<int>(id)];
    return {shader.entryPoint, shader.spirv};
}

std::vector<uint32_t> withStorageImageFormat(std::span<const uint32_t> spirv, uint32_t from, uint32_t to) {
    std::vector<uint32_t> words(spirv.begin(), spirv.end());
    size_t at = kSpirvHeaderWords;
    while (at < words.size()) {
        const uint32_t count = words[at] >> 16;
        const uint32_t opcode = words[at] & 0xFFFFu;
        if (count == 0 || at + count > words.size()) {
            return {spirv.begin(), spirv.end()};
        }
        // OpTypeImage: result, sampled type, dim, depth, arrayed, ms, sampled (2 = storage), format.
        if (opcode == kOpTypeImage && count >= 9 && words[at + 7] == 2 && words[at + 8] == from) {
            words[at + 8] = to;
        }
        at += count;
    }
    return words;
}

} // namespace vl
