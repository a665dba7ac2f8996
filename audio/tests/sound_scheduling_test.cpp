/*
 * Runs the scheduler on a hand-built engine state, with no synthesis thread and no device. Sounds
 * are put into the pending queue, a pass at a chosen show time moves them to the schedule and
 * starts the due ones, and a recording starter keeps each request for the checks. Gain, size
 * class, hand-over and voice release are also tested directly as plain functions. Show time and
 * the steady clock are separate arguments, so lateness and voice age can be set independently.
 * Each fixture test gets a fresh state, but a loop over cases inside one test has to reset what it
 * touched.
 */
#include "audio/audio_engine_impl.h"
#include "show/panorama_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <thread>

namespace vl {
namespace {

constexpr int64_t kSecond = 1'000'000'000;

// An engine state with a bank of one-second sounds, as after a finished synthesis,
// and an output that records what it was asked to start.
struct SchedulerFixture : ::testing::Test {
    AudioEngine::Impl impl;
    std::vector<VoiceStart> started;
    // Makes the starter report failure; the request is recorded all the same.
    bool outputFails = false;

    SchedulerFixture() {
        impl.enabled = true;
        impl.bankReady = true;
        impl.settings.distanceDelay = false; // the delay has its own test
        // 48000 samples are one second at the 48 kHz rate, so the duration of a started sound is
        // simply 1 / ratio.
        for (auto& sound : impl.bank.sounds) sound.assign(48000, 1000);
    }

    // The starter holds a plain function pointer, so the lambda cannot capture anything and the
    // fixture travels through the context pointer. The recorded spans still point into the bank of
    // this fixture.
    VoiceStarter starter() {
        return {this, [](void* context, const VoiceStart& start) {
                    auto* self = static_cast<SchedulerFixture*>(context);
                    self->started.push_back(start);
                    return !self->outputFails;
                }};
    }

    // Writes to the pending queue directly, past queueSoundEvents with its limit and its checks
    // for a silent engine. Tests can therefore queue more than 4096 sounds, or queue after a
    // device loss.
    void queue(int32_t kind, double time, float distance, float strength = 1.0f, int32_t count = 0,
               uint32_t seed = 1) {
        QueuedSound sound;
        sound.kind = kind;
        sound.time = time;
        sound.distance = distance;
        sound.strength = strength;
        sound.count = count;
        sound.seed = seed;
        impl.pending.push_back(sound);
    }

