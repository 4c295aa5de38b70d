/*
 * Opens an audio output, describes to it the PCM format it will be fed, and passes its render
 * callbacks on to a virtual method. Set-up can be put off: two flags remember a pending set-up and
 * a start asked for meanwhile, and SetUp() settles both. Starting, stopping and destroying work on
 * the one output this object owns, which may be the silent fallback.
 */
#include "framework/audio/EfAudioEngine.h"

#include <cmath>

#include "platform/core/HfcUtil.h"

namespace {

// Engine failures are traced only; nothing is shown and nothing depends on them.
void Trace(const char* text) {
    HfcDebugPrintf("%s", text);
}

}  // namespace

void EfFormatToAuFormat(const tagEfAudioEngineFormat& format, tagHfcAudioStreamFormat& description) {
    description = tagHfcAudioStreamFormat{};
    description.dSampleRate = static_cast<double>(format.iSampleRate);
    description.uFormatFlags = format.iBitsPerSample == 8
                                   ? kHfcAudioFormatFlagIsPacked
                                   : kHfcAudioFormatFlagIsSignedInteger | kHfcAudioFormatFlagIsPacked;
    // PCM has one frame per packet, so both sizes are equal: 16-bit stereo gives 4 bytes for each.
    description.iBytesPerPacket = format.iBytesPerFrame;
    description.iFramesPerPacket = 1;
    description.iBytesPerFrame = format.iBytesPerFrame;
    description.iChannelsPerFrame = format.iChannels;
    description.iBitsPerChannel = format.iBitsPerSample;
}

void AuFormatToEfFormat(const tagHfcAudioStreamFormat& description, tagEfAudioEngineFormat& format) {
    // A NaN or infinite rate becomes 0, because converting it to an integer is undefined; a
    // fraction is cut off, so 44100.5 gives 44100.
    format.iSampleRate =
        std::isfinite(description.dSampleRate) ? static_cast<int32_t>(description.dSampleRate) : 0;
    format.iChannels = description.iChannelsPerFrame;
    format.iBitsPerSample = description.iBitsPerChannel;
    format.iBytesPerFrame = description.iBytesPerFrame;
}

CEfAudioEngine::CEfAudioEngine()
    : m_mFormat{}, m_iBufferSize(0), m_bCreated(false), m_bRunning(false), m_pOutput(nullptr) {}

CEfAudioEngine::~CEfAudioEngine() {
    Destroy();
}

int CEfAudioEngine::Create(tagEfAudioEngineFormat& format, int bufferSize) {
    CreateDeferred(format, bufferSize);
    SetUp();
    return 0;
}

int CEfAudioEngine::CreateDeferred(tagEfAudioEngineFormat& format, int bufferSize) {
    m_mFormat = format;
    m_iBufferSize = bufferSize;
    m_bSetUpDeferred = true;
    return 0;
}

void CEfAudioEngine::SetUp() {
    if (!m_bSetUpDeferred) return;
    // Cleared before Start() below, which would otherwise only note the start again and leave the
    // output idle.
    m_bSetUpDeferred = false;
    m_bCreated = MacSetupAudioEngine();
    if (m_bStartDeferred) {
        m_bStartDeferred = false;
        Start();
    }
}

// False when neither output opens or the callback is refused; a refused format is only traced.
// After a refused callback the output stays owned until Destroy(), but m_bCreated stays false, so
// Start() fails.
bool CEfAudioEngine::MacSetupAudioEngine() {
    m_pOutput = HfcCreateAudioOutput();
    if (!m_pOutput) {
        Trace("Not found audio component.");
    } else if (!m_pOutput->Open()) {
        Trace("Failed to open audio component.");
        delete m_pOutput;
        // Null here is what leads into the fallback below.
        m_pOutput = nullptr;
    }
    if (!m_pOutput) {
        // Without a device the engine goes on into the silent twin, so the program still runs.
        m_pOutput = HfcCreateFallbackAudioOutput();
        if (m_pOutput && !m_pOutput->Open()) {
            delete m_pOutput;
            m_pOutput = nullptr;
        }
        if (!m_pOutput) return false;
    }
    m_pOutput->GetOutputFormat(m_mOutputDescription);
    EfFormatToAuFormat(m_mFormat, m_mInputDescription);
    if (!m_pOutput->SetInputFormat(m_mInputDescription)) Trace("Failed to set property: StreamFormat");
    if (!m_pOutput->SetRenderCallback(&CEfAudioEngine::MacRenderProc, this)) {
        Trace("Failed to set callback.");
        return false;
    }
    return true;
}

