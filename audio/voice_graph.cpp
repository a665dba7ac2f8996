/*
 * Builds the output voices through the function pointers of MixerSteps, so the same sequence runs
 * on any mixer behind them. The format that the master reports is stored in the graph first, and
 * the limiter, the reverb and the sources then take their parameters from it.
 */
#include "audio/voice_graph.h"

#include "audio/sound_bank.h"
#include "core/log.h"

#include <algorithm>

namespace vl {
namespace {

bool failed(int32_t code) {
    return code < 0;
}

bool createMaster(const MixerSteps& steps, VoiceGraph& graph) {
    VoiceFormat actual;
    int32_t code = steps.createMaster(steps.context, preferredMasterFormat(), actual);
    if (failed(code)) {
        // Drops anything the refused attempt may have written, so the fallback starts from zeros.
        actual = {};
        code = steps.createMaster(steps.context, VoiceFormat{}, actual);
    }
    if (failed(code)) {
        logMessage(L"audio: no audio device (CreateMasteringVoice 0x%08X)", static_cast<unsigned>(code));
        return false;
    }
    // Keeps the channel count at least 1 even if the mixer reports 0.
    graph.channels = std::max(actual.channels, 1u);
    graph.sampleRate = actual.sampleRate;
    return true;
}

} // namespace

VoiceFormat preferredMasterFormat() {
    return {2, static_cast<uint32_t>(kSoundSampleRate)};
}

VoiceFormat reverbFormat(const VoiceGraph& graph) {
    return {2, graph.sampleRate};
}

bool buildVoiceGraph(const MixerSteps& steps, int voiceCount, VoiceGraph& graph) {
    // Clears the result of an earlier build, so a failed master leaves the defaults.
    graph = {};
    if (!createMaster(steps, graph)) {
        return false;
    }
    steps.addLimiter(steps.context, graph.channels);
    graph.reverb = !failed(steps.createReverb(steps.context, reverbFormat(graph)));
    if (!graph.reverb) {
        logMessage(L"audio: reverb submix unavailable");
    }
    for (int i = 0; i < voiceCount; ++i) {
        const int32_t code = steps.createSource(steps.context, i, graph.reverb);
        if (failed(code)) {
            logMessage(L"audio: CreateSourceVoice failed 0x%08X", static_cast<unsigned>(code));
            return false;
        }
    }
    return true;
}

} // namespace vl
