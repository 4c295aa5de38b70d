#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/EfObject.h"
#include "platform/core/HfcByteOrder.h"

class CEfAudioData;
class CHfcFile;
class CT2840SampleData;

// The base of the audio-file readers and writers, with the pieces they share: walking the chunks
// of a file without ever moving backwards or past its end, the import buffer and the conversion of
// PCM values into it, and tempo detection. None of these throw; the readers turn their failures
// into the file errors.
class CEfAudioFileIO : public CEfObject {
public:
    CEfAudioFileIO() = default;
    ~CEfAudioFileIO() override = default;

    virtual bool LoadFromFile(CEfAudioData*, CHfcFile*) { return false; }
    virtual bool SaveToFile(CHfcFile*, CEfAudioData*) { return false; }
    virtual bool LoadFromFile(CT2840SampleData* sample, CHfcFile* file) = 0;
    virtual bool SaveToFile(CHfcFile* file, CT2840SampleData* sample) = 0;

    // At most this many frames are taken from a file, so that a 44.1 kHz sample still fits the
    // bank after conversion to 48 kHz.
    static int32_t GetMaxImportFrames(int32_t rate);
    // Makes data stereo 16-bit of the given frame count, allocated and silent.
    static bool PrepareImportBuffer(CEfAudioData* data, int32_t frames);
    // Stores frames of interleaved PCM from src into the stereo 16-bit data, keeping the top 16
    // bits of each value; a mono file's channel is copied into channel 1. Little-endian input has
    // unsigned 8-bit values (WAVE), big-endian input signed ones (AIFF).
    static void DecodeFrames(CEfAudioData* data, const uint8_t* src, int32_t frames, int32_t channels,
                             int32_t bits, bool bigEndian);
    // Finds a tempo for a file of frames at rate: the beat count of 1, 2, 4, 8 or 16 whose tempo
    // falls in 90 to 180 BPM, with the length halved while even one beat is slower than that, then
    // in 150 to 300 BPM. False when none fits (or there is nothing to measure).
    static bool DetectTempo(int32_t frames, int32_t rate, float* bpm, int32_t* beats);

protected:
    // Sets the file and the data of one load or save and clears them again however it ends.
    template <class TData>
    class CScope {
    public:
        CScope(CHfcFile*& file, TData*& data, CHfcFile* f, TData* d) : m_pFile(file), m_pData(data) {
            m_pFile = f;
            m_pData = d;
        }
        ~CScope() {
            m_pFile = nullptr;
            m_pData = nullptr;
        }
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        CHfcFile*& m_pFile;
        TData*& m_pData;
    };

    struct tagEfChunkHeader {
        char szId[5];
        uint32_t uSize;
        long lStart;  // position of the header
    };

    // True when exactly count bytes were moved.
    static bool ReadBytes(CHfcFile* file, void* buffer, long count);
    static bool WriteBytes(CHfcFile* file, const void* buffer, long count);

    // The chunk walk. It starts at the file's position and goes from header to header to the end
    // of the file; a header is 8 bytes: the id, then the size of what follows it. The headers are
    // read through a buffer, and the walk keeps its own place, so passing a chunk by costs nothing;
    // EnterChunk places the file for reading a chunk's contents.
    //
    // Notes where the file ends and where the walk starts; the walk stops at the end. False when
    // the file can't be measured and placed back.
    bool BeginChunks(CHfcFile* file);
    // The next chunk header; false at the end of the file, and where the file can't be placed at
    // the header (WalkFailed tells which). Empty chunks (8 zero bytes, as a run of zero bytes
    // reads) are walked over and never answered.
    bool ReadChunkHeader(CHfcFile* file, bool bigEndian, tagEfChunkHeader& header);
    // True when the walk ended because the file could not be placed, not at its end.
    bool WalkFailed() const { return m_bWalkFailed; }
    // Moves the walk past the chunk and its pad byte; false when that would leave the file.
    bool SkipChunk(const tagEfChunkHeader& header);
    // Places the file at the chunk's contents.
    static bool EnterChunk(CHfcFile* file, const tagEfChunkHeader& header);

private:
    // At least the 8 bytes at the walk's place, read into the buffer when they are not there yet;
    // null when the file holds fewer.
    const uint8_t* BufferAtWalk(CHfcFile* file);
    // Moves the walk over a run of empty chunks that starts at its place.
    void SkipEmptyChunks(CHfcFile* file);

    std::unique_ptr<uint8_t[]> m_pWalkBuffer;
    uint8_t* m_pWalkData = nullptr;  // where in it the byte at m_lBufferStart lies
    long m_lBufferStart = 0;         // the file position of the buffer's first byte
    long m_lBufferBytes = 0;
    long m_lWalkPos = 0;  // where the next chunk header starts
    long m_lFileEnd = 0;
    long m_lNextHole = 0;  // no hole lies between the place this was asked at and here
    long m_lFileAt = -1;   // the file's position when the walk knows it, else -1
    bool m_bWalkFailed = false;
};
