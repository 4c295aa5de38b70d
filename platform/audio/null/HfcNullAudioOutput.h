#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/HfcAudioOutput.h"

// The output without a device: nothing pulls on its own. A test pulls the render callback for an
// exact number of frames and reads what it wrote; the program uses it silently where no sound
// device can be opened.
class CHfcNullAudioOutput : public CHfcAudioOutputBase {
public:
    CHfcNullAudioOutput();

    static CHfcAudioOutput* Create() { return new CHfcNullAudioOutput; }

    bool Open() override;
    void Close() override;
    bool Start() override;
    bool Stop() override;
    bool IsRunning() const override { return m_bRunning; }

    // Runs one render call of the given number of frames while started, and answers the bytes it
    // produced (empty when stopped or with no valid input format).
    const std::vector<uint8_t>& Pull(int32_t frames);
    // The 16-bit value of a frame and channel of the last pull (16-bit input formats).
    int32_t GetPulledValue(int32_t frame, int32_t channel) const;

    int32_t GetStartCount() const { return m_iStartCount; }
    int32_t GetStopCount() const { return m_iStopCount; }
    bool IsOpened() const { return m_bOpened; }

private:
    bool m_bOpened = false;
    bool m_bRunning = false;
    int32_t m_iStartCount = 0;
    int32_t m_iStopCount = 0;
    std::vector<uint8_t> m_vPulled;
};
