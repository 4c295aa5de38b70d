#include "platform/audio/portaudio/HfcPortAudioOutput.h"

#include <atomic>
#include <cstdlib>

#include "platform/core/HfcStderrCapture.h"
#include "platform/core/HfcUtil.h"
#include "platform/core/alsa/HfcAlsaTrace.h"

namespace {

PaSampleFormat ToPaSampleFormat(EHfcAudioSampleKind kind) {
    switch (kind) {
        case EHfcAudioSampleKind::kUInt8:
            return paUInt8;
        case EHfcAudioSampleKind::kInt16:
            return paInt16;
        case EHfcAudioSampleKind::kInt24:
            return paInt24;
        case EHfcAudioSampleKind::kInt32:
            return paInt32;
        default:
            return 0;
    }
}

PaStreamParameters StreamParameters(int device, const tagHfcAudioStreamFormat& format) {
    PaStreamParameters params{};
    params.device = device;
    params.channelCount = format.iChannelsPerFrame;
    params.sampleFormat = ToPaSampleFormat(HfcGetAudioSampleKind(format));
    // A preview needs no low latency; the larger buffer keeps it free of drop-outs.
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    params.suggestedLatency = info ? info->defaultHighOutputLatency : 0.1;
    params.hostApiSpecificStreamInfo = nullptr;
    return params;
}

// Said once in the program's life: the engine goes on silent, and asks again only when a test
// makes another output.
void ReportNoDevice() {
    static std::atomic<bool> s_bReported{false};
    if (!s_bReported.exchange(true)) HfcNotice("no sound output device: preview is silent");
}

}  // namespace

CHfcPortAudioOutput::~CHfcPortAudioOutput() {
    Close();
}

void CHfcPortAudioOutput::PrepareEnvironment() {
    // A sound server that is not running is not worth starting for a preview.
    setenv("JACK_NO_START_SERVER", "1", 0);
}

bool CHfcPortAudioOutput::Open() {
    if (m_bInitialized) return true;
    HfcRouteAlsaMessagesToTrace();
    // The host interfaces' probing (a sound server's client above all) prints straight to the
    // standard error; what it says goes to the trace.
    CHfcStderrCapture probing;
    probing.Begin();
    const PaError initialized = Pa_Initialize();
    probing.EndIntoTrace("PortAudio");
    if (initialized != paNoError) {
        ReportNoDevice();
        return false;
    }
    m_bInitialized = true;
    m_iDevice = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = m_iDevice == paNoDevice ? nullptr : Pa_GetDeviceInfo(m_iDevice);
    if (!info || info->maxOutputChannels < 1) {
        Close();
        ReportNoDevice();
        return false;
    }
    m_mOutputFormat.dSampleRate = info->defaultSampleRate;
    m_mOutputFormat.uFormatFlags = kHfcAudioFormatFlagIsSignedInteger | kHfcAudioFormatFlagIsPacked;
    m_mOutputFormat.iChannelsPerFrame = info->maxOutputChannels < 2 ? info->maxOutputChannels : 2;
    m_mOutputFormat.iBitsPerChannel = 16;
    m_mOutputFormat.iBytesPerFrame = 2 * m_mOutputFormat.iChannelsPerFrame;
    m_mOutputFormat.iBytesPerPacket = m_mOutputFormat.iBytesPerFrame;
    m_mOutputFormat.iFramesPerPacket = 1;
    return true;
}

void CHfcPortAudioOutput::Close() {
    CloseStream();
    if (m_bInitialized) Pa_Terminate();
    m_bInitialized = false;
    m_iDevice = -1;
}

bool CHfcPortAudioOutput::AcceptInputFormat(const tagHfcAudioStreamFormat& format) {
    if (!m_bInitialized) return false;
    const PaStreamParameters params = StreamParameters(m_iDevice, format);
    if (Pa_IsFormatSupported(nullptr, &params, format.dSampleRate) != paFormatIsSupported) return false;
    // The open stream has the old format; the next start opens one in the new.
    CloseStream();
    return true;
}

bool CHfcPortAudioOutput::Start() {
    if (!m_bInitialized || HfcGetAudioSampleKind(m_mInputFormat) == EHfcAudioSampleKind::kUnsupported)
        return false;
    if (m_bRunning) return true;
    if (!m_pStream) {
        const PaStreamParameters params = StreamParameters(m_iDevice, m_mInputFormat);
        PaStream* stream = nullptr;
        if (Pa_OpenStream(&stream, nullptr, &params, m_mInputFormat.dSampleRate, paFramesPerBufferUnspecified,
                          paNoFlag, &CHfcPortAudioOutput::StreamCallback, this) != paNoError) {
            return false;
        }
        m_pStream = stream;
    }
    if (Pa_StartStream(m_pStream) != paNoError) return false;
    m_bRunning = true;
    return true;
}

bool CHfcPortAudioOutput::Stop() {
    if (!m_bRunning) return true;
    // Returns once the last callback has finished.
    const bool ok = Pa_StopStream(m_pStream) == paNoError;
    m_bRunning = false;
    return ok;
}

void CHfcPortAudioOutput::CloseStream() {
    Stop();
    if (m_pStream) Pa_CloseStream(m_pStream);
    m_pStream = nullptr;
}

int CHfcPortAudioOutput::StreamCallback(const void*, void* output, unsigned long frames,
                                        const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags,
                                        void* reference) {
    static_cast<CHfcPortAudioOutput*>(reference)->Render(static_cast<int32_t>(frames),
                                                         static_cast<uint8_t*>(output));
    return paContinue;
}