    // The clock only matters for the age of voices; most tests leave it at a fixed 100 s.
    void schedule(double now, int64_t clock = 100 * kSecond) {
        scheduleQueuedSounds(impl, now, clock, starter());
    }
};

// Time, pan, count and seed stay 0, so the sound is due from show time 0 when no delay applies.
QueuedSound soundAt(int32_t kind, float distance, float strength) {
    QueuedSound s;
    s.kind = kind;
    s.distance = distance;
    s.strength = strength;
    return s;
}

TEST(SoundGain, ByKindStrengthAndDistance) {
    struct Case {
        QueuedSound sound;
        float gain;
    };
    // Each expected gain is the kind's base × 100 / distance. For example, the report has a base
    // of 1.6, which at 400 m gives 1.6 × 0.25 = 0.4.
    const Case cases[] = {
        {soundAt(1, 100, 1), 1.12f},              // burst at 100 m
        {soundAt(1, 10, 1), 4.0f},                // 25 m floor gives 4.48, capped
        {soundAt(0, 50, 0.5f), 0.472f * 2},       // launch
        {soundAt(2, 400, 0.1f), 0.4f},            // report: strength does not matter
        {soundAt(3, 100, 1), 0.56f},
        {soundAt(4, 100, 1), 0.48f},
        {soundAt(5, 100, 1), 0.4f},
        {soundAt(6, 100, 1), 0.8f},
        {soundAt(9, 100, 1), 0.48f},              // unknown kind
        {soundAt(1, 100, NAN), 0.84f},            // strength 0.5 when not finite
        {soundAt(1, 100, 7), 1.12f},              // strength clamped
        {soundAt(1, NAN, 1), 1.12f / 200},        // distance 20000 when not finite
        {soundAt(1, 1e9f, 1), 1.12f / 200},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(eventGain(c.sound), c.gain, 1e-5f) << "kind " << c.sound.kind << " at " << c.sound.distance;
    }
}

TEST(SoundSizeClass, NearestReferenceWithTiesToTheSmaller) {
    struct Case {
        int32_t kind;
        float strength;
        int32_t count;
        int sizeClass;
    };
    // Counts 48 and 49 lie on either side of the boundary between the two upper classes, as
    // strengths 0.6 and 0.7 do for the other kinds.
    const Case cases[] = {
        {3, 0.9f, 31, 0},  // |31-22| = |31-40|: the smaller class
        {3, 0.9f, 48, 0 + 1},
        {3, 0.0f, 49, 2},
        {3, 0.9f, 0, 2},   // no count: by strength
        {1, 0.0f, 57, 0},  // count only counts for crackle
        {1, 0.6f, 0, 1},
        {1, 0.7f, 0, 2},
        {0, NAN, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(soundSizeClass(c.kind, c.strength, c.count), c.sizeClass)
            << c.kind << " " << c.strength << " " << c.count;
    }
}

TEST(SoundHandOver, DistanceAndPanFromTheListener) {
    PanoramaLayout layout; // left -1, right 1
    struct Case {
        Vec3 position;
        float distance, pan;
    };
    // Distances are taken from ear height: (30, 41.7, 0) is 30 across and 40 up, hence 50. The pan
    // is the horizontal angle mapped onto the layout's range; with -1 to 1 it equals the angle in
    // radians, so (-100, 100) gives -π/4.
    const Case cases[] = {
        {{0, 1.7f, 100}, 100, 0},
        {{30, 41.7f, 0}, 50, 1},          // far right: clamped
        {{-100, 1.7f, 100}, 141.42136f, -0.7853982f},
        {{NAN, 0, 0}, NAN, -1},           // not a number: hard left
    };
    for (const Case& c : cases) {
        AudioEvent event;
        event.position = c.position;
        const QueuedSound sound = queuedSoundFromEvent(event, layout);
        // NaN is not near anything, itself included, so it needs its own check.
        if (std::isnan(c.distance)) {
            EXPECT_TRUE(std::isnan(sound.distance));
        } else {
            EXPECT_NEAR(sound.distance, c.distance, 1e-3f);
        }
        EXPECT_NEAR(sound.pan, c.pan, 1e-5f);
    }
}

TEST_F(SchedulerFixture, HandOverKeepsAtMost4096PendingAndNothingWhenSilent) {
    std::vector<AudioEvent> events(5000);
    PanoramaLayout layout;
    queueSoundEvents(impl, events, layout);
    EXPECT_EQ(impl.pending.size(), kMaxPendingSounds);

    impl.pending.clear();
    // Device loss and a disabled engine are set one at a time, so that each is shown to block the
    // queue by itself.
    impl.deviceLost = true;
    queueSoundEvents(impl, events, layout);
    EXPECT_TRUE(impl.pending.empty());
    impl.deviceLost = false;
    impl.enabled = false;
    queueSoundEvents(impl, events, layout);
    EXPECT_TRUE(impl.pending.empty());
}

TEST_F(SchedulerFixture, DistantSoundArrivesAtTheSpeedOfSound) {
    impl.settings.distanceDelay = true;
    // 686 m at 343 m/s take 2 s, so a sound that leaves at 1.0 arrives at exactly 3.0. The pass at
    // that very time must already play it.
    queue(1, 1.0, 686.0f);
    schedule(2.99);
    EXPECT_TRUE(started.empty());
    schedule(3.0);
    ASSERT_EQ(started.size(), 1u);

    impl.settings.distanceDelay = false;
    queue(1, 4.0, 686.0f);
    schedule(4.0);
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(SchedulerFixture, OnlyTheEightLoudestOfAFramePlayLoudestFirst) {
    // 5 and 12 share no factor, so i * 5 % 12 yields each of 0 to 11 once: distances from 100 to
    // 650 m in mixed order. The eight loudest are those from 100 to 450 m.
    for (int i = 0; i < 12; ++i) queue(1, 0.0, 100.0f + 50.0f * float((i * 5) % 12)); // shuffled distances
    schedule(0.0);
    ASSERT_EQ(started.size(), 8u);
    for (std::size_t i = 0; i < started.size(); ++i) {
        EXPECT_NEAR(started[i].gain, 1.12f * 100.0f / (100.0f + 50.0f * float(i)), 1e-5f) << i;
    }
    started.clear();
    // 0.1 s is still within the 0.3 s lateness limit, so sounds kept back from the first pass
    // would play here.
    schedule(0.1);
    EXPECT_TRUE(started.empty()); // the four quietest never play
}

TEST_F(SchedulerFixture, SoundsThatCannotPlayAreDropped) {
    struct Case {
        const char* what;
        double time, now;
        int32_t kind;
        bool bankReady, crackleSound;
    };
    const Case cases[] = {
        {"later than 0.3 s", 1.0, 1.31, 1, true, true},
        {"due before the bank is ready", 1.0, 1.0, 1, false, true},
        {"crackle switched off", 1.0, 1.0, 3, true, false},
    };
    for (const Case& c : cases) {
        started.clear();
        impl.scheduled.clear();
        // Resets the clock that the scheduler remembers, so that the time of the previous case
        // cannot look like a step back.
        impl.lastClock = 0;
        impl.bankReady = c.bankReady;
        impl.settings.crackleSound = c.crackleSound;
        impl.settings.distanceDelay = false;
        queue(c.kind, c.time, 100.0f);
        schedule(c.now);
        // A second pass with the bank ready tells a dropped sound from one that merely waits: 0.01
        // s later, the last two cases would still be in time to play.
        impl.bankReady = true;
        schedule(c.now + 0.01);
        EXPECT_TRUE(started.empty()) << c.what;
        EXPECT_TRUE(impl.scheduled.empty()) << c.what;
    }
}

TEST_F(SchedulerFixture, ShowRestartForgetsTheOldShowsSounds) {
    impl.settings.distanceDelay = true;
    queue(1, 9.0, 343.0f); // arrives at 10 s
    schedule(5.0);
    ASSERT_EQ(impl.scheduled.size(), 1u);
    // From 5.0 back to 0.0 is more than the 0.5 s that counts as a restart; further down, 9.8 to
    // 9.5 is only 0.3 s and must leave the schedule alone.
    schedule(0.0); // the show started again
    EXPECT_TRUE(impl.scheduled.empty());
    // The old arrival time: a sound that survived the restart would be due right now.
    schedule(10.0);
    EXPECT_TRUE(started.empty());

    queue(1, 9.0, 343.0f); // a small step back is not a restart
    schedule(9.8);
    schedule(9.5);
    EXPECT_EQ(impl.scheduled.size(), 1u);
}

TEST_F(SchedulerFixture, ScheduleHoldsAtMost4096) {
    // Show time 50 is far from due, so nothing leaves the schedule by being played and its size
    // shows the limit alone.
    for (int i = 0; i < 5000; ++i) queue(1, 50.0, 100.0f);
    schedule(0.0);
    EXPECT_EQ(impl.scheduled.size(), kMaxScheduledSounds);
    EXPECT_TRUE(impl.work.empty());
}

TEST_F(SchedulerFixture, EventsWaitWhileTheQueueIsLocked) {
    queue(1, 0.0, 100.0f);
    // The first promise tells that the other thread owns the mutex, the second lets it go. Without
    // the first, the pass could run before the lock is taken.
    std::promise<void> locked, release;
    std::thread holder([&] {
        std::lock_guard lock(impl.queueMutex);
        locked.set_value();
        release.get_future().wait();
    });
    locked.get_future().wait();
    // This call must return without waiting for the mutex. The holder is released only on the next
    // line, so a blocking lock would hang the test.
    schedule(0.0);
    release.set_value();
    holder.join();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(impl.pending.size(), 1u);
    // 0.05 s late is within the limit, so the delayed event still plays.
    schedule(0.05);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(SchedulerFixture, NothingIsScheduledAfterADeviceLoss) {
    queue(1, 0.0, 100.0f);
    impl.deviceLost = true;
    schedule(0.0);
    EXPECT_TRUE(started.empty());
    // The event stays pending because the pass ends before it takes anything from the queue.
    EXPECT_EQ(impl.pending.size(), 1u);
}

TEST_F(SchedulerFixture, QuietSoundIsSkippedWhenAllVoicesAreStillLouder) {
    for (VoiceState& voice : impl.voices) {
        voice.busyId = 99;
        voice.gain = 1.0f;
        voice.duration = 10.0;
        voice.startTime = 0;
    }
    // A voice counts with its gain times the share of its sound still to play. Voice 5 has 0.5 ×
    // 1, voice 9 has 1 × (10 - 8) / 10 = 0.2 and the rest have 1, so voice 9 is the one to beat.
    impl.voices[5].gain = 0.5f; // half its gain ...
    impl.voices[9].startTime = -8 * kSecond; // ... or most of its sound played: 0.2 remains
    queue(5, 0.0, 400.0f);  // gain 0.1
    schedule(0.0, 0);
    EXPECT_TRUE(started.empty());

    queue(5, 0.0, 100.0f);  // gain 0.4 beats the 0.2 left on voice 9
    schedule(0.01, 0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].voice, 9);
    EXPECT_TRUE(started[0].stopFirst);
    // The mark changes from 99 to the new serial, so a late buffer end of the replaced sound no
    // longer matches it.
    EXPECT_EQ(impl.voices[9].busyId.load(), started[0].serial);
}

TEST_F(SchedulerFixture, FreeVoicesAreTakenInSlotOrder) {
    impl.voices[0].busyId = 3;
    queue(1, 0.0, 100.0f);
    queue(1, 0.0, 200.0f);
    schedule(0.0);
    ASSERT_EQ(started.size(), 2u);
    // The nearer sound is the louder one and is planned first, so it gets the lower of the free
    // slots.
    EXPECT_EQ(started[0].voice, 1);
    EXPECT_EQ(started[1].voice, 2);
    EXPECT_FALSE(started[0].stopFirst);
    EXPECT_NE(started[0].serial, started[1].serial);
}

TEST_F(SchedulerFixture, FailedStartFreesTheVoice) {
    outputFails = true;
    queue(1, 0.0, 100.0f);
    schedule(0.0);
    ASSERT_EQ(started.size(), 1u);
    // The voice is marked busy before the output is asked to start it. After a failure no buffer
    // end will come to clear the mark, so the scheduler has to do it.
    EXPECT_EQ(impl.voices[std::size_t(started[0].voice)].busyId.load(), 0u);
}

TEST_F(SchedulerFixture, SerialSkipsZeroWhenItWraps) {
    // The next serial would be 0, which means a free voice, so 1 must follow.
    impl.voiceSerial = 0xFFFFFFFFu;
    queue(1, 0.0, 100.0f);
    schedule(0.0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].serial, 1u);
}

// A buffer end can arrive after its voice was given a newer sound. Clearing the mark without
// comparing serials would offer a voice that is still playing as free.
TEST(SoundVoices, LateBufferEndLeavesANewerSoundsMark) {
    VoiceState voice;
    voice.busyId = 7;
    releaseVoice(voice, 5); // the end of an older sound
    EXPECT_EQ(voice.busyId.load(), 7u);
    releaseVoice(voice, 7);
    EXPECT_EQ(voice.busyId.load(), 0u);
}

TEST_F(SchedulerFixture, MixPitchAndFilterOfAStartedSound) {
    struct Case {
        const char* what;
        uint32_t channels;
        bool reverb;
        float pan, distance;
        float matrix0, matrix1, send0, send1, cutoff;
    };
    const float k = 0.70710677f;
    // Each send is half the reverb amount times (1 + that side's pan gain): at 1600 m on the left,
    // 0.3 × 2 = 0.6 and 0.3 × 1 = 0.3. The cutoff falls as 20000 / (1 + distance / 150) with a
    // floor of 800 Hz, which 5000 m reaches since the formula gives about 583.
    const Case cases[] = {
        {"centre, near", 2, true, 0.0f, 100, k, k, (1 + k) * 0.09f, (1 + k) * 0.09f, 20000.0f / (1 + 100.0f / 150)},
        {"left, far", 2, true, -1.0f, 1600, 1, 0, 0.6f, 0.3f, 20000.0f / (1 + 1600.0f / 150)},
        {"right, very far", 6, true, 1.0f, 5000, 0, 1, 0.3f, 0.6f, 800},
        {"mono", 1, false, 0.0f, 25, 1.0f, 0, 0, 0, 20000},
    };
    for (const Case& c : cases) {
        started.clear();
        impl.channels = c.channels;
        impl.reverbAvailable = c.reverb;
        QueuedSound sound = soundAt(1, c.distance, 0.85f);
        sound.pan = c.pan;
        // Show times 10, 30, 50 and 70: they rise from case to case, so no pass looks like a
        // restart.
        sound.time = 10.0 + 20.0 * double(&c - cases);
        impl.pending.push_back(sound);
        schedule(sound.time);
        ASSERT_EQ(started.size(), 1u) << c.what;
        const VoiceStart& s = started[0];
        EXPECT_EQ(s.outputChannels, std::min(c.channels, 8u)) << c.what;
        EXPECT_NEAR(s.matrix[0], c.matrix0, 1e-4f) << c.what;
        if (c.channels > 1) {
            EXPECT_NEAR(s.matrix[1], c.matrix1, 1e-4f) << c.what;
        }
        // Only front left and right are fed; with six channels the remaining columns must stay
        // silent.
        for (uint32_t i = 2; i < 8; ++i) EXPECT_EQ(s.matrix[i], 0.0f) << c.what;
        EXPECT_EQ(s.reverbSend, c.reverb) << c.what;
        if (c.reverb) {
            EXPECT_NEAR(s.sends[0], c.send0, 1e-4f) << c.what;
            EXPECT_NEAR(s.sends[1], c.send1, 1e-4f) << c.what;
        }
        // The radian form reaches its limit of 1 at 8000 Hz, where 2 sin(π / 6) = 1. The near case
        // at 12000 Hz and the mono case therefore both compare with 1.
        EXPECT_NEAR(s.filterFrequency, std::min(2.0f * std::sin(3.14159265f * c.cutoff / 48000), 1.0f), 1e-4f) << c.what;
        // At its class's reference strength only the seed's jitter moves the pitch.
        EXPECT_GE(s.ratio, 0.96f) << c.what;
        EXPECT_LE(s.ratio, 1.04f) << c.what;
        const VoiceState& voice = impl.voices[std::size_t(s.voice)];
        EXPECT_NEAR(voice.duration, 1.0 / s.ratio, 1e-9) << c.what;
        // Frees the voice by hand, as no output is there to report the end of the buffer.
        impl.voices[std::size_t(s.voice)].busyId = 0;
    }
}

TEST_F(SchedulerFixture, StrengthBelowItsClassRaisesThePitch) {
    impl.pending.push_back(soundAt(1, 100, 0.0f)); // class 0, reference 0.15
    schedule(0.0);
    ASSERT_EQ(started.size(), 1u);
    // The pitch rises by half an octave per unit of strength below the reference: 2^(0.15 × 0.5)
    // is about 1.053. The seed's jitter of up to 4 % either way gives the range from 1.011 to
    // 1.096.
    const float jitterFree = std::exp2(0.15f * 0.5f);
    EXPECT_GE(started[0].ratio, jitterFree * 0.96f);
    EXPECT_LE(started[0].ratio, jitterFree * 1.04f);
}

TEST_F(SchedulerFixture, MissingSoundOrNegligibleGainIsSkipped) {
    // Empties exactly the sound that the next event would choose: kind 1, class 2 for strength 1,
    // and the variant from the low two bits of the hash of seed 1, the default of queue().
    impl.bank.sounds[SoundBank::index(1, 2, int(soundHash(1) & 3))].clear();
    queue(1, 0.0, 100.0f);                    // its sound is missing
    queue(0, 0.0, 20000.0f, 0.0f);            // gain 0.352 / 200 = 0.00176: still plays
    schedule(0.0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NEAR(started[0].gain, 0.00176f, 1e-6f);
}

} // namespace
} // namespace vl
