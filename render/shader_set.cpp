/*
 * Looks up embedded SPIR-V programs by their ShaderId and can rewrite the storage-image format in
 * a copy of one. The table is indexed directly by the enum's value, so a new program needs its row
 * at the same position as its enumerator. Wave and plain variants share an entry point name and
 * differ only in their words. The lookup hands out views of the embedded arrays, while the format
 * rewrite walks the instruction stream once and returns a vector of its own, so the embedded words
 * are never changed.
 */
#include "render/shader_set.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

// Generated at build time from render/shaders/.
#include "cs_bloom_down_spv.h"
#include "cs_bloom_up_double_spv.h"
#include "cs_bloom_up_spv.h"
#include "cs_emit_spv.h"
#include "cs_emit_wave_spv.h"
#include "cs_exposure_spv.h"
#include "cs_finalize_spv.h"
#include "cs_init_spv.h"
#include "cs_persist_spv.h"
#include "cs_prep_requests_spv.h"
#include "cs_prepare_smoke_spv.h"
#include "cs_prepare_sparks_spv.h"
#include "cs_scan_spark_tiles_spv.h"
#include "cs_scatter_puffs_spv.h"
#include "cs_scatter_sparks_spv.h"
#include "cs_simulate_spv.h"
#include "cs_simulate_wave_spv.h"
#include "cs_sky_background_spv.h"
#include "cs_skyline_spv.h"
#include "cs_smoke_emit_spv.h"
#include "cs_smoke_finalize_spv.h"
#include "cs_smoke_init_spv.h"
#include "cs_smoke_prep_requests_spv.h"
#include "cs_smoke_simulate_spv.h"
#include "cs_smoke_spawn_requests_spv.h"
#include "cs_spawn_requests_spv.h"
#include "cs_spawn_requests_wave_spv.h"
#include "cs_splat_puffs_spv.h"
#include "cs_splat_puffs_wave_spv.h"
#include "cs_splat_sparks_spv.h"
#include "cs_splat_sparks_wave_spv.h"
#include "ps_bloom_down_spv.h"
#include "ps_bloom_up_double_spv.h"
#include "ps_bloom_fold_spv.h"
#include "ps_bloom_up_spv.h"
#include "ps_composite_spv.h"
#include "ps_overlay_spv.h"
#include "ps_sky_spv.h"
#include "ps_smoke_spv.h"
#include "ps_spark_spv.h"
#include "vs_bloom_spv.h"
#include "vs_composite_spv.h"
#include "vs_overlay_spv.h"
#include "vs_sky_spv.h"
#include "vs_smoke_spv.h"
#include "vs_spark_spv.h"

namespace vl {
namespace {

// Owns nothing: both members refer to data compiled into the program, so copies of them stay valid
// for as long as it runs.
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
    {"PSBloomDown", k_ps_bloom_down_spirv},
    {"PSBloomUp", k_ps_bloom_up_spirv},
    {"CSExposure", k_cs_exposure_spirv},
    {"VSSpark", k_vs_spark_spirv},
    {"PSSpark", k_ps_spark_spirv},
    {"VSSmoke", k_vs_smoke_spirv},
    {"PSSmoke", k_ps_smoke_spirv},
    {"VSSky", k_vs_sky_spirv},
    {"PSSky", k_ps_sky_spirv},
    {"PSComposite", k_ps_composite_spirv},
    {"VSOverlay", k_vs_overlay_spirv},
    {"PSOverlay", k_ps_overlay_spirv},
    {"CSSkyBackground", k_cs_sky_background_spirv},
    {"CSSkyline", k_cs_skyline_spirv},
    {"PSBloomUpDouble", k_ps_bloom_up_double_spirv},
    {"VSComposite", k_vs_composite_spirv},
    {"VSBloom", k_vs_bloom_spirv},
    {"CSPrepareSparks", k_cs_prepare_sparks_spirv},
    {"CSScanSparkTiles", k_cs_scan_spark_tiles_spirv},
    {"CSScatterSparks", k_cs_scatter_sparks_spirv},
    {"CSSplatSparks", k_cs_splat_sparks_spirv},
    {"CSSplatSparks", k_cs_splat_sparks_wave_spirv},
    {"CSPrepareSmoke", k_cs_prepare_smoke_spirv},
    {"CSBloomDown", k_cs_bloom_down_spirv},
    {"CSBloomUp", k_cs_bloom_up_spirv},
    {"CSBloomUpDouble", k_cs_bloom_up_double_spirv},
    {"CSScatterPuffs", k_cs_scatter_puffs_spirv},
    {"CSSplatPuffs", k_cs_splat_puffs_spirv},
    {"CSSplatPuffs", k_cs_splat_puffs_wave_spirv},
    {"PSBloomFold", k_ps_bloom_fold_spirv},
};

// Opcodes, header length and capability number as the SPIR-V binary format defines them.
constexpr uint32_t kOpCapability = 17;
constexpr uint32_t kOpTypeImage = 25;
constexpr uint32_t kSpirvHeaderWords = 5;
constexpr uint32_t kCapabilityStorageImageExtendedFormats = 49;

// The storage-image formats that every shader may declare; the others need
// the extended-formats capability.
bool isBasicStorageFormat(uint32_t format) {
    // The case values are SPIR-V image format numbers, not VkFormat ones. For example,
    // kSpirvFormatRgba16f (2) is basic, while kSpirvFormatR11fG11fB10f (8) falls to the default
    // and needs the capability.
    switch (format) {
    case 1:  // Rgba32f
    case 2:  // Rgba16f
    case 3:  // R32f
    case 4:  // Rgba8
    case 5:  // Rgba8Snorm
    case 21: // Rgba32i
    case 22: // Rgba16i
    case 23: // Rgba8i
    case 24: // R32i
    case 30: // Rgba32ui
    case 31: // Rgba16ui
    case 32: // Rgba8ui
    case 33: // R32ui
        return true;
    default:
        return false;
    }
}

} // namespace

