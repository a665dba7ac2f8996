#pragma once
// The order in which the sound output makes its voices and the formats it
// makes them with. XAudio2 converts a source voice's rate once, to the rate
// that all of its destinations share, so a source voice that sends to the
// mastering voice and the reverb submix can only be created when both run at
// one rate: the submix takes the mastering voice's rate, whatever the device
// gave it. The platform supplies the steps; a stand-in mixer tests the order.

#include <cstdint>

namespace vl {

// A voice's input format; 0 asks for the device's own.
struct VoiceFormat {
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
};

// The mixer operations, each on `context`. Codes are HRESULTs: negative fails.
struct MixerSteps {
    void* context = nullptr;
    // Creates the mastering voice and reports the format it runs at.
    int32_t (*createMaster)(void* context, VoiceFormat requested, VoiceFormat& actual) = nullptr;
    // Optional; logs its own unavailability.
    void (*addLimiter)(void* context, uint32_t channels) = nullptr;
    // Creates the reverb submix; a failure leaves the output without reverb.
    int32_t (*createReverb)(void* context, VoiceFormat format) = nullptr;
    // Creates source voice `index`, sending to the master and, when `toReverb`, to the reverb.
    int32_t (*createSource)(void* context, int index, bool toReverb) = nullptr;
};

struct VoiceGraph {
    uint32_t channels = 2;   // output channels of the mastering voice, at least 1
    uint32_t sampleRate = 0; // the mastering voice's rate, shared by the reverb
    bool reverb = false;
};

// The mastering voice asked for first: stereo at the sound bank's rate.
VoiceFormat preferredMasterFormat();
// The reverb submix: stereo at the mastering voice's rate.
VoiceFormat reverbFormat(const VoiceGraph& graph);

// Master (preferred format, else the device's own), limiter, reverb and
// `voiceCount` source voices, in that order. False, with the failed step
// logged, when the master or a source voice cannot be made; what was made is
// left for the caller to free.
bool buildVoiceGraph(const MixerSteps& steps, int voiceCount, VoiceGraph& graph);

} // namespace vl
