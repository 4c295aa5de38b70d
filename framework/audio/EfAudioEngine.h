#pragma once

#include <cstdint>

#include "framework/core/EfObject.h"
#include "platform/audio/HfcAudioOutput.h"

// The format of the audio an engine renders.
struct tagEfAudioEngineFormat {
    int32_t iSampleRate;
    int32_t iChannels;
    int32_t iBitsPerSample;
    int32_t iBytesPerFrame;
};

// Linear PCM, interleaved, native byte order; signed and packed, except 8-bit samples, which are
// unsigned.
void EfFormatToAuFormat(const tagEfAudioEngineFormat& format, tagHfcAudioStreamFormat& description);
void AuFormatToEfFormat(const tagHfcAudioStreamFormat& description, tagEfAudioEngineFormat& format);

// The framework's output engine: it opens the default audio output, tells it the format it will be
// given, and renders into it from the output's own thread through OnRendering.
class CEfAudioEngine : public CEfObject {
public:
    CEfAudioEngine();
    ~CEfAudioEngine() override;

    // Stores the format and the buffer size and sets the output up without starting it; failures
    // are only traced (the engine then renders nothing audible). Answers 0.
    int Create(tagEfAudioEngineFormat& format, int bufferSize);
    // As Create, but the output is set up later: by SetUp(), or by the first operation that needs
    // it, whichever comes first (a Start() meanwhile starts it once it is set up). A program shows
    // its window before the sound system is probed.
    int CreateDeferred(tagEfAudioEngineFormat& format, int bufferSize);
    // Sets up an output whose set-up was deferred; nothing otherwise.
    void SetUp();
    bool IsSetUpPending() const { return m_bSetUpDeferred; }
    void Destroy();
    bool Start();
    void Stop();
    // Running, or to run as soon as its deferred output is set up.
    bool IsRunning() const { return m_bRunning || m_bStartDeferred; }

    bool SetAudioFormat(tagEfAudioEngineFormat& format);
    bool GetAudioFormat(tagEfAudioEngineFormat& format);

    // Renders frames into buffer (silence when it starts); false when there is nothing to play.
    virtual bool OnRendering(int frames, uint8_t* buffer);
    // Writes one value into an output buffer in the current format, little-endian.
    virtual void SetAudioData(void* buffer, long frame, int channel, long value);

    const tagEfAudioEngineFormat& GetCurrentFormat() const { return m_mFormat; }
    int32_t GetBufferSize() const { return m_iBufferSize; }
    // The output in use (set up first when it was deferred), null when none could be set up.
    CHfcAudioOutput* GetAudioOutput() {
        SetUp();
        return m_pOutput;
    }

protected:
    bool MacSetupAudioEngine();
    static bool MacRenderProc(void* reference, int32_t frames, uint8_t* buffer);

    tagEfAudioEngineFormat m_mFormat;
    int32_t m_iBufferSize;
    bool m_bCreated;
    bool m_bRunning;
    CHfcAudioOutput* m_pOutput;
    tagHfcAudioStreamFormat m_mOutputDescription;
    tagHfcAudioStreamFormat m_mInputDescription;
    bool m_bSetUpDeferred = false;
    bool m_bStartDeferred = false;
};
