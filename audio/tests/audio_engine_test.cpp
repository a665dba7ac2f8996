// The engine's life cycle against the silent output of the native build.

#include "audio/audio_engine_impl.h"
#include "show/panorama_layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vl {
namespace {

// Polls for at most 6000 × 50 ms, five minutes, and then reads the flag once more, so a synthesis
// that never finishes makes the caller's assertion fail instead of hanging the run.
bool waitForBank(AudioEngine::Impl& impl) {
    for (int i = 0; i < 6000 && !impl.bankReady.load(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return impl.bankReady.load();
}

TEST(AudioEngineLife, StopDuringSynthesisEndsTheThreadAndFreesEverything) {
    auto audio = createAudioEngine();
    ASSERT_TRUE(audio->start(AudioSettings{}));
    AudioEngine::Impl& impl = audio->impl();
    EXPECT_TRUE(impl.enabled.load());
    audio->stop(); // long before 84 sounds are done
    EXPECT_FALSE(impl.bankReady.load());
    EXPECT_FALSE(impl.enabled.load());
    EXPECT_FALSE(impl.bankThread.joinable());
    for (const auto& sound : impl.bank.sounds) EXPECT_TRUE(sound.empty());
}

TEST(AudioEngineLife, PlaysOnceTheBankIsReadyAndStartsAgainAfterStop) {
    auto audio = createAudioEngine();
    AudioSettings settings;
    // The burst is about 360 m away, a little over a second at 343 m/s. With the delay on it would
    // not be due in the pass at 1.0.
    settings.distanceDelay = false;
    ASSERT_TRUE(audio->start(settings));
    AudioEngine::Impl& impl = audio->impl();
    ASSERT_TRUE(waitForBank(impl));

    AudioEvent burst;
    burst.kind = kAudioBurst;
    burst.time = 1.0;
    burst.position = {0, 200, 300};
    burst.strength = 0.7f;
    const PanoramaLayout layout;
    handOverSoundEvents(*audio, std::span(&burst, 1), layout);
    scheduleSounds(*audio, 1.0);
    // With no voice busy yet, the first free slot is voice 0, and a nonzero mark means that it was
    // given the burst.
    EXPECT_NE(impl.voices[0].busyId.load(), 0u);

    // No scheduling pass follows this hand-over, so the event is still pending when stop runs,
    // which has to empty the queue as well as free the voice and the bank.
    handOverSoundEvents(*audio, std::span(&burst, 1), layout);
    audio->stop();
    EXPECT_TRUE(impl.pending.empty());
    EXPECT_EQ(impl.voices[0].busyId.load(), 0u);
    for (const auto& sound : impl.bank.sounds) EXPECT_TRUE(sound.empty());

    ASSERT_TRUE(audio->start(settings));
    EXPECT_TRUE(impl.enabled.load());
    EXPECT_FALSE(impl.deviceLost.load());
} // the destructor stops a running engine

TEST(AudioEngineLife, MasterVolumeIsClamped) {
    const std::pair<float, float> cases[] = {{0.7f, 0.7f}, {1.3f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f}};
    for (const auto& [volume, applied] : cases) {
        AudioSettings settings;
        settings.volume = volume;
        EXPECT_EQ(masterVolume(settings), applied) << volume;
    }
}

} // namespace
} // namespace vl
