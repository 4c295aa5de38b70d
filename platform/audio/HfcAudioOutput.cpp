/*
 * Decides which stream formats can be played, keeps the installed output factories, and implements
 * the state the backends share. SetInputFormat admits a format only if it maps to a sample kind
 * and the backend accepts it, and Render later sizes and silences its buffer from that stored
 * format. The setters refuse a new format or callback while the output runs, because Render reads
 * both without a lock.
 */
#include "platform/audio/HfcAudioOutput.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<HfcAudioOutputFactory> g_pPrimaryFactory{nullptr};
std::atomic<HfcAudioOutputFactory> g_pFallbackFactory{nullptr};

}  // namespace

EHfcAudioSampleKind HfcGetAudioSampleKind(const tagHfcAudioStreamFormat& format) {
    // Written as a negated comparison so that a NaN rate is refused along with zero and negative
    // ones.
    if (!(format.dSampleRate > 0.0) || format.iChannelsPerFrame < 1 || format.iFramesPerPacket != 1) {
        return EHfcAudioSampleKind::kUnsupported;
    }
    if ((format.uFormatFlags & kHfcAudioFormatFlagIsNonInterleaved) ||
        !(format.uFormatFlags & kHfcAudioFormatFlagIsPacked)) {
        return EHfcAudioSampleKind::kUnsupported;
    }
    const int32_t bytes = format.iBitsPerChannel / 8;
    // Stereo 24-bit must have 3 * 2 = 6 bytes per frame; 12 bits would divide to 1 byte, so the
    // remainder test refuses it.
    if (format.iBitsPerChannel % 8 != 0 || format.iBytesPerFrame != bytes * format.iChannelsPerFrame ||
        format.iBytesPerPacket != format.iBytesPerFrame) {
        return EHfcAudioSampleKind::kUnsupported;
    }
    const bool isSigned = (format.uFormatFlags & kHfcAudioFormatFlagIsSignedInteger) != 0;
    switch (format.iBitsPerChannel) {
        case 8:
            return isSigned ? EHfcAudioSampleKind::kUnsupported : EHfcAudioSampleKind::kUInt8;
        case 16:
            return isSigned ? EHfcAudioSampleKind::kInt16 : EHfcAudioSampleKind::kUnsupported;
        case 24:
            return isSigned ? EHfcAudioSampleKind::kInt24 : EHfcAudioSampleKind::kUnsupported;
        case 32:
            return isSigned ? EHfcAudioSampleKind::kInt32 : EHfcAudioSampleKind::kUnsupported;
        default:
            return EHfcAudioSampleKind::kUnsupported;
    }
}

void HfcSetAudioOutputFactory(HfcAudioOutputFactory primary, HfcAudioOutputFactory fallback) {
    g_pPrimaryFactory = primary;
    g_pFallbackFactory = fallback;
}

CHfcAudioOutput* HfcCreateAudioOutput() {
    // Read once, so the null test and the call use the same pointer even if another thread
    // installs a new factory in between.
    HfcAudioOutputFactory factory = g_pPrimaryFactory;
    return factory ? factory() : nullptr;
}

CHfcAudioOutput* HfcCreateFallbackAudioOutput() {
    HfcAudioOutputFactory factory = g_pFallbackFactory;
    return factory ? factory() : nullptr;
}

bool CHfcAudioOutputBase::GetOutputFormat(tagHfcAudioStreamFormat& format) {
    format = m_mOutputFormat;
    return true;
}

bool CHfcAudioOutputBase::SetInputFormat(const tagHfcAudioStreamFormat& format) {
    if (IsRunning() || HfcGetAudioSampleKind(format) == EHfcAudioSampleKind::kUnsupported) return false;
    if (!AcceptInputFormat(format)) return false;
    m_mInputFormat = format;
    return true;
}

bool CHfcAudioOutputBase::GetInputFormat(tagHfcAudioStreamFormat& format) {
    // A default-constructed format has a zero rate, so this answers false until a SetInputFormat
    // has succeeded.
    if (HfcGetAudioSampleKind(m_mInputFormat) == EHfcAudioSampleKind::kUnsupported) return false;
    format = m_mInputFormat;
    return true;
}

bool CHfcAudioOutputBase::SetRenderCallback(HfcAudioRenderProc proc, void* reference) {
    if (IsRunning()) return false;
    m_pRenderProc = proc;
    m_pRenderReference = reference;
    return true;
}

void CHfcAudioOutputBase::Render(int32_t frames, uint8_t* buffer) {
    // The frame count must not be negative, as the cast would turn it into a huge size.
    const size_t bytes = static_cast<size_t>(frames) * static_cast<size_t>(m_mInputFormat.iBytesPerFrame);
    // Unsigned 8-bit silence is the middle of the range, every other layout's is zero.
    const int silence = HfcGetAudioSampleKind(m_mInputFormat) == EHfcAudioSampleKind::kUInt8 ? 0x80 : 0;
    std::memset(buffer, silence, bytes);
    if (m_pRenderProc && !m_pRenderProc(m_pRenderReference, frames, buffer))
        std::memset(buffer, silence, bytes);
}
