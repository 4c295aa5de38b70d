#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

// The format of a PCM buffer, in the order the buffer keeps it.
struct tagEfAudioDataInfo {
    int32_t iNumChannels;
    int32_t iSamplesPerSec;
    int32_t iBitsPerSample;
    int32_t iBytesPerFrame;
    int32_t iFrameLength;
};

// A plain PCM buffer: a format and one block of interleaved frames, read and written one value at a
// time. 8-bit values are stored as unsigned offset binary, 16, 24 and 32 bits as signed
// little-endian numbers. Any format or length setter frees the buffer; only ChangeAudioFrameLength
// and ReallocAudioData keep the content.
class CEfAudioData {
public:
    CEfAudioData();
    virtual ~CEfAudioData();
    CEfAudioData(const CEfAudioData&) = delete;
    CEfAudioData& operator=(const CEfAudioData&) = delete;

    virtual void Clear();
    // Takes other's format and length and, when other holds a buffer, a copy of it. False when the
    // copy could not be allocated (this object is then unallocated with other's format).
    virtual bool Assign(CEfAudioData& other);

    virtual int32_t GetNumChannels() const { return m_iNumChannels; }
    // 1 or 2 channels; anything else is refused and changes nothing.
    virtual bool SetNumChannels(int channels, bool alloc);
    virtual int32_t GetSamplesPerSec() const { return m_iSamplesPerSec; }
    virtual bool SetSamplesPerSec(int rate, bool alloc);
    virtual int32_t GetBitsPerSample() const { return m_iBitsPerSample; }
    // 8, 16, 24 or 32 bits; anything else is refused and changes nothing.
    virtual bool SetBitsPerSample(int bits, bool alloc);
    virtual int32_t GetBytesPerFrame() const { return m_iBytesPerFrame; }
    virtual int32_t GetAudioFrameLength() const { return m_iFrameLength; }
    virtual bool SetAudioFrameLength(int frames, bool alloc);
    // Resizes the buffer to the new length, keeping the frames that still fit.
    virtual bool ChangeAudioFrameLength(int frames);
    virtual int32_t GetMaxValue() const;

    // Allocates a zero-filled buffer for the current format and length; false (and unallocated)
    // when the size does not fit in 31 bits or the memory is not there.
    virtual bool AllocAudioData();
    virtual bool FreeAudioData();
    virtual bool IsAllocated() const { return m_pData != nullptr; }
    virtual bool ReallocAudioData();
    virtual int32_t GetAudioMemorySize() const { return m_iMemorySize; }
    // Writable access: the content counts as changed (its stamp is cleared, and it is no longer
    // known to be untouched).
    virtual uint8_t* GetAudioDataPtr() {
        Changed();
        return m_pData.get();
    }
    virtual const uint8_t* GetAudioDataPtr() const { return m_pData.get(); }

    // 0 when unallocated or out of range.
    virtual int32_t GetAudioData(long frame, int channel) const;
    // Stores the low bits of value without clipping; ignored when unallocated or out of range.
    virtual void SetAudioData(long frame, int channel, long value);
    virtual bool SetAudioDataInfo(bool alloc);
    // Exchanges format and buffer with other. Never allocates, so a finished result can replace
    // the content without any chance of leaving it half changed.
    void SwapAudioData(CEfAudioData& other) noexcept;

    // A mark a keeper of copies puts on the content it has copied: every change of format, length
    // or frames (and writable access to them) clears it to 0, and an exchange carries it with the
    // buffer. A content whose stamp is still the one put on it is unchanged since.
    uint64_t GetContentStamp() const { return m_uContentStamp; }
    void SetContentStamp(uint64_t stamp) { m_uContentStamp = stamp; }

    // True while the buffer is still the zeros it was allocated with: no value has been stored and
    // no writable access handed out since, so a reader may take it for silence without looking at
    // its pages (a large buffer never written is not even mapped yet). False when unallocated.
    bool IsUntouched() const { return m_bUntouched && m_pData != nullptr; }

    // A number of this object that no other has had, and the count of the changes of its format,
    // length or frames (and writable accesses to them, and exchanges): a viewer that noted both
    // knows that what it shows is still the content while they are the same.
    uint64_t GetSerial() const { return m_uSerial; }
    uint64_t GetChangeCount() const { return m_uChanges; }

    static const tagEfAudioDataInfo sm_mInitAudioDataInfo;

private:
    // The buffer comes from malloc, so that it can grow in place with realloc.
    struct tagFree {
        void operator()(uint8_t* p) const { std::free(p); }
    };

    // The content changes: the stamp is cleared, the change counted, and the buffer no longer
    // known to be untouched.
    void Changed() {
        m_uContentStamp = 0;
        ++m_uChanges;
        m_bUntouched = false;
    }
    static uint64_t NewSerial();
    // The byte offset of a value, or -1 when the position is outside the buffer.
    long ValueOffset(long frame, int channel) const;
    // bytes per frame x frame length, or -1 when it is negative or beyond 31 bits.
    long RequiredSize() const;

    int32_t m_iNumChannels;
    int32_t m_iSamplesPerSec;
    int32_t m_iBitsPerSample;
    int32_t m_iBytesPerFrame;
    int32_t m_iFrameLength;
    std::unique_ptr<uint8_t, tagFree> m_pData;
    int32_t m_iMemorySize = 0;
    uint64_t m_uContentStamp = 0;
    uint64_t m_uSerial = NewSerial();
    uint64_t m_uChanges = 0;
    bool m_bUntouched = false;
};
