// The XAudio2 2.9 output: loaded at run time, a mastering voice with a
// limiter, a reverb submix and 32 mono source voices. The XAudio2 thread only
// touches atomics: a voice's busy mark (end of its buffer) and the engine's
// device-lost flag (critical error).

#include "audio/audio_engine_impl.h"
#include "audio/voice_graph.h"

#include "core/log.h"

#include <windows.h>
#include <mmdeviceapi.h>
#include <xaudio2.h>

#include <array>
#include <cstdint>

namespace vl {
namespace {

constexpr GUID kClsidMmDeviceEnumerator = {0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
constexpr GUID kIidMmDeviceEnumerator = {0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
constexpr GUID kClsidMasteringLimiter = {0xC4137916, 0x2BE1, 0x46FD, {0x85, 0x99, 0x44, 0x15, 0x36, 0xF4, 0x98, 0x56}};
constexpr UINT32 kNtddiWin10 = 0x0A000010;
constexpr UINT32 kSampleRate = UINT32(kSoundSampleRate);
constexpr UINT32 kEndOfStream = 0x0040; // XAUDIO2_END_OF_STREAM, missing from the mingw header

// The layouts XAudio2 2.9 expects for its built-in effects.
#pragma pack(push, 1)
struct ReverbParameters {
    float WetDryMix;
    UINT32 ReflectionsDelay;
    BYTE ReverbDelay, RearDelay, SideDelay;
    BYTE PositionLeft, PositionRight, PositionMatrixLeft, PositionMatrixRight;
    BYTE EarlyDiffusion, LateDiffusion;
    BYTE LowEQGain, LowEQCutoff, HighEQGain, HighEQCutoff;
    float RoomFilterFreq, RoomFilterMain, RoomFilterHF;
    float ReflectionsGain, ReverbGain, DecayTime, Density, RoomSize;
    BOOL DisableLateField;
};
#pragma pack(pop)
// Two 4-byte fields, 13 bytes, eight floats and a BOOL make 4 + 4 + 13 + 32 + 4 = 57. Without the
// packing the 13 bytes would be padded to 16 and the size would be 60, shifting the floats away
// from where the effect reads them.
static_assert(sizeof(ReverbParameters) == 57);

struct LimiterParameters {
    UINT32 Release;
    UINT32 Loudness;
};

using CreateWithVersionFn = HRESULT(WINAPI*)(IXAudio2**, UINT32, XAUDIO2_PROCESSOR, DWORD);
using CreateFn = HRESULT(WINAPI*)(IXAudio2**, UINT32, XAUDIO2_PROCESSOR);
using CreateReverbFn = HRESULT(WINAPI*)(IUnknown**);
using CreateFxFn = HRESULT(WINAPI*)(REFCLSID, IUnknown**, const void*, UINT32);

// xaudio2_9.dll and its entry points, loaded once per process and kept.
struct XAudio2Library {
    HMODULE module = nullptr;
    // Error of the failed load or of the failed lookup of a creation function; 0 when one was
    // found.
    DWORD loadError = 0;
    CreateWithVersionFn createWithVersion = nullptr;
    // Looked up just when createWithVersion is missing, so at most one of the two is set.
    CreateFn create = nullptr;
    // This and createFx may be null; the reverb or the limiter is then left out.
    CreateReverbFn createReverb = nullptr;
    CreateFxFn createFx = nullptr;
};

// Null when the export is missing. The casts check nothing, so T must match the export's real
// signature.
template <typename T>
T procAddress(HMODULE module, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const XAudio2Library& xaudio2Library() {
    // A static local is initialised once, even with several threads calling. A failed load is kept
    // too, so a later start reports the same error without trying again.
    static const XAudio2Library library = [] {
        XAudio2Library l;
        // Searches System32 alone, so a file of the same name beside the program is not picked up.
        l.module = LoadLibraryExW(L"xaudio2_9.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!l.module) {
            l.loadError = GetLastError();
            return l;
        }
        l.createWithVersion = procAddress<CreateWithVersionFn>(l.module, "XAudio2CreateWithVersionInfo");
        if (!l.createWithVersion) {
            l.create = procAddress<CreateFn>(l.module, "XAudio2Create");
            if (!l.create) l.loadError = GetLastError();
        }
        l.createReverb = procAddress<CreateReverbFn>(l.module, "CreateAudioReverb");
        l.createFx = procAddress<CreateFxFn>(l.module, "CreateFX");
        return l;
    }();
    return library;
}

// The callback object of one source voice.
struct Voice : IXAudio2VoiceCallback {
    IXAudio2SourceVoice* source = nullptr;
    // Must be set before the source voice exists, because OnBufferEnd dereferences it.
    VoiceState* state = nullptr;

    void STDMETHODCALLTYPE OnVoiceProcessingPassStart(UINT32) override {}
    void STDMETHODCALLTYPE OnVoiceProcessingPassEnd() override {}
    void STDMETHODCALLTYPE OnStreamEnd() override {}
    void STDMETHODCALLTYPE OnBufferStart(void*) override {}
    // A late end of an older sound never frees a voice given to a newer one.
    void STDMETHODCALLTYPE OnBufferEnd(void* context) override {
        // The context is the serial that startOutputVoice stored in the buffer, not a real
        // pointer.
        releaseVoice(*state, uint32_t(reinterpret_cast<uintptr_t>(context)));
    }
    void STDMETHODCALLTYPE OnLoopEnd(void*) override {}
    void STDMETHODCALLTYPE OnVoiceError(void*, HRESULT) override {}
};

struct EngineCallback : IXAudio2EngineCallback {
    std::atomic<bool>* deviceLost = nullptr;

    void STDMETHODCALLTYPE OnProcessingPassStart() override {}
    void STDMETHODCALLTYPE OnProcessingPassEnd() override {}
    void STDMETHODCALLTYPE OnCriticalError(HRESULT) override { deviceLost->store(true); }
};

} // namespace

// Each member starts null or false, so stopAudioOutput can free an output that was built halfway.
// XAudio2 keeps the addresses of the callback objects in here, so the struct must stay in place
// while the voices exist.
struct AudioOutput {
    bool comInitialized = false;
    bool limiterActive = false;
    // The thread that initialised COM, which is also the one that has to uninitialise it.
    DWORD comThread = 0;
    IXAudio2* xaudio = nullptr;
    IXAudio2MasteringVoice* master = nullptr;
    IXAudio2SubmixVoice* reverb = nullptr;
    EngineCallback callback;
    std::array<Voice, kVoiceCount> voices;
};

namespace {

// Without a default render endpoint XAudio2 may fail or even crash in
// CreateMasteringVoice, so a machine without sound is found out first.
bool defaultEndpointExists() {
    // Needs COM, which startAudioOutput initialises just before. The device is requested merely to
    // see whether there is one and is released at once; hr keeps the first failure, so a missing
    // enumerator and a missing endpoint end in the same log line.
    IMMDeviceEnumerator* enumerator = nullptr;
    HRESULT hr = CoCreateInstance(kClsidMmDeviceEnumerator, nullptr, CLSCTX_ALL, kIidMmDeviceEnumerator,
                                  reinterpret_cast<void**>(&enumerator));
    if (SUCCEEDED(hr)) {
        IMMDevice* device = nullptr;
        hr = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
        if (SUCCEEDED(hr)) device->Release();
        enumerator->Release();
    }
    if (FAILED(hr)) logMessage(L"audio: no audio device (GetDefaultAudioEndpoint 0x%08X)", unsigned(hr));
    return SUCCEEDED(hr);
}

bool createXAudio2(AudioOutput& out) {
    const XAudio2Library& library = xaudio2Library();
    // The result if no creation function was found: error 126 becomes 0x8007007E. Otherwise the
    // call below overwrites it.
    HRESULT hr = HRESULT_FROM_WIN32(library.loadError);
    if (library.createWithVersion) {
        hr = library.createWithVersion(&out.xaudio, 0, XAUDIO2_DEFAULT_PROCESSOR, kNtddiWin10);
    } else if (library.create) {
        hr = library.create(&out.xaudio, 0, XAUDIO2_DEFAULT_PROCESSOR);
    }
    if (FAILED(hr) || !out.xaudio) {
        out.xaudio = nullptr;
        logMessage(L"audio: XAudio2Create failed 0x%08X", unsigned(hr));
        return false;
    }
    return true;
}

// Fills actual on success alone. XAudio2 picks the channel count or sample rate itself where the
// request is 0, so the format in use is read back from the voice.
HRESULT createMasteringVoice(AudioOutput& out, VoiceFormat requested, VoiceFormat& actual) {
    HRESULT hr = out.xaudio->CreateMasteringVoice(&out.master, requested.channels, requested.sampleRate, 0,
                                                  nullptr, nullptr, AudioCategory_GameEffects);
    // Turns success without a voice into an error, so callers need to test nothing but the result.
    if (SUCCEEDED(hr) && !out.master)
        hr = E_POINTER;
    if (FAILED(hr)) {
        out.master = nullptr;
        return hr;
    }
    XAUDIO2_VOICE_DETAILS details = {};
    out.master->GetVoiceDetails(&details);
    actual = {details.InputChannels, details.InputSampleRate};
    return hr;
}

// Optional step: on any failure the mastering voice stays usable without a limiter.
void addLimiter(AudioOutput& out, uint32_t channels) {
    const XAudio2Library& library = xaudio2Library();
    IUnknown* effect = nullptr;
    if (!library.createFx || FAILED(library.createFx(kClsidMasteringLimiter, &effect, nullptr, 0)) || !effect) return;
    XAUDIO2_EFFECT_DESCRIPTOR descriptor = {effect, TRUE, channels};
    XAUDIO2_EFFECT_CHAIN chain = {1, &descriptor};
    if (FAILED(out.master->SetEffectChain(&chain))) {
        logMessage(L"audio: mastering limiter unavailable");
    } else {
        const LimiterParameters parameters = {6, 900};
        out.limiterActive = SUCCEEDED(out.master->SetEffectParameters(0, &parameters, sizeof(parameters), 0));
    }
    // The chain holds its own reference, so this one is released whether or not the limiter was
    // accepted.
    effect->Release();
}

ReverbParameters reverbParameters() {
    ReverbParameters p = {};
    // Fully wet: the dry sound already reaches the mastering voice through each source's first
    // send, and would otherwise be heard twice.
    p.WetDryMix = 100;
    p.ReflectionsDelay = 50;
    p.ReverbDelay = 80;
    p.RearDelay = 20;
    p.SideDelay = 5;
    p.PositionLeft = 6;
    p.PositionRight = 6;
    p.PositionMatrixLeft = 27;
    p.PositionMatrixRight = 27;
    p.EarlyDiffusion = 3;
    p.LateDiffusion = 3;
    p.LowEQGain = 8;
    p.LowEQCutoff = 4;
    p.HighEQGain = 7;
    p.HighEQCutoff = 6;
    p.RoomFilterFreq = 5000;
    p.RoomFilterMain = -10;
    p.RoomFilterHF = -20;
    // The gains are in decibels: -24.66 is about 0.058 of the amplitude.
    p.ReflectionsGain = -24.66f;
    p.ReverbGain = -25.14f;
    p.DecayTime = 2.6f;
    p.Density = 100;
    p.RoomSize = 100;
    p.DisableLateField = FALSE;
    return p;
}

// Creates the submix voice that carries the reverb. With no send list given, its output goes to
// the mastering voice, which must therefore exist already. On failure out.reverb is null, which
// startOutputVoice and stopAudioOutput check for.
HRESULT addReverb(AudioOutput& out, VoiceFormat format) {
    const XAudio2Library& library = xaudio2Library();
    IUnknown* effect = nullptr;
    HRESULT hr = library.createReverb ? library.createReverb(&effect) : E_NOTIMPL;
    if (SUCCEEDED(hr) && effect) {
        XAUDIO2_EFFECT_DESCRIPTOR descriptor = {effect, TRUE, format.channels};
        XAUDIO2_EFFECT_CHAIN chain = {1, &descriptor};
        hr = out.xaudio->CreateSubmixVoice(&out.reverb, format.channels, format.sampleRate, 0, 0, nullptr,
                                           &chain);
        effect->Release();
    }
    // Also catches a factory that reported success but returned no effect, since the block above
    // is then skipped.
    if (SUCCEEDED(hr) && !out.reverb)
        hr = E_POINTER;
    if (FAILED(hr)) {
        out.reverb = nullptr;
        return hr;
    }
    const ReverbParameters parameters = reverbParameters();
    out.reverb->SetEffectParameters(0, &parameters, sizeof(parameters), 0);
    return hr;
}

// The bank's sounds: mono 16-bit PCM at the bank's rate.
WAVEFORMATEX sourceFormat() {
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kSampleRate;
    // One 16-bit channel makes a 2-byte block, so the byte rate is twice the sample rate.
    format.nAvgBytesPerSec = kSampleRate * 2;
    format.nBlockAlign = 2;
    format.wBitsPerSample = 16;
    return format;
}

HRESULT createSourceVoice(AudioOutput& out, Voice& voice, bool toReverb) {
    const WAVEFORMATEX format = sourceFormat();
    // The second entry may hold a null reverb; the count of 1 keeps XAudio2 from reading it.
    // toReverb must therefore be true only once the reverb exists.
    XAUDIO2_SEND_DESCRIPTOR sendList[2] = {{0, out.master}, {0, out.reverb}};
    XAUDIO2_VOICE_SENDS sends = {toReverb ? 2u : 1u, sendList};
    // The filter flag is needed for SetFilterParameters to work later. 2.0 is the highest
    // frequency ratio the voice accepts, one octave up. Passing the voice itself registers its
    // callbacks.
    const HRESULT hr = out.xaudio->CreateSourceVoice(&voice.source, &format, XAUDIO2_VOICE_USEFILTER, 2.0f,
                                                     &voice, &sends, nullptr);
    if (FAILED(hr))
        voice.source = nullptr;
    return hr;
}

// The voice graph's steps on this output; the context is the engine's state.
MixerSteps xaudio2Steps(AudioEngine::Impl& impl) {
    // The lambdas capture nothing and find the engine's state through the context, so impl.output
    // must be set before any step runs.
    MixerSteps steps;
    steps.context = &impl;
    steps.createMaster = [](void* context, VoiceFormat requested, VoiceFormat& actual) -> int32_t {
        return createMasteringVoice(*static_cast<AudioEngine::Impl*>(context)->output, requested, actual);
    };
    steps.addLimiter = [](void* context, uint32_t channels) {
        addLimiter(*static_cast<AudioEngine::Impl*>(context)->output, channels);
    };
    steps.createReverb = [](void* context, VoiceFormat format) -> int32_t {
        return addReverb(*static_cast<AudioEngine::Impl*>(context)->output, format);
    };
    steps.createSource = [](void* context, int index, bool toReverb) -> int32_t {
        auto& impl = *static_cast<AudioEngine::Impl*>(context);
        Voice& voice = impl.output->voices[std::size_t(index)];
        // The same index, 0 to 31, joins the XAudio2 voice to its scheduling state. This comes
        // before the creation because the callback relies on it.
        voice.state = &impl.voices[std::size_t(index)];
        return createSourceVoice(*impl.output, voice, toReverb);
    };
    return steps;
}

} // namespace

bool startAudioOutput(AudioEngine::Impl& impl) {
    // Stored before anything can fail, so that stopAudioOutput finds and frees whatever was made.
    // The previous output must be gone by now; AudioEngine::start stops first for that reason.
    impl.output = new AudioOutput;
    AudioOutput& out = *impl.output;
    out.callback.deviceLost = &impl.deviceLost;
    // A thread already set up as a single-threaded apartment makes this fail, yet COM works there.
    // That case is not recorded, so no unmatched CoUninitialize follows.
    if (SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        out.comInitialized = true;
        out.comThread = GetCurrentThreadId();
    }
    if (!defaultEndpointExists() || !createXAudio2(out)) return false;
    // Registered before the graph is built, so a critical error during building is noticed as
    // well.
    out.xaudio->RegisterForCallbacks(&out.callback);
    VoiceGraph graph;
    const bool built = buildVoiceGraph(xaudio2Steps(impl), kVoiceCount, graph);
    impl.channels = graph.channels;
    impl.reverbAvailable = graph.reverb;
    if (!built)
        return false;
    out.master->SetVolume(masterVolume(impl.settings), 0);
    return true;
}

void stopAudioOutput(AudioEngine::Impl& impl) {
    AudioOutput* out = impl.output;
    if (!out) return;
    // Voices go in the order of the signal: sources, then the reverb, then the mastering voice,
    // because XAudio2 does not destroy a voice that another one still sends to.
    for (Voice& voice : out->voices) {
        if (voice.source) voice.source->DestroyVoice();
        voice.source = nullptr;
    }
    if (out->reverb) out->reverb->DestroyVoice();
    if (out->master) out->master->DestroyVoice();
    if (out->xaudio) {
        // The callback lives inside the output, so it is unregistered before the output is
        // deleted.
        out->xaudio->UnregisterForCallbacks(&out->callback);
        out->xaudio->StopEngine();
        out->xaudio->Release();
    }
    if (out->comInitialized && out->comThread == GetCurrentThreadId()) CoUninitialize();
    delete out;
    // Null makes a second call return at once.
    impl.output = nullptr;
    impl.reverbAvailable = false;
}

// Needs a started output and a voice index whose source was created. Volume, routing, filter and
// pitch are set before the buffer is submitted, so the first sample already plays with them.
bool startOutputVoice(AudioEngine::Impl& impl, const VoiceStart& start) {
    AudioOutput& out = *impl.output;
    IXAudio2SourceVoice* source = out.voices[std::size_t(start.voice)].source;
    // A voice taken from a sound that is still playing is silenced and its old buffer dropped. The
    // flush reports the end of that buffer with the old serial, which does not match the new
    // sound.
    if (start.stopFirst) {
        source->Stop(0, 0);
        source->FlushSourceBuffers();
    }
    source->SetVolume(start.gain, 0);
    // One input channel, so the matrix holds one gain per output channel: six for a 5.1 output.
    source->SetOutputMatrix(out.master, 1, start.outputChannels, start.matrix, 0);
    if (start.reverbSend && out.reverb) source->SetOutputMatrix(out.reverb, 1, 2, start.sends, 0);
    // XAudio2 takes the filter frequency as 2 sin(pi * cutoff / sample rate) rather than in hertz:
    // a cutoff at a sixth of the rate gives 1, its maximum.
    const XAUDIO2_FILTER_PARAMETERS filter = {LowPassFilter, start.filterFrequency, start.filterOneOverQ};
    source->SetFilterParameters(&filter, 0);
    source->SetFrequencyRatio(start.ratio, 0);
    XAUDIO2_BUFFER buffer = {};
    // Says that no buffer follows, so running dry afterwards is expected.
    buffer.Flags = kEndOfStream;
    // Counted in bytes: 1000 samples are 2000.
    buffer.AudioBytes = UINT32(start.samples.size() * sizeof(int16_t));
    // XAudio2 reads the samples in place, so they must stay in memory until the buffer ends or the
    // voice is destroyed.
    buffer.pAudioData = reinterpret_cast<const BYTE*>(start.samples.data());
    buffer.pContext = reinterpret_cast<void*>(uintptr_t(start.serial));
    // Start is not tried when submitting fails.
    return SUCCEEDED(source->SubmitSourceBuffer(&buffer, nullptr)) && SUCCEEDED(source->Start(0, 0));
}

} // namespace vl
