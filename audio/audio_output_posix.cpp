// The native build has no sound output: the engine runs against a silent
// output that accepts every voice, so its scheduling can run and be tested.

#include "audio/audio_engine_impl.h"

namespace vl {

bool startAudioOutput(AudioEngine::Impl& impl) {
    impl.channels = 2;
    impl.reverbAvailable = false;
    return true;
}

void stopAudioOutput(AudioEngine::Impl&) {}

bool startOutputVoice(AudioEngine::Impl&, const VoiceStart&) { return true; }

} // namespace vl
