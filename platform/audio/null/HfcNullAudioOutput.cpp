/*
 * Runs the render callback into memory instead of a device. Open must come before Start, and the
 * input format has to be set while stopped. Pull then makes one Render call on the caller's thread
 * into a kept buffer, which GetPulledValue reads sample by sample until the next Pull replaces it.
 */
#include "platform/audio/null/HfcNullAudioOutput.h"

CHfcNullAudioOutput::CHfcNullAudioOutput() {
    // Describes a plain stereo 16-bit device at 48 kHz.
    m_mOutputFormat.dSampleRate = 48000.0;
    m_mOutputFormat.uFormatFlags = kHfcAudioFormatFlagIsSignedInteger | kHfcAudioFormatFlagIsPacked;
    m_mOutputFormat.iBytesPerPacket = 4;
    m_mOutputFormat.iFramesPerPacket = 1;
    m_mOutputFormat.iBytesPerFrame = 4;
    m_mOutputFormat.iChannelsPerFrame = 2;
    m_mOutputFormat.iBitsPerChannel = 16;
}

bool CHfcNullAudioOutput::Open() {
    m_bOpened = true;
    return true;
}

void CHfcNullAudioOutput::Close() {
    Stop();
    m_bOpened = false;
}

bool CHfcNullAudioOutput::Start() {
    if (!m_bOpened) return false;
    if (!m_bRunning) ++m_iStartCount;
    m_bRunning = true;
    return true;
}

bool CHfcNullAudioOutput::Stop() {
    if (m_bRunning) ++m_iStopCount;
    m_bRunning = false;
    return true;
}

const std::vector<uint8_t>& CHfcNullAudioOutput::Pull(int32_t frames) {
    // Cleared first, so a refused pull leaves no old samples for GetPulledValue.
    m_vPulled.clear();
    if (!m_bRunning || frames <= 0 ||
        HfcGetAudioSampleKind(m_mInputFormat) == EHfcAudioSampleKind::kUnsupported) {
        return m_vPulled;
    }
    m_vPulled.resize(static_cast<size_t>(frames) * static_cast<size_t>(m_mInputFormat.iBytesPerFrame));
    Render(frames, m_vPulled.data());
    return m_vPulled;
}

int32_t CHfcNullAudioOutput::GetPulledValue(int32_t frame, int32_t channel) const {
    if (m_mInputFormat.iBitsPerChannel != 16 || frame < 0 || channel < 0 ||
        channel >= m_mInputFormat.iChannelsPerFrame) {
        return 0;
    }
    // In 16-bit stereo, frame 3 of channel 1 starts at 3 * 4 + 2 = 14.
    const size_t at = static_cast<size_t>(frame) * static_cast<size_t>(m_mInputFormat.iBytesPerFrame) +
                      static_cast<size_t>(channel) * 2;
    if (at + 2 > m_vPulled.size()) return 0;
    // Low byte first: the bytes FE FF give 0xFFFE, which the signed cast turns into -2.
    return static_cast<int16_t>(static_cast<uint16_t>(m_vPulled[at] | (m_vPulled[at + 1] << 8)));
}
