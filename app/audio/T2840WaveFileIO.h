#pragma once

#include <cstdint>

#include "framework/audio/EfAudioFileIO.h"

class CHfcFile;
class CT2840SampleData;

// Reads WAVE files into a sample bank (stereo 16-bit at the file's 44.1 or 48 kHz, with a tempo
// found from the acid chunk or the length) and writes a bank's played part as a WAVE file.
// Failures throw CT2840FileException; a failed load leaves the target sample as it was.
class CT2840WaveFileIO : public CEfAudioFileIO {
public:
    CT2840WaveFileIO();
    ~CT2840WaveFileIO() override = default;

    using CEfAudioFileIO::LoadFromFile;
    using CEfAudioFileIO::SaveToFile;
    bool LoadFromFile(CT2840SampleData* sample, CHfcFile* file) override;
    bool SaveToFile(CHfcFile* file, CT2840SampleData* sample) override;

    int32_t GetDataChunkSize();
    // The frames of audio the file last read holds, of which a bank takes at most GetMaxImportFrames.
    int32_t GetFramesInFile() const { return m_iFramesInFile; }

    // The end of every import, shared by the audio-file readers: a file whose audio chunk was never
    // reached is refused as cut short, the play end is computed, and only then does the target
    // take the loaded copy.
    static void FinishImport(CT2840SampleData* loaded, bool dataLoaded, CT2840SampleData* target);
    // The audio of a data chunk, shared by the readers as well: count bytes of PCM from the file's
    // position, frames whole frames of them, into the loaded sample's stereo 16-bit buffer as
    // DecodeFrames stores them. Throws CT2840FileException 2 when the file holds fewer bytes.
    static void ReadDataFrames(CHfcFile* file, CT2840SampleData* loaded, long count, int32_t frames,
                               int32_t channels, int32_t bits, bool bigEndian);

protected:
    void LoadRiffChunk();
    bool LoadFormatChunk(uint32_t size);
    bool LoadDataChunk(uint32_t size);
    void LoadAcidChunk(uint32_t size);
    void AdjustLoadingData();
    void SaveRiffChunk();
    void SaveFormatChunk();
    void SaveDataChunk();

private:
    bool LoadChunks();

    CHfcFile* m_pFile;
    CT2840SampleData* m_pSample;
    int32_t m_iRiffSize;
    int32_t m_iFramesInFile;
    bool m_bAcidBeats;
    bool m_bDataLoaded;  // a data chunk was read: later format and data chunks are skipped
};
