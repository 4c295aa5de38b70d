#include "framework/data/EfAudioData.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

const tagEfAudioDataInfo CEfAudioData::sm_mInitAudioDataInfo = {2, 44100, 16, 4, 0};

CEfAudioData::CEfAudioData()
    : m_iNumChannels(sm_mInitAudioDataInfo.iNumChannels),
      m_iSamplesPerSec(sm_mInitAudioDataInfo.iSamplesPerSec),
      m_iBitsPerSample(sm_mInitAudioDataInfo.iBitsPerSample),
      m_iBytesPerFrame(sm_mInitAudioDataInfo.iBytesPerFrame),
      m_iFrameLength(sm_mInitAudioDataInfo.iFrameLength) {}

CEfAudioData::~CEfAudioData() = default;

void CEfAudioData::Clear() {
    Changed();
    CEfAudioData::FreeAudioData();
    m_iNumChannels = sm_mInitAudioDataInfo.iNumChannels;
    m_iSamplesPerSec = sm_mInitAudioDataInfo.iSamplesPerSec;
    m_iBitsPerSample = sm_mInitAudioDataInfo.iBitsPerSample;
    m_iBytesPerFrame = sm_mInitAudioDataInfo.iBytesPerFrame;
    m_iFrameLength = sm_mInitAudioDataInfo.iFrameLength;
}

bool CEfAudioData::Assign(CEfAudioData& other) {
    if (&other == this) return true;
    // The buffer held is kept aside: one of the size the copy needs is written over rather than
    // given back and taken anew (the preview's copy of the bank shown is taken on every change of
    // bank, and a large buffer taken anew is mapped anew, page by page).
    std::unique_ptr<uint8_t, tagFree> held = std::move(m_pData);
    const int32_t heldSize = held ? m_iMemorySize : 0;
    CEfAudioData::Clear();
    SetNumChannels(other.GetNumChannels(), false);
    SetSamplesPerSec(other.GetSamplesPerSec(), false);
    SetBitsPerSample(other.GetBitsPerSample(), false);
    SetAudioFrameLength(other.GetAudioFrameLength(), false);
    if (!other.IsAllocated()) return true;
    // Only when the other's buffer covers it all, so that no byte of the old content stays.
    // Read through the const access, which leaves the other's stamp as it is.
    const CEfAudioData& source = other;
    if (held && RequiredSize() == heldSize && other.GetAudioMemorySize() >= heldSize) {
        m_pData = std::move(held);
        m_iMemorySize = heldSize;
    } else {
        held.reset();
        if (!AllocAudioData()) return false;
        // A fresh buffer is zeros already: the copy of an untouched one is had without a look.
        if (source.IsUntouched()) return true;
    }
    m_bUntouched = false;
    const int32_t size =
        other.GetAudioMemorySize() < m_iMemorySize ? other.GetAudioMemorySize() : m_iMemorySize;
    std::memcpy(m_pData.get(), source.GetAudioDataPtr(), static_cast<size_t>(size));
    return true;
}

bool CEfAudioData::SetNumChannels(int channels, bool alloc) {
    if (channels < 1 || channels > 2) return false;
    m_iNumChannels = channels;
    return SetAudioDataInfo(alloc);
}

bool CEfAudioData::SetSamplesPerSec(int rate, bool alloc) {
    m_iSamplesPerSec = rate;
    return SetAudioDataInfo(alloc);
}

bool CEfAudioData::SetBitsPerSample(int bits, bool alloc) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    m_iBitsPerSample = bits;
    return SetAudioDataInfo(alloc);
}

bool CEfAudioData::SetAudioFrameLength(int frames, bool alloc) {
    m_iFrameLength = frames;
    return SetAudioDataInfo(alloc);
}

bool CEfAudioData::ChangeAudioFrameLength(int frames) {
    Changed();
    m_iFrameLength = frames;
    return ReallocAudioData();
}

int32_t CEfAudioData::GetMaxValue() const {
    if (m_iBitsPerSample < 8 || m_iBitsPerSample > 32) return 0;
    return static_cast<int32_t>((int64_t{1} << (m_iBitsPerSample - 1)) - 1);
}

long CEfAudioData::RequiredSize() const {
    const int64_t size = int64_t{m_iBytesPerFrame} * int64_t{m_iFrameLength};
    if (size < 0 || size > INT32_MAX) return -1;
    return static_cast<long>(size);
}

