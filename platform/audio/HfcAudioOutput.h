#pragma once

#include <cstdint>

// The stream description of an audio output: linear PCM, interleaved, one frame per packet.
struct tagHfcAudioStreamFormat {
    double dSampleRate = 0.0;
    uint32_t uFormatFlags = 0;  // kHfcAudioFormatFlag... bits
    int32_t iBytesPerPacket = 0;
    int32_t iFramesPerPacket = 0;
    int32_t iBytesPerFrame = 0;
    int32_t iChannelsPerFrame = 0;
    int32_t iBitsPerChannel = 0;
};

constexpr uint32_t kHfcAudioFormatFlagIsSignedInteger = 1u << 2;
constexpr uint32_t kHfcAudioFormatFlagIsPacked = 1u << 3;
constexpr uint32_t kHfcAudioFormatFlagIsNonInterleaved = 1u << 5;

// The sample layouts an output can be fed, as the backends name them.
enum class EHfcAudioSampleKind { kUnsupported, kUInt8, kInt16, kInt24, kInt32 };

// The layout a stream description stands for, or kUnsupported when it is not a packed,
// interleaved integer stream whose frame size matches its channels and bits.
EHfcAudioSampleKind HfcGetAudioSampleKind(const tagHfcAudioStreamFormat& format);

// Fills one render's worth of output. The buffer holds frames × bytes per frame bytes of silence
// when the call begins; answering false leaves silence.
using HfcAudioRenderProc = bool (*)(void* reference, int32_t frames, uint8_t* buffer);

// The default audio output of the machine: a stream that pulls interleaved frames through the
// render callback on a thread of its own.
class CHfcAudioOutput {
public:
    CHfcAudioOutput() = default;
    virtual ~CHfcAudioOutput() = default;
    CHfcAudioOutput(const CHfcAudioOutput&) = delete;
    CHfcAudioOutput& operator=(const CHfcAudioOutput&) = delete;

    // Finds and opens the device; false when there is none.
    virtual bool Open() = 0;
    // Stops the stream and lets the device go.
    virtual void Close() = 0;
    // What the device itself plays.
    virtual bool GetOutputFormat(tagHfcAudioStreamFormat& format) = 0;
    // The format the render callback delivers; refused while running or when the device cannot
    // play it.
    virtual bool SetInputFormat(const tagHfcAudioStreamFormat& format) = 0;
    virtual bool GetInputFormat(tagHfcAudioStreamFormat& format) = 0;
    virtual bool SetRenderCallback(HfcAudioRenderProc proc, void* reference) = 0;
    // Stop() returns once no render call is running any more, so it must never be called while
    // holding a lock that the render callback takes.
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    virtual bool IsRunning() const = 0;
};

// The backends are installed by whoever starts the process: the program installs the real output
// with the null sink as its fallback, tests install the null sink.
using HfcAudioOutputFactory = CHfcAudioOutput* (*)();
void HfcSetAudioOutputFactory(HfcAudioOutputFactory primary, HfcAudioOutputFactory fallback);
// A new output of the installed backend (not yet opened), or null when none is installed.
CHfcAudioOutput* HfcCreateAudioOutput();
// A new output of the fallback backend, or null.
CHfcAudioOutput* HfcCreateFallbackAudioOutput();

// Common state of the backends: the formats and the callback, and the render step that fills a
// buffer with silence, lets the callback write it, and restores silence when it declines.
class CHfcAudioOutputBase : public CHfcAudioOutput {
public:
    bool GetOutputFormat(tagHfcAudioStreamFormat& format) override;
    bool SetInputFormat(const tagHfcAudioStreamFormat& format) override;
    bool GetInputFormat(tagHfcAudioStreamFormat& format) override;
    bool SetRenderCallback(HfcAudioRenderProc proc, void* reference) override;

protected:
    // Runs the callback over frames × bytes per frame bytes at buffer.
    void Render(int32_t frames, uint8_t* buffer);
    // Lets a backend refuse a format it cannot open (after the common checks).
    virtual bool AcceptInputFormat(const tagHfcAudioStreamFormat&) { return true; }

    tagHfcAudioStreamFormat m_mOutputFormat;
    tagHfcAudioStreamFormat m_mInputFormat;
    HfcAudioRenderProc m_pRenderProc = nullptr;
    void* m_pRenderReference = nullptr;
};
