#pragma once

#include <cstdint>

#include "framework/audio/EfAudioFileIO.h"

class CHfcFile;
class CT2840SampleData;

// Reads AIFF files into a sample bank, as the WAVE reader does (without the acid chunk), and
// writes a bank's played part as an AIFF file. AIFF-C files of plain PCM ("NONE" big-endian,
// "sowt" little-endian) read as AIFF does; compressed ones are refused. Failures throw
// CT2840FileException; a failed load leaves the target sample as it was.
class CT2840AiffFileIO : public CEfAudioFileIO {
public:
    CT2840AiffFileIO();
    ~CT2840AiffFileIO() override = default;

    using CEfAudioFileIO::LoadFromFile;
    using CEfAudioFileIO::SaveToFile;
    bool LoadFromFile(CT2840SampleData* sample, CHfcFile* file) override;
    bool SaveToFile(CHfcFile* file, CT2840SampleData* sample) override;

    // The whole sound-data chunk, header included.
    int32_t GetDataChunkSize();
    // The frames of audio the file last read holds, of which a bank takes at most GetMaxImportFrames.
    int32_t GetFramesInFile() const { return m_iFramesInFile; }

    // The 80-bit extended numbers that hold the sample rate.
    static double ConvertFromIeeeExtended(const uint8_t bytes[10]);
    static void ConvertToIeeeExtended(double value, uint8_t bytes[10]);

protected:
    void LoadFormChunk();
    bool LoadCommonChunk(uint32_t size);
    bool LoadDataChunk(uint32_t size);
    void AdjustLoadingData();
    void SaveFormChunk();
    void SaveCommonChunk();
    void SaveDataChunk();

private:
    bool LoadChunks();

    CHfcFile* m_pFile;
    CT2840SampleData* m_pSample;
    int32_t m_iFormSize;
    int32_t m_iFramesInFile;
    bool m_bDataLoaded;    // a sound-data chunk was read: later COMM and SSND chunks are skipped
    bool m_bAifc;          // the form is AIFF-C, whose common chunk names the compression
    bool m_bCommonLoaded;  // a common chunk was read (of AIFF-C: one naming plain PCM)
    bool m_bLittleEndian;  // the sound data's values are little-endian ("sowt")
};