bool CEfAudioData::AllocAudioData() {
    Changed();
    CEfAudioData::FreeAudioData();
    const long size = RequiredSize();
    if (size < 0) return false;
    if (size == 0) return true;  // nothing to hold
    m_pData.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size), 1)));
    if (!m_pData) return false;
    m_iMemorySize = static_cast<int32_t>(size);
    m_bUntouched = true;
    return true;
}

bool CEfAudioData::FreeAudioData() {
    Changed();
    m_pData.reset();
    m_iMemorySize = 0;
    return true;
}

bool CEfAudioData::ReallocAudioData() {
    Changed();
    if (m_iFrameLength <= 0) {
        m_iFrameLength = 0;
        CEfAudioData::FreeAudioData();
        return true;
    }
    const long size = RequiredSize();
    if (size <= 0) {
        CEfAudioData::FreeAudioData();
        return false;
    }
    auto* grown = static_cast<uint8_t*>(std::realloc(m_pData.get(), static_cast<size_t>(size)));
    if (!grown) {
        CEfAudioData::FreeAudioData();  // the old block is released too: unallocated, as reported
        return false;
    }
    // What the old buffer did not cover is silence rather than leftover memory.
    const long kept = m_pData ? m_iMemorySize : 0;
    if (size > kept) std::memset(grown + kept, 0, static_cast<size_t>(size - kept));
    (void)m_pData.release();  // realloc has taken it over
    m_pData.reset(grown);
    m_iMemorySize = static_cast<int32_t>(size);
    return true;
}

long CEfAudioData::ValueOffset(long frame, int channel) const {
    if (!m_pData || frame < 0 || frame >= m_iFrameLength || channel < 0 || channel >= m_iNumChannels)
        return -1;
    const long offset = frame * m_iBytesPerFrame + long{channel} * (m_iBitsPerSample / 8);
    if (offset + m_iBitsPerSample / 8 > m_iMemorySize) return -1;
    return offset;
}

int32_t CEfAudioData::GetAudioData(long frame, int channel) const {
    const long offset = ValueOffset(frame, channel);
    if (offset < 0) return 0;
    const uint8_t* p = m_pData.get() + offset;
    switch (m_iBitsPerSample) {
        case 8:
            return int32_t{p[0]} - 128;
        case 16:
            return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
        case 24: {
            const uint32_t v = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
            return v >= 0x800000u ? static_cast<int32_t>(v) - 0x1000000 : static_cast<int32_t>(v);
        }
        case 32:
            return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                                        (uint32_t{p[3]} << 24));
        default:
            return 0;
    }
}

void CEfAudioData::SetAudioData(long frame, int channel, long value) {
    const long offset = ValueOffset(frame, channel);
    if (offset < 0) return;
    Changed();
    uint8_t* p = m_pData.get() + offset;
    const auto v = static_cast<uint32_t>(value);
    switch (m_iBitsPerSample) {
        case 8:
            p[0] = static_cast<uint8_t>(v + 128);
            break;
        case 32:
            p[3] = static_cast<uint8_t>(v >> 24);
            [[fallthrough]];
        case 24:
            p[2] = static_cast<uint8_t>(v >> 16);
            [[fallthrough]];
        case 16:
            p[1] = static_cast<uint8_t>(v >> 8);
            p[0] = static_cast<uint8_t>(v);
            break;
        default:
            break;
    }
}

bool CEfAudioData::SetAudioDataInfo(bool alloc) {
    Changed();
    m_iBytesPerFrame = (m_iBitsPerSample / 8) * m_iNumChannels;
    CEfAudioData::FreeAudioData();
    return alloc ? AllocAudioData() : true;
}

void CEfAudioData::SwapAudioData(CEfAudioData& other) noexcept {
    std::swap(m_iNumChannels, other.m_iNumChannels);
    std::swap(m_iSamplesPerSec, other.m_iSamplesPerSec);
    std::swap(m_iBitsPerSample, other.m_iBitsPerSample);
    std::swap(m_iBytesPerFrame, other.m_iBytesPerFrame);
    std::swap(m_iFrameLength, other.m_iFrameLength);
    std::swap(m_pData, other.m_pData);
    std::swap(m_iMemorySize, other.m_iMemorySize);
    std::swap(m_uContentStamp, other.m_uContentStamp);
    std::swap(m_bUntouched, other.m_bUntouched);
    // Each object's content changed, though the stamps and marks go with the buffers.
    ++m_uChanges;
    ++other.m_uChanges;
}

uint64_t CEfAudioData::NewSerial() {
    // Buffers are made on worker threads too.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
