// The voice graph against a stand-in mixer that keeps XAudio2's rule: a
// source voice's destinations must all run at one sample rate.

#include "audio/voice_graph.h"

#include "core/log.h"
#include "core/tests/test_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace vl {
namespace {

constexpr int32_t kNotFound = static_cast<int32_t>(0x88890017u);    // no audio endpoint
// Both codes have the top bit set, so as signed 32-bit values they are negative, which is how the
// code under test tells failure from success.
constexpr int32_t kInvalidCall = static_cast<int32_t>(0x88960001u); // XAUDIO2_E_INVALID_CALL

// The case tables fill this by position, so the order of the fields matters: {2, 44100, true,
// true} sets channels, rate, present and ownRateOnly, and leaves the other fields at their
// defaults.
struct Device {
    uint32_t channels = 2;
    uint32_t rate = 48000;
    bool present = true;
    bool ownRateOnly = false; // refuses any other rate than its own
    bool reverbAvailable = true;
    // Index of the source voice that is refused. Indexes count up from 0, so -1 refuses none.
    int failingSource = -1;
};

// The device stays the first member because the tests write StandInMixer mixer{c.device}; the
// rates and counters then start at zero for each case.
struct StandInMixer {
    Device device;
    uint32_t masterRate = 0;
    uint32_t reverbRate = 0;
    int masterAttempts = 0;
    int sources = 0;
    int reverbSends = 0;

    // A zero in the request takes the device's value. For a device held at 44100, a request for
    // 48000 is refused and a request for 0 runs at 44100. The attempt is counted before the
    // refusal, so a fallback shows as two attempts.
    int32_t createMaster(VoiceFormat requested, VoiceFormat& actual) {
        ++masterAttempts;
        const uint32_t rate = requested.sampleRate != 0 ? requested.sampleRate : device.rate;
        if (!device.present || (device.ownRateOnly && rate != device.rate)) {
            return kNotFound;
        }
        masterRate = rate;
        actual = {requested.channels != 0 ? requested.channels : device.channels, rate};
        return 0;
    }

    int32_t createReverb(VoiceFormat format) {
        if (!device.reverbAvailable) {
            return kInvalidCall;
        }
        reverbRate = format.sampleRate;
        return 0;
    }

    int32_t createSource(int index, bool toReverb) {
        // The rates are compared only for a voice that sends to the reverb, so a graph without a
        // reverb can still create its sources.
        if (index == device.failingSource || (toReverb && reverbRate != masterRate)) {
            return kInvalidCall;
        }
        // Only voices that were really created are counted.
        ++sources;
        reverbSends += toReverb ? 1 : 0;
        return 0;
    }
};

// The lambdas capture nothing, which lets them convert to plain function pointers. The mixer
// travels through the context pointer instead, so it must outlive the returned steps.
MixerSteps stepsOf(StandInMixer& mixer) {
    MixerSteps steps;
    steps.context = &mixer;
    steps.createMaster = [](void* c, VoiceFormat requested, VoiceFormat& actual) {
        return static_cast<StandInMixer*>(c)->createMaster(requested, actual);
    };
    steps.addLimiter = [](void*, uint32_t) {};
    steps.createReverb = [](void* c, VoiceFormat format) {
        return static_cast<StandInMixer*>(c)->createReverb(format);
    };
    steps.createSource = [](void* c, int index, bool toReverb) {
        return static_cast<StandInMixer*>(c)->createSource(index, toReverb);
    };
    return steps;
}

TEST(VoiceGraph, ReverbRunsAtTheMasteringVoicesRate) {
    struct Case {
        const char* name;
        Device device;
        int masterAttempts;
        uint32_t channels, rate;
    };
    const Case cases[] = {
        {"stereo at the bank's rate", {}, 1, 2, 48000},
        {"device at 44.1 kHz that takes 48 kHz", {2, 44100}, 1, 2, 48000},
        {"device held at its own 44.1 kHz", {2, 44100, true, true}, 2, 2, 44100},
        {"5.1 device held at 96 kHz", {6, 96000, true, true}, 2, 6, 96000},
        {"mono device held at 22.05 kHz", {1, 22050, true, true}, 2, 1, 22050},
    };
    for (const Case& c : cases) {
        StandInMixer mixer{c.device};
        VoiceGraph graph;
        ASSERT_TRUE(buildVoiceGraph(stepsOf(mixer), 32, graph)) << c.name;
        EXPECT_EQ(mixer.masterAttempts, c.masterAttempts) << c.name;
        EXPECT_EQ(graph.channels, c.channels) << c.name;
        EXPECT_EQ(graph.sampleRate, c.rate) << c.name;
        EXPECT_EQ(mixer.reverbRate, c.rate) << c.name;
        EXPECT_TRUE(graph.reverb) << c.name;
        EXPECT_EQ(mixer.sources, 32) << c.name;
        EXPECT_EQ(mixer.reverbSends, 32) << c.name;
    }
}

TEST(VoiceGraph, FailuresAreLoggedAndOnlyTheReverbIsOptional) {
    struct Case {
        const char* name;
        Device device;
        bool built;
        int sources;
        const char* logged;
    };
    // In the last row failingSource is 5: voices 0 to 4 are created, voice 5 is refused and the
    // build stops, which leaves five sources.
    const Case cases[] = {
        {"no reverb", {2, 48000, true, false, false}, true, 32, "audio: reverb submix unavailable"},
        {"no device",
         {2, 48000, false},
         false,
         0,
         "audio: no audio device (CreateMasteringVoice 0x88890017)"},
        {"a source voice fails",
         {2, 48000, true, false, true, 5},
         false,
         5,
         "audio: CreateSourceVoice failed 0x88960001"},
    };
    for (const Case& c : cases) {
        test::TestFolder folder;
        const std::wstring logPath = folder.file(L"log.txt");
        openLogFile(logPath);
        StandInMixer mixer{c.device};
        VoiceGraph graph;
        EXPECT_EQ(buildVoiceGraph(stepsOf(mixer), 32, graph), c.built) << c.name;
        // Closed before the file is read back below.
        closeLogFile();
        EXPECT_EQ(mixer.sources, c.sources) << c.name;
        EXPECT_NE(test::readRaw(logPath).find(c.logged), std::string::npos) << c.name;
    }
}

} // namespace
} // namespace vl