ShaderCode shaderCode(ShaderId id) {
    // The id is not range-checked; it must be one of the enumerators.
    const EmbeddedShader& shader = kShaders[static_cast<int>(id)];
    return {shader.entryPoint, shader.spirv};
}

// Changes the format word of matching image types in place, then adds a capability if the new
// format calls for it. Going from 1 to 2 keeps the module's length; going from 1 to 8 makes it two
// words longer when the capability was not yet declared.
std::vector<uint32_t> withStorageImageFormat(std::span<const uint32_t> spirv, uint32_t from, uint32_t to) {
    std::vector<uint32_t> words(spirv.begin(), spirv.end());
    // Instructions start after the header. A module no longer than that skips the loop and comes
    // back as it was.
    size_t at = kSpirvHeaderWords;
    bool patched = false;
    bool hasExtendedFormats = false;
    while (at < words.size()) {
        // The first word of an instruction holds its length in words, itself included, in the high
        // half and the opcode in the low half: 0x00020011 is a two-word OpCapability (17).
        const uint32_t count = words[at] >> 16;
        const uint32_t opcode = words[at] & 0xFFFFu;
        // A length of zero would loop forever and one past the end would read outside the vector.
        // The untouched input is returned rather than `words`, which may already be partly
        // changed.
        if (count == 0 || at + count > words.size()) {
            return {spirv.begin(), spirv.end()};
        }
        // Remembered so that the capability is not declared a second time below. One pass is
        // enough, as capabilities precede the types in a module.
        if (opcode == kOpCapability && count == 2 &&
            words[at + 1] == kCapabilityStorageImageExtendedFormats) {
            hasExtendedFormats = true;
        }
        // OpTypeImage: result, sampled type, dim, depth, arrayed, ms, sampled (2 = storage), format.
        if (opcode == kOpTypeImage && count >= 9 && words[at + 7] == 2 && words[at + 8] == from) {
            // Sampled images and storage images of other formats keep their word. The length test
            // also covers the read of the ninth word, and allows for the optional access qualifier
            // after it.
            words[at + 8] = to;
            patched = true;
        }
        at += count;
    }
    if (patched && !isBasicStorageFormat(to) && !hasExtendedFormats && words.size() >= kSpirvHeaderWords) {
        // Capabilities open the module, right after the header.
        const uint32_t capability[] = {(2u << 16) | kOpCapability, kCapabilityStorageImageExtendedFormats};
        // Inserted only after the walk, since it moves every later word and would upset the
        // position. SPIR-V refers to ids, not word offsets, so the shifted instructions stay
        // valid.
        words.insert(words.begin() + kSpirvHeaderWords, std::begin(capability), std::end(capability));
    }
    return words;
}

} // namespace vl
