#pragma once

#include <portaudio.h>

#include "platform/audio/HfcAudioOutput.h"

// The machine's default output through PortAudio: one output stream in the input format, opened
// when it is first started and reopened after a format change.
class CHfcPortAudioOutput : public CHfcAudioOutputBase {
public:
    CHfcPortAudioOutput() = default;
    ~CHfcPortAudioOutput() override;

    static CHfcAudioOutput* Create() { return new CHfcPortAudioOutput; }
    // Sets what the sound libraries read from the environment (no sound server started for a
    // preview; a setting of the user's own is kept). Called once as the process starts, before it
    // has another thread: the environment changed later races every thread that reads it, and
    // every program started meanwhile.
    static void PrepareEnvironment();

    bool Open() override;
    void Close() override;
    bool Start() override;
    bool Stop() override;
    bool IsRunning() const override { return m_bRunning; }

protected:
    bool AcceptInputFormat(const tagHfcAudioStreamFormat& format) override;

private:
    static int StreamCallback(const void* input, void* output, unsigned long frames,
                              const PaStreamCallbackTimeInfo* timeInfo, PaStreamCallbackFlags statusFlags,
                              void* reference);
    void CloseStream();

    bool m_bInitialized = false;
    bool m_bRunning = false;
    int m_iDevice = -1;
    PaStream* m_pStream = nullptr;
};
