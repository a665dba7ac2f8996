#pragma once
// The program's sound output. The host owns one AudioEngine per screensaver
// run or watch window and lends it to the engine, which hands over the show's
// sound events and schedules voices every frame. Every failure is logged and
// leaves the program silent; nothing in the show depends on sound.

#include "show/show_records.h"

#include <memory>
#include <span>

namespace vl {

struct PanoramaLayout;

struct AudioSettings {
    float volume = 0.7f;        // master volume 0..1
    bool distanceDelay = true;  // delay sounds by their distance at the speed of sound
    bool crackleSound = true;   // play crackle events
};

// Main thread only: start, stop and destruction.
class AudioEngine {
public:
    struct Impl;

    AudioEngine();
    ~AudioEngine(); // the teardown of stop()
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Opens the output, creates the voices and starts the sound synthesis
    // thread; false (logged, silent, already torn down) when any step fails.
    bool start(const AudioSettings& settings);
    // Full teardown: joins the synthesis thread, frees voices, bank and queues. Can be started again.
    void stop();

    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// A new engine that has not touched the sound output yet.
std::unique_ptr<AudioEngine> createAudioEngine();

// Frame side, main thread. Turns the frame's sound events into sounds seen
// from the listener and queues them; `layout` gives the horizontal span of the
// views for the pan.
void handOverSoundEvents(AudioEngine& audio, std::span<const AudioEvent> events, const PanoramaLayout& layout);

// Frame side, main thread, after the hand-over: schedules the queued sounds by
// their arrival at the listener and starts the loudest due ones. `showTime` is
// the show clock of this frame.
void scheduleSounds(AudioEngine& audio, double showTime);

} // namespace vl
