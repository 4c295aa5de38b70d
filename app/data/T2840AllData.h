#pragma once

#include <cstdint>

#include "framework/data/EfDataId.h"
#include "framework/data/EfT2840Data.h"

class CHfcFile;
class CT2840GlobalData;
struct tagT2840DocumentParts;
class CT2840ProgramMemoryData;
class CT2840ProgramMemorySet;
class CT2840SampleData;
class CT2840SampleSet;

#if defined(__clang__)
#pragma clang diagnostic push
// The by-value parameter pair hides the base's by-reference pair on purpose.
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif

// The document: everything the device holds, its four sample banks, eight program memories and
// global data, and the all-data file that carries them (a file header counting 1 / 8 / 4 chunks,
// then GLOB, PROG x 8 and SMPL x 4).
class CT2840AllData : public CEfT2840Data {
public:
    enum { kMaxChunks = 1 + 8 + 4 };

    // Four cleared banks, the memories with their preload programs, the default global data.
    CT2840AllData();
    ~CT2840AllData() override;

    // File New: every bank cleared, the memories' preload programs, the default global data.
    void Initialize() override;
    void Clear() override;
    void ProgramMemorySetInitialize();

    using CEfT2840Data::Assign;
    // Takes a copy of other's banks, memories and global data, all or nothing: when any part
    // cannot be copied this document stays exactly as it was.
    virtual bool Assign(CT2840AllData* other);
    // Takes other's content without copying its audio: each bank exchanges its audio with other's
    // and takes its settings, the memories and the global data are copied. Nothing is allocated,
    // so it can't fail half-way, and the document keeps its parts. False, with neither document
    // changed, when either lacks a part. Other is left to be released.
    bool TakeOver(CT2840AllData* other);
    // Every bank, memory and the global data there (Clear deletes them).
    bool IsComplete();

    // The bank 0-3 or the memory 0-7; null outside.
    CT2840SampleData* GetSampleData(int bank);
    CT2840ProgramMemoryData* GetProgramMemoryData(int index);
    CT2840GlobalData* GetGlobalData() const { return m_pGlobalData; }
    CT2840SampleSet* GetSampleSet() const { return m_pSamples; }
    CT2840ProgramMemorySet* GetProgramMemorySet() const { return m_pProgramMemories; }

    virtual int32_t GetChunkSize();
    int32_t GetFileSize() override { return GetChunkSize() + 512; }
    // Converts every 44.1 kHz bank first. False, with nothing written, when a conversion was
    // cancelled (IsSaveCanceled() then answers true) or the file header could not be written;
    // throws CT2840FileException 3 for a short chunk write and 5 when a conversion lacks memory.
    bool SaveToFile(CHfcFile* file) override;
    virtual bool SaveChunk(CHfcFile* file);
    // The file SaveToFile writes for a document of these parts, written from the shared copies
    // without a document: a 44.1 kHz bank is converted into memory of its own, and nothing shared is
    // changed, so another thread may write it while the document goes on. False for a part missing
    // or the wrong size, or when the file header could not be written; throws as SaveToFile.
    static bool SaveParts(CHfcFile* file, const tagT2840DocumentParts& parts);
    // Throws CT2840FileException: 2 short read, 4 bad magic or chunk, 6 checksum, 12 sample
    // refused, 13 a chunk missing. Load into a temporary document and Assign it on success.
    bool LoadFromFile(CHfcFile* file) override;
    // Reads count chunks (at most 13) in any order until each of the 13 is there.
    virtual bool LoadChunk(CHfcFile* file, int count);
    // Whether a load shows its progress window while the main window is up (it does unless told).
    void SetLoadProgressShown(bool shown) { m_bLoadProgressShown = shown; }

    // True when the last SaveToFile stopped because a conversion was cancelled: the user's
    // choice, to be reported as a cancelled save rather than a failure.
    bool IsSaveCanceled() const { return m_bSaveCanceled; }

    virtual void SetParameter(tagEfDataId, int) {}
    virtual int32_t GetParameter(tagEfDataId) { return 0; }

protected:
    // The parts Assign builds its copies in.
    virtual CT2840SampleSet* NewSampleSet();
    virtual CT2840ProgramMemorySet* NewProgramMemorySet();
    virtual CT2840GlobalData* NewGlobalData();

private:
    CT2840SampleSet* m_pSamples = nullptr;
    CT2840GlobalData* m_pGlobalData = nullptr;
    CT2840ProgramMemorySet* m_pProgramMemories = nullptr;
    bool m_bSaveCanceled = false;
    bool m_bLoadProgressShown = true;
};

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
