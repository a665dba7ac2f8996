// The XAudio2 output as the program meets it: it starts on the machine's
// default device, or declines with a logged reason, and never crashes.

#include "audio/audio_engine_impl.h"
#include "core/log.h"
#include "core/tests/test_folder.h"
#include "show/panorama_layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace vl {
namespace {

bool waitForBank(AudioEngine::Impl& impl) {
    for (int i = 0; i < 2400 && !impl.bankReady.load(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return impl.bankReady.load();
}

TEST(AudioOutput, StartsOrDeclinesCleanly) {
    test::TestFolder folder;
    const std::wstring logPath = folder.file(L"log.txt");
    openLogFile(logPath);
    auto audio = createAudioEngine();
    AudioEngine::Impl& impl = audio->impl();
    const bool started = audio->start(AudioSettings{});
    closeLogFile();
    if (!started) {
        std::printf("no sound output here: the engine declined\n");
        EXPECT_FALSE(impl.enabled.load());
        EXPECT_EQ(impl.output, nullptr);
        EXPECT_FALSE(impl.bankThread.joinable());
        EXPECT_NE(test::readRaw(logPath).find("audio: no audio device"), std::string::npos);
        return;
    }
    EXPECT_TRUE(impl.enabled.load());
    EXPECT_GE(impl.channels, 1u);
    std::printf("sound output: %u channels, reverb %s\n", unsigned(impl.channels),
                impl.reverbAvailable ? "on" : "unavailable");
    ASSERT_TRUE(waitForBank(impl));

    AudioEvent events[3];
    for (int i = 0; i < 3; ++i) {
        events[i].kind = i;
        events[i].time = 0.5;
        events[i].position = {float(i) * 50.0f, 150, 200};
        events[i].strength = 0.6f;
        events[i].seed = uint32_t(i) * 977u;
    }
    const PanoramaLayout layout;
    handOverSoundEvents(*audio, events, layout);
    scheduleSounds(*audio, 0.5); // not yet arrived: 250 m take 0.73 s
    scheduleSounds(*audio, 1.4);
    EXPECT_EQ(impl.voiceSerial, 3u);
    // Each voice is freed by the end of its buffer (sounds of a few seconds).
    int busy = 3;
    for (int i = 0; i < 600 && busy > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        busy = 0;
        for (const VoiceState& voice : impl.voices) busy += voice.busyId.load() != 0;
    }
    EXPECT_EQ(busy, 0);
    EXPECT_FALSE(impl.deviceLost.load());

    audio->stop();
    EXPECT_EQ(impl.output, nullptr);
    EXPECT_FALSE(impl.enabled.load());
    EXPECT_TRUE(audio->start(AudioSettings{})); // the device is still there
    audio->stop();
    EXPECT_FALSE(impl.bankReady.load()); // stopped during synthesis
}

} // namespace
} // namespace vl
