#include "app/data/T2840AllData.h"

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <utility>

#include "app/core/T2840Exception.h"
#include "app/data/T2840DataFile.h"
#include "app/data/T2840DataProgress.h"
#include "app/data/T2840DocumentParts.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "app/data/T2840SampleSet.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcFourCC.h"

namespace {

constexpr int kBanks = 4;
constexpr int kMemories = 8;
constexpr long kGatherBytes = 256 * 1024;

// Owns a part until it is handed over; a part that is given up goes through its count.
template <class T>
struct tagPart {
    T* p;
    ~tagPart() { EfRelease(p); }
    T* Take() { return std::exchange(p, nullptr); }
};

template <class T>
T* NewPart() {
    try {
        return new T;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The file as every save of all data writes it: the file header counting the global data, the
// memories and the banks (chunkBytes of chunks), then what chunks writes. Many small writes, and
// every bank's frames 32 bytes off the file's pages: gathered into whole pieces they are written,
// and flushed to the disk, much faster. Without a buffer for that the writes go as they come.
bool WriteAllDataFile(CHfcFile* file, int32_t chunkBytes, const std::function<bool()>& chunks) {
    if (file) file->GatherWrites(kGatherBytes);
    if (!CT2840DataFile::WriteFileHeader(file, 1, kMemories, kBanks,
                                         static_cast<uint32_t>(chunkBytes + 512)) ||
        !chunks())
        return false;
    if (!file->FlushWrites()) throw CT2840FileException(CT2840FileException::kWriteData);
    return true;
}

// A block of the shared copies as the part that holds it; false for a block of another size.
template <class Block>
bool BlockOf(const std::shared_ptr<const std::vector<unsigned char>>& image, Block* block) {
    if (!image || image->size() != sizeof(block->aucData)) return false;
    std::memcpy(block->aucData, image->data(), sizeof(block->aucData));
    return true;
}

}  // namespace

CT2840AllData::CT2840AllData() {
    SetMyNameText("AllData");
    m_pSamples = new CT2840SampleSet;
    m_pProgramMemories = new CT2840ProgramMemorySet;
    m_pGlobalData = new CT2840GlobalData;
}

CT2840AllData::~CT2840AllData() {
    EfRelease(m_pGlobalData);
    EfRelease(m_pProgramMemories);
    EfRelease(m_pSamples);
}

void CT2840AllData::Initialize() {
    m_pSamples->Initialize();
    m_pProgramMemories->Initialize();
    m_pGlobalData->Initialize();
}

void CT2840AllData::Clear() {
    m_pSamples->Clear();
    m_pProgramMemories->Clear();
    m_pGlobalData->Clear();
}

void CT2840AllData::ProgramMemorySetInitialize() {
    m_pProgramMemories->Initialize();
}

bool CT2840AllData::Assign(CT2840AllData* other) {
    if (!other) return false;
    if (other == this) return true;
    // Every part is copied aside first and only then put in place, so a copy that fails
    // (a bank's audio needs memory) leaves the whole document as it was.
    tagPart<CT2840SampleSet> samples{NewSampleSet()};
    if (!samples.p || !samples.p->Assign(other->m_pSamples)) return false;
    tagPart<CT2840ProgramMemorySet> memories{NewProgramMemorySet()};
    if (!memories.p || !memories.p->Assign(other->m_pProgramMemories)) return false;
    tagPart<CT2840GlobalData> global{NewGlobalData()};
    if (!global.p || !global.p->Assign(other->m_pGlobalData)) return false;

    EfRelease(m_pSamples);
    m_pSamples = samples.Take();
    EfRelease(m_pProgramMemories);
    m_pProgramMemories = memories.Take();
    EfRelease(m_pGlobalData);
    m_pGlobalData = global.Take();
    return true;
}

bool CT2840AllData::IsComplete() {
    for (int i = 0; i < kBanks; ++i)
        if (!GetSampleData(i)) return false;
    for (int i = 0; i < kMemories; ++i)
        if (!GetProgramMemoryData(i)) return false;
    return m_pGlobalData != nullptr;
}

bool CT2840AllData::TakeOver(CT2840AllData* other) {
    if (!other || !IsComplete() || !other->IsComplete()) return false;
    if (other == this) return true;
    for (int i = 0; i < kBanks; ++i) GetSampleData(i)->TakeOver(other->GetSampleData(i));
    for (int i = 0; i < kMemories; ++i) GetProgramMemoryData(i)->Assign(other->GetProgramMemoryData(i));
    m_pGlobalData->Assign(other->m_pGlobalData);
    return true;
}

CT2840SampleSet* CT2840AllData::NewSampleSet() {
    return NewPart<CT2840SampleSet>();
}

CT2840ProgramMemorySet* CT2840AllData::NewProgramMemorySet() {
    return NewPart<CT2840ProgramMemorySet>();
}

CT2840GlobalData* CT2840AllData::NewGlobalData() {
    return NewPart<CT2840GlobalData>();
}

CT2840SampleData* CT2840AllData::GetSampleData(int bank) {
    return m_pSamples->GetSampleData(bank);
}

CT2840ProgramMemoryData* CT2840AllData::GetProgramMemoryData(int index) {
    return m_pProgramMemories->GetProgramMemory(index);
}

int32_t CT2840AllData::GetChunkSize() {
    int32_t size = m_pGlobalData->GetChunkSize();
    for (int i = 0; i < kMemories; ++i)
        if (CT2840ProgramMemoryData* memory = GetProgramMemoryData(i)) size += memory->GetChunkSize();
    for (int i = 0; i < kBanks; ++i)
        if (CT2840SampleData* bank = GetSampleData(i)) size += bank->GetChunkSize();
    return size;
}

bool CT2840AllData::SaveToFile(CHfcFile* file) {
    m_bSaveCanceled = false;
    for (int i = 0; i < kBanks; ++i) {
        CT2840SampleData* bank = GetSampleData(i);
        if (bank && !bank->ConvertForSaving()) {
            m_bSaveCanceled = true;
            return false;
        }
    }
    return WriteAllDataFile(file, GetChunkSize(), [&] { return SaveChunk(file); });
}

bool CT2840AllData::SaveParts(CHfcFile* file, const tagT2840DocumentParts& parts) {
    // Each part is made here from its copy, and each bank's audio is only read: the copies stay
    // as they are for whoever else holds them.
    CT2840GlobalData global;
    tagT2840GlobalData globalBlock;
    if (!BlockOf(parts.global, &globalBlock)) return false;
    global.SetGlobalData(&globalBlock);
    CT2840ProgramMemoryData memories[kMemories];
    for (int i = 0; i < kMemories; ++i) {
        tagT2840ProgramMemoryData block;
        if (!BlockOf(parts.memories[i], &block)) return false;
        memories[i].SetProgramMemoryData(&block);
    }
    CT2840SampleData banks[kBanks];
    const CEfAudioData* frames[kBanks] = {};
    for (int i = 0; i < kBanks; ++i) {
        const tagT2840DocumentParts::tagBank& bank = parts.banks[i];
        if (!bank.audio || !bank.settings) return false;
        if (!banks[i].PrepareToWrite(*bank.settings, *bank.audio, &frames[i]))
            throw CT2840FileException(CT2840FileException::kRealloc);
    }
    int32_t size = global.GetChunkSize();
    for (CT2840ProgramMemoryData& memory : memories) size += memory.GetChunkSize();
    for (CT2840SampleData& bank : banks) size += bank.GetChunkSize();
    return WriteAllDataFile(file, size, [&] {
        global.SaveChunk(file);
        for (CT2840ProgramMemoryData& memory : memories) memory.SaveChunk(file);
        for (int i = 0; i < kBanks; ++i) banks[i].WriteChunk(file, *frames[i]);
        return true;
    });
}

bool CT2840AllData::SaveChunk(CHfcFile* file) {
    if (!m_pGlobalData->SaveChunk(file)) return false;
    for (int i = 0; i < kMemories; ++i) {
        CT2840ProgramMemoryData* memory = GetProgramMemoryData(i);
        if (!memory || !memory->SaveChunk(file)) return false;
    }
    for (int i = 0; i < kBanks; ++i) {
        CT2840SampleData* bank = GetSampleData(i);
        if (!bank || !bank->SaveChunk(file)) return false;
    }
    return true;
}

bool CT2840AllData::LoadFromFile(CHfcFile* file) {
    unsigned char header[CT2840DataFile::kFileHeaderSize];
    CT2840DataFile::ReadFileHeader(file, header);
    return LoadChunk(file, header[4] + header[5] + header[6]);
}

bool CT2840AllData::LoadChunk(CHfcFile* file, int count) {
    if (!file) return false;
    const int turns = count < kMaxChunks ? count : kMaxChunks;
    CT2840DataProgress progress;
    if (m_bLoadProgressShown && CT2840DataProgress::HasMainWindow())
        progress.Show(nullptr, turns, "Loading...", false);

    const uint32_t smpl = HfcFourCC("SMPL"), prog = HfcFourCC("PROG"), glob = HfcFourCC("GLOB");
    bool ok = true;
    int s = 0, p = 0, g = 0;
    try {
        for (int turn = 0; turn < turns && ok; ++turn) {
            long start = 0;
            CT2840DataFile::tagChunkHeader header;
            if (!file->GetPos(&start)) return false;
            // A file that ends before its chunks do is cut short, and says so.
            if (!CT2840DataFile::ReadChunkHeader(file, &header))
                throw CT2840FileException(CT2840FileException::kReadData);
            // Each reader reads its own header again.
            if (!file->SetPos(start, CHfcFile::kFromStart))
                throw CT2840FileException(CT2840FileException::kReadData);

            // A kind already complete is not read again and the position stays: the remaining
            // turns meet the same chunk, and the counts decide.
            bool read = false;
            if (header.uId == smpl) {
                if (s >= kBanks) continue;
                CT2840SampleData* bank = GetSampleData(s);
                ok = bank && bank->LoadChunk(file);
                if (ok) ++s;
                read = true;
            } else if (header.uId == prog) {
                if (p >= kMemories) continue;
                CT2840ProgramMemoryData* memory = GetProgramMemoryData(p);
                ok = memory && memory->LoadChunk(file);
                if (ok) ++p;
                read = true;
            } else if (header.uId == glob) {
                if (g >= 1) continue;
                ok = m_pGlobalData->LoadChunk(file);
                if (ok) g = 1;
                read = true;
            } else {
                // Unknown chunks are skipped by their length, taken as a signed number.
                const auto blocks = static_cast<int16_t>(header.usLength);
                if (!file->SetPos(start + static_cast<long>(blocks) * CT2840DataFile::kBlockBytes,
                                  CHfcFile::kFromStart))
                    throw CT2840FileException(CT2840FileException::kReadData);
            }
            if (read) progress.Step();
        }
        if (ok && (s < kBanks || p < kMemories || g < 1))
            throw CT2840FileException(CT2840FileException::kNotEnoughChunks);
    } catch (const CEfException& e) {
        progress.Close();
        throw CT2840FileException(e.GetErrorCode());
    }
    return ok;
}