void CEfAudioEngine::Destroy() {
    // Drops pending work too, so a later SetUp() does not open an output for a destroyed engine.
    m_bSetUpDeferred = m_bStartDeferred = false;
    if (m_pOutput) {
        if (m_bRunning) Stop();
        m_pOutput->Close();
        delete m_pOutput;
        m_pOutput = nullptr;
    }
    m_bRunning = false;
    m_bCreated = false;
}

// While set-up is pending this answers true though nothing plays yet; the real result then shows
// only in IsRunning().
bool CEfAudioEngine::Start() {
    if (m_bSetUpDeferred) {
        m_bStartDeferred = true;
        return true;
    }
    m_bRunning = m_pOutput && m_bCreated && m_pOutput->Start();
    return m_bRunning;
}

void CEfAudioEngine::Stop() {
    // Cancels a noted start as well, or the later set-up would begin playing after all.
    m_bStartDeferred = false;
    if (m_pOutput) m_pOutput->Stop();
    m_bRunning = false;
}

bool CEfAudioEngine::SetAudioFormat(tagEfAudioEngineFormat& format) {
    SetUp();
    tagHfcAudioStreamFormat description;
    EfFormatToAuFormat(format, description);
    if (!m_pOutput || !m_pOutput->SetInputFormat(description)) {
        Trace("Failed to set property: StreamFormat");
        return false;
    }
    // Stored only once the output has accepted it, so after a refusal SetAudioData() still writes
    // in the old format.
    m_mInputDescription = description;
    m_mFormat = format;
    return true;
}

// Asks the output itself instead of returning m_mFormat.
bool CEfAudioEngine::GetAudioFormat(tagEfAudioEngineFormat& format) {
    SetUp();
    tagHfcAudioStreamFormat description;
    if (!m_pOutput || !m_pOutput->GetInputFormat(description)) return false;
    AuFormatToEfFormat(description, format);
    return true;
}

bool CEfAudioEngine::OnRendering(int, uint8_t*) {
    return false;
}

// In 16-bit stereo, frame 3 of channel 1 lands at byte 3 * 4 + 1 * 2 = 14. The frame has no upper
// check, so the caller keeps it inside the buffer.
void CEfAudioEngine::SetAudioData(void* buffer, long frame, int channel, long value) {
    if (!buffer || frame < 0 || channel < 0 || channel >= m_mFormat.iChannels) return;
    const int32_t bytes = m_mFormat.iBitsPerSample / 8;
    uint8_t* at = static_cast<uint8_t*>(buffer) + frame * m_mFormat.iBytesPerFrame + channel * bytes;
    // 8-bit samples are unsigned with silence at 128: -128 is stored as 0 and 127 as 255. Values
    // are not clamped; bits above the sample width are dropped.
    const uint32_t v = static_cast<uint32_t>(bytes == 1 ? value + 128 : value);
    switch (bytes) {
        // Each case writes its highest byte and falls through to the lower ones; other widths
        // write nothing.
        case 4:
            at[3] = static_cast<uint8_t>(v >> 24);
            [[fallthrough]];
        case 3:
            at[2] = static_cast<uint8_t>(v >> 16);
            [[fallthrough]];
        case 2:
            at[1] = static_cast<uint8_t>(v >> 8);
            [[fallthrough]];
        case 1:
            at[0] = static_cast<uint8_t>(v);
            break;
        default:
            break;
    }
}

// Runs on the output's thread. The output hands over its own buffer, already silent, so nothing is
// allocated here.
bool CEfAudioEngine::MacRenderProc(void* reference, int32_t frames, uint8_t* buffer) {
    // The reference is the engine registered in MacSetupAudioEngine(), so the virtual call reaches
    // a derived class's rendering.
    return static_cast<CEfAudioEngine*>(reference)->OnRendering(frames, buffer);
}
