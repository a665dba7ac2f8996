// The static samplers, the 30 pipelines with their bindings and the
// specialised forms of the variant programs. Each pipeline has its own
// push-descriptor layout holding exactly the bindings its programs use;
// compute pipelines bind one program, drawing pipelines a vertex and a pixel
// program with the shared fixed-function state.

#include "render/renderer.h"

#include "core/log.h"
#include "core/text.h"
#include "gpu/graphics_program.h"
#include "gpu/result_text.h"
#include "render/shader_set.h"

#include <algorithm>
#include <cfloat>

namespace vl {
namespace {

// Describes pipelines as data and turns the descriptions into Vulkan programs. pipelineSpecs gives
// the fixed table and variantSpec the entry for a specialised program; buildProgram translates
// either into bindings and shader code. createPipelines must run first, since it makes the
// samplers and picks the bloom format that later builds use. After that variantProgram builds
// further forms on request and keeps them in programVariants until releasePipelines destroys
// everything.
enum class Slot { BufferSrv, TextureSrv, BufferUav, ImageUav, Sampler, Constants };

// Registers count per letter, not per slot kind: buffers and textures share the t numbers, buffers
// and images the u numbers. t(1) and tex(1) in one list would therefore claim the same binding.
struct BindingSpec {
    Slot slot;
    uint32_t reg;
};

// The helpers carry the HLSL register letters: t for read views, u for writable views, s for
// samplers, b for constants. tex and img are the texture and image forms of t and u.
constexpr BindingSpec t(uint32_t r) {
    return {Slot::BufferSrv, r};
}
constexpr BindingSpec tex(uint32_t r) {
    return {Slot::TextureSrv, r};
}
constexpr BindingSpec u(uint32_t r) {
    return {Slot::BufferUav, r};
}
constexpr BindingSpec img(uint32_t r) {
    return {Slot::ImageUav, r};
}
constexpr BindingSpec s(uint32_t r) {
    return {Slot::Sampler, r};
}
constexpr BindingSpec b(uint32_t r) {
    return {Slot::Constants, r};
}

// For a compute pipeline all three programs are set, `pixel` to the compute program itself, so the
// log line in variantProgram can name `pixel` for both kinds.
struct PipelineSpec {
    ShaderId program;     // compute, or the vertex program
    ShaderId waveVariant; // the same as `program` when there is none
    ShaderId pixel;       // drawing pipelines only
    bool graphics;
    GpuGraphicsState state;
    std::vector<BindingSpec> bindings;
};

constexpr GpuGraphicsState kNoTarget{};
constexpr GpuGraphicsState additive(VkPrimitiveTopology topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP) {
    return {kHalfFloatTargetFormat, GpuBlend::Additive, topology};
}

PipelineSpec compute(ShaderId program, std::vector<BindingSpec> bindings) {
    return {program, program, program, false, kNoTarget, bindings};
}

// Both programs share one binding list, so the wave form must use the same registers as the plain
// one.
PipelineSpec computeWithWave(ShaderId program, ShaderId wave, std::vector<BindingSpec> bindings) {
    return {program, wave, program, false, kNoTarget, bindings};
}

PipelineSpec drawing(ShaderId vertex, ShaderId pixel, GpuGraphicsState state,
                     std::vector<BindingSpec> bindings) {
    return {vertex, vertex, pixel, true, state, bindings};
}

// t3 is the drawn sky background; b2 the exposure state, read as constants.
std::vector<BindingSpec> compositeBindings() {
    return {tex(2), tex(3), s(0), s(1), b(1), b(2)};
}

// The bloom levels are drawn one triangle over each, into targets of the
// bloom format.
GpuGraphicsState bloomLevel(VkFormat bloomFormat) {
    return {bloomFormat, GpuBlend::None, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST};
}

// The bloom's fold: its two layers, of the scene's format.
GpuGraphicsState foldTargets() {
    GpuGraphicsState state{kSceneFormat, GpuBlend::None, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST};
    state.targets = 2;
    return state;
}

// In pipeline order.
std::vector<PipelineSpec> pipelineSpecs(VkFormat bloomFormat = kFallbackBloomFormat) {
    using S = ShaderId;
    const GpuGraphicsState compositeSdr{kSdrTargetFormat, GpuBlend::None,
                                        VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST};
    const GpuGraphicsState compositeHdr{kHalfFloatTargetFormat, GpuBlend::None,
                                        VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST};
    const GpuGraphicsState overlaySdr{kSdrTargetFormat, GpuBlend::Alpha,
                                      VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP};
    const GpuGraphicsState overlayHdr{kHalfFloatTargetFormat, GpuBlend::Alpha,
                                      VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP};
    // An entry's position is its pipeline number: createPipelines stores entry i in pipelines[i],
    // and variantSpec picks entries by constants such as kPipelineBloomDown. Adding or moving an
    // entry means changing those constants too. The bloom format affects target formats only, not
    // which programs an entry names.
    return {
        compute(S::CSInit, {u(3), u(4), u(7), b(0)}),
        computeWithWave(S::CSSimulate, S::CSSimulateWave,
                        {t(0), u(0), u(1), u(2), u(3), u(4), u(5), u(6), b(0)}),
        compute(S::CSPrepRequests, {u(4), u(7), b(0)}),
        computeWithWave(S::CSEmit, S::CSEmitWave, {t(0), t(1), u(0), u(2), u(3), u(4), b(0)}),
        computeWithWave(S::CSSpawnRequests, S::CSSpawnRequestsWave, {u(0), u(2), u(3), u(4), u(5), b(0)}),
        compute(S::CSFinalize, {u(4), u(7), b(0)}),
        compute(S::CSSmokeInit, {u(3), u(4), u(7), b(0)}),
        compute(S::CSSmokeSimulate, {u(0), u(1), u(2), u(3), u(4), b(0)}),
        compute(S::CSSmokePrepRequests, {u(4), u(7), b(0)}),
        compute(S::CSSmokeEmit, {t(1), u(0), u(2), u(3), u(4), b(0)}),
        compute(S::CSSmokeSpawnRequests, {u(0), u(2), u(3), u(4), u(5), b(0)}),
        compute(S::CSSmokeFinalize, {u(4), u(7), b(0)}),
        compute(S::CSPersist, {tex(0), tex(1), img(0), b(2)}),
        drawing(S::VSBloom, S::PSBloomDown, bloomLevel(bloomFormat), {tex(0), s(0), s(1), b(2)}),
        drawing(S::VSBloom, S::PSBloomUp, bloomLevel(bloomFormat), {tex(0), tex(1), s(0), s(1), b(2)}),
        compute(S::CSExposure, {tex(0), u(1), b(2)}),
        drawing(S::VSSpark, S::PSSpark, additive(VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST), {t(0), t(1), b(1)}),
        drawing(S::VSSmoke, S::PSSmoke, additive(VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST),
                {t(0), t(1), tex(4), s(2), b(1)}),
        drawing(S::VSComposite, S::PSComposite, compositeSdr, compositeBindings()),
        drawing(S::VSComposite, S::PSComposite, compositeHdr, compositeBindings()),
        drawing(S::VSOverlay, S::PSOverlay, overlaySdr, {t(0), tex(1), s(1), b(2)}),
        drawing(S::VSOverlay, S::PSOverlay, overlayHdr, {t(0), tex(1), s(1), b(2)}),
        drawing(S::VSSky, S::PSSky, additive(), {t(0), b(1)}),
        compute(S::CSPrepareSparks,
                {t(0), t(1), t(2), t(3), t(4), u(0), u(1), u(2), u(3), u(4), b(0), b(1), b(2)}),
        compute(S::CSScanSparkTiles, {u(0), b(2)}),
        compute(S::CSScatterSparks, {t(0), t(3), u(0), u(3), b(1), b(2)}),
        computeWithWave(S::CSSplatSparks, S::CSSplatSparksWave, {t(0), t(1), t(2), img(4), b(1), b(2)}),
        compute(S::CSPrepareSmoke, {t(0), t(1), tex(3), t(5), t(6), s(0), u(0), u(1), u(2), b(1), b(2)}),
        compute(S::CSScatterPuffs, {t(0), t(3), u(0), u(1), u(3), b(1), b(2)}),
        computeWithWave(S::CSSplatPuffs, S::CSSplatPuffsWave,
                        {t(0), t(1), t(2), tex(4), s(2), img(4), b(1), b(2)}),
    };
}

// Adds the register to the base of its class. u(4) and img(4) get the same binding number,
// kUavBindingBase + 4, but different descriptor types.
GpuBinding toBinding(const BindingSpec& spec, const VkSampler* samplers) {
    switch (spec.slot) {
    case Slot::BufferSrv:
        return {kSrvBindingBase + spec.reg, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER};
    case Slot::TextureSrv:
        return {kSrvBindingBase + spec.reg, VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE};
    case Slot::BufferUav:
        return {kUavBindingBase + spec.reg, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER};
    case Slot::ImageUav:
        return {kUavBindingBase + spec.reg, VK_DESCRIPTOR_TYPE_STORAGE_IMAGE};
    case Slot::Sampler:
        // The register doubles as the index into the static samplers, so it must stay below
        // kStaticSamplerCount: 0 is linear and 1 nearest, both clamped, and 2 is linear and
        // repeating.
        return {kSamplerBindingBase + spec.reg, VK_DESCRIPTOR_TYPE_SAMPLER, samplers[spec.reg]};
    // Constants leave the switch for the final return, so the function returns a binding on each
    // path.
    case Slot::Constants:
        break;
    }
    return {kConstantBindingBase + spec.reg, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER};
}

VkResult createSampler(const GpuDevice& device, VkFilter filter, VkSamplerAddressMode mode, VkSampler& out) {
    VkSamplerCreateInfo info{VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
    info.magFilter = filter;
    info.minFilter = filter;
    info.mipmapMode =
        filter == VK_FILTER_LINEAR ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
    info.addressModeU = mode;
    info.addressModeV = mode;
    info.addressModeW = mode;
    info.mipLodBias = 0.0f;
    // The structure starts zeroed, and a maxLod of 0 would hold sampling to the first mip level.
    info.maxLod = VK_LOD_CLAMP_NONE;
    info.borderColor = VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK;
    return device.fn->vkCreateSampler(device.device, &info, nullptr, &out);
}

// Gives the description that a specialised program is built from. Composites and BloomDown reuse
// their table entry and differ only by the values applied later; the others are described here.
// The entry is returned as a copy because the table is local.
PipelineSpec variantSpec(VariantProgram program, VkFormat bloomFormat) {
    const std::vector<PipelineSpec> table = pipelineSpecs(bloomFormat);
    switch (program) {
    case VariantProgram::CompositeSdr:
        return table[kPipelineCompositeSdr];
    case VariantProgram::CompositeHdr:
        return table[kPipelineCompositeHdr];
    case VariantProgram::SkyBackground:
        return compute(ShaderId::CSSkyBackground, {t(0), img(0), b(1), b(2)});
    case VariantProgram::Skyline:
        return compute(ShaderId::CSSkyline, {u(1), b(1)});
    case VariantProgram::BloomDown:
        return table[kPipelineBloomDown];
    case VariantProgram::BloomDownGroups:
        return compute(ShaderId::CSBloomDown, {tex(0), s(0), s(1), img(0), b(2)});
    case VariantProgram::BloomUpGroups:
        return compute(ShaderId::CSBloomUp, {tex(0), tex(1), s(0), s(1), img(0), b(2)});
    case VariantProgram::BloomUpDoubleGroups:
        return compute(ShaderId::CSBloomUpDouble, {tex(0), tex(1), s(0), s(1), img(0), b(2)});
    case VariantProgram::BloomFold:
        return drawing(ShaderId::VSBloom, ShaderId::PSBloomFold, foldTargets(),
                       {tex(0), tex(1), tex(2), tex(3), s(0), s(1), b(2)});
    case VariantProgram::BloomUpDouble:
        break;
    }
    return drawing(ShaderId::VSBloom, ShaderId::PSBloomUpDouble, bloomLevel(bloomFormat),
                   {tex(0), tex(1), s(0), s(1), b(2)});
}

// The packed format is taken only if it can do all of this: the bloom levels are drawn into by
// some programs, written as storage images by others, and sampled with linear filtering.
constexpr VkFormatFeatureFlags kBloomFeatures =
    VK_FORMAT_FEATURE_COLOR_ATTACHMENT_BIT | VK_FORMAT_FEATURE_STORAGE_IMAGE_BIT |
    VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT | VK_FORMAT_FEATURE_SAMPLED_IMAGE_FILTER_LINEAR_BIT |
    VK_FORMAT_FEATURE_TRANSFER_SRC_BIT | VK_FORMAT_FEATURE_TRANSFER_DST_BIT;

// The format a compute program's storage images really have (the compiler
// declares 32-bit float channels), or 0 when it writes none of that kind.
uint32_t storageImageFormat(ShaderId id, VkFormat bloomFormat) {
    // Each program with an img binding must be listed here. One that is left out gets 0, is not
    // patched, and keeps the 32-bit float declaration, which does not match a half-float or packed
    // image.
    switch (id) {
    case ShaderId::CSPersist:
    case ShaderId::CSSkyBackground:
    case ShaderId::CSSplatSparks:
    case ShaderId::CSSplatSparksWave:
    case ShaderId::CSSplatPuffs:
    case ShaderId::CSSplatPuffsWave:
        return kSpirvFormatRgba16f;
    case ShaderId::CSBloomDown:
    case ShaderId::CSBloomUp:
    case ShaderId::CSBloomUpDouble:
        return bloomFormat == kPackedBloomFormat ? kSpirvFormatR11fG11fB10f : kSpirvFormatRgba16f;
    default:
        return 0;
    }
}

// One pipeline of `spec`, with `first` as its (compute or vertex) program.
VkResult buildProgram(const GpuDevice& device, const PipelineSpec& spec, ShaderId first, VkFormat bloomFormat,
                      const VkSampler* samplers, std::span<const int32_t> specialization, GpuProgram& out) {
    std::vector<GpuBinding> bindings;
    for (const BindingSpec& binding : spec.bindings) {
        bindings.push_back(toBinding(binding, samplers));
    }
    const ShaderCode code = shaderCode(first);
    if (spec.graphics) {
        // The specialisation values go to the pixel program; the vertex program gets none. In a
        // compute pipeline they go to the one program there is.
        const ShaderCode pixel = shaderCode(spec.pixel);
        return createGraphicsProgram(device, {code.spirv, code.entryPoint},
                                     {pixel.spirv, pixel.entryPoint, specialization}, std::move(bindings),
                                     spec.state, out);
    }
    // Storage programs are built from a patched copy of their SPIR-V. For CSBloomUp with the
    // packed bloom format, Rgba32f is replaced by R11fG11fB10f.
    if (const uint32_t format = storageImageFormat(first, bloomFormat); format != 0) {
        const std::vector<uint32_t> patched = withStorageImageFormat(code.spirv, kSpirvFormatRgba32f, format);
        return createComputeProgram(device, patched, std::move(bindings), out, code.entryPoint,
                                    specialization);
    }
    return createComputeProgram(device, code.spirv, std::move(bindings), out, code.entryPoint,
                                specialization);
}

} // namespace

// Names the compute or vertex program of a pipeline. The default bloom format is good enough
// because it does not influence the programs. at() throws for a number outside the table, and -1
// becomes a huge index and throws as well.
ShaderId pipelineProgram(int pipeline, bool waveOps) {
    const std::vector<PipelineSpec> specs = pipelineSpecs();
    const PipelineSpec& spec = specs.at(static_cast<size_t>(pipeline));
    return waveOps ? spec.waveVariant : spec.program;
}

// Builds the samplers, the pipeline table and the first variants, in that order, because each step
// uses the results of the one before. `error` may be null. On failure the objects already made
// stay in the members, where releasePipelines finds them.
bool Renderer::createPipelines(std::wstring* error) {
    auto fail = [&](const wchar_t* text) {
        if (error != nullptr) {
            *error = text;
        }
        return false;
    };
    // The counterpart of a root signature's static samplers: made once and
    // pushed with every pass's views.
    const VkResult samplerResults[kStaticSamplerCount] = {
        createSampler(device, VK_FILTER_LINEAR, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE, staticSamplers[0]),
        createSampler(device, VK_FILTER_NEAREST, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE, staticSamplers[1]),
        createSampler(device, VK_FILTER_LINEAR, VK_SAMPLER_ADDRESS_MODE_REPEAT, staticSamplers[2]),
    };
    for (const VkResult result : samplerResults) {
        if (result != VK_SUCCESS) {
            checkResult(result, L"static sampler creation");
            return fail(L"Root signature creation failed.");
        }
    }

    // The format has to be settled before the first build, since it goes into the bloom pipelines'
    // targets and the patched storage formats, and variantProgram reads it later.
    bloomFormat = formatSupports(device, kPackedBloomFormat, kBloomFeatures) ? kPackedBloomFormat
                                                                             : kFallbackBloomFormat;
    bool allCreated = true;
    const std::vector<PipelineSpec> specs = pipelineSpecs(bloomFormat);
    // A failure does not end the loop, so the log names each pipeline the driver rejects and not
    // just the first.
    for (int i = 0; i < kPipelineCount; ++i) {
        const ShaderId first = pipelineProgram(i, waveOpsUsed);
        const VkResult result = buildProgram(device, specs[static_cast<size_t>(i)], first, bloomFormat,
                                             staticSamplers, {}, pipelines[i]);
        if (result != VK_SUCCESS) {
            logMessage(L"renderer: pipeline %d (%ls) failed: %ls", i,
                       toWide(shaderCode(first).entryPoint).c_str(), vulkanResultText(result).c_str());
            allCreated = false;
        }
    }
    // The programs beyond the table (the sky background in its plainest
    // form), so that a driver that rejects one fails here like any pipeline.
    for (const VariantProgram program :
         {VariantProgram::SkyBackground, VariantProgram::Skyline, VariantProgram::BloomUpDouble,
          VariantProgram::BloomUpGroups, VariantProgram::BloomUpDoubleGroups, VariantProgram::BloomFold}) {
        // The results stay in programVariants, so a later request with no values finds them
        // without a new build.
        if (variantProgram(program, {}) == nullptr) {
            allCreated = false;
        }
    }
    // Indirect arguments need no object in Vulkan; the layouts are the strides.
    dispatchSignature = {kDispatchArgumentStride, true};
    drawSignature = {kDrawArgumentStride, true};
    if (!allCreated) {
        return fail(L"Pipeline creation failed (the GPU driver rejected a shader).");
    }
    return true;
}

// Returns the program specialised with `values`, building it on the first request, which makes
// that call far slower than a lookup. The result is null when the build failed, so callers must
// check it. The pointer leads into programVariants and is dead once releasePipelines has run.
const GpuProgram* Renderer::variantProgram(VariantProgram program, std::span<const int32_t> values) {
    for (const ProgramVariant& variant : programVariants) {
        // The key is the program and the exact list of values, length included: {1} and {1, 0} are
        // two variants even if the second value equals the shader's default.
        if (variant.program == program &&
            std::equal(values.begin(), values.end(), variant.values.begin(), variant.values.end())) {
            return variant.failed ? nullptr : &variant.built;
        }
    }
    ProgramVariant variant;
    variant.program = program;
    variant.values.assign(values.begin(), values.end());
    const PipelineSpec spec = variantSpec(program, bloomFormat);
    const VkResult result =
        buildProgram(device, spec, spec.program, bloomFormat, staticSamplers, values, variant.built);
    if (result != VK_SUCCESS) {
        logMessage(L"renderer: specialised %ls failed: %ls",
                   toWide(shaderCode(spec.pixel).entryPoint).c_str(), vulkanResultText(result).c_str());
        // The failed variant is kept as well, so later requests get null at once instead of a new
        // build and another log line each time.
        variant.failed = true;
    }
    programVariants.push_back(std::move(variant));
    return programVariants.back().failed ? nullptr : &programVariants.back().built;
}

// Destroys the programs in reverse order of creation, then the samplers their bindings were made
// with. Vulkan requires that the GPU has finished the work using them. Failed variants are in the
// list too and are passed to destroyGpuProgram like the rest.
void Renderer::releasePipelines() {
    for (auto variant = programVariants.rbegin(); variant != programVariants.rend(); ++variant) {
        destroyGpuProgram(device, variant->built);
    }
    programVariants.clear();
    for (int i = kPipelineCount - 1; i >= 0; --i) {
        destroyGpuProgram(device, pipelines[i]);
    }
    dispatchSignature = {};
    drawSignature = {};
    for (VkSampler& sampler : staticSamplers) {
        if (sampler != VK_NULL_HANDLE) {
            device.fn->vkDestroySampler(device.device, sampler, nullptr);
            // With the handle cleared, a second call skips this sampler instead of destroying it
            // twice.
            sampler = VK_NULL_HANDLE;
        }
    }
}

} // namespace vl
