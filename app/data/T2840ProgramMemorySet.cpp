/*
 * Keeps the eight program memories together and moves them to and from a file as one unit: a
 * header, then one chunk that each memory reads or writes itself. NewData gives null when memory
 * runs out, so the methods check for a missing member before they rely on it.
 */
#include "app/data/T2840ProgramMemorySet.h"

#include <new>

#include "app/core/T2840Exception.h"
#include "app/data/T2840DataFile.h"
#include "app/data/T2840ProgramMemoryData.h"

namespace {

constexpr int kMemories = CT2840ProgramMemoryData::kNumMemories;

}  // namespace

CT2840ProgramMemorySet::CT2840ProgramMemorySet() {
    for (int i = 0; i < kMemories; ++i) AddData();
    CT2840ProgramMemorySet::Initialize();
}

CEfData* CT2840ProgramMemorySet::NewData() {
    return new (std::nothrow) CT2840ProgramMemoryData;
}

CT2840ProgramMemoryData* CT2840ProgramMemorySet::GetProgramMemory(int index) {
    return static_cast<CT2840ProgramMemoryData*>(GetData(index));
}

void CT2840ProgramMemorySet::Initialize() {
    for (int i = 0; i < kMemories; ++i) {
        CT2840ProgramMemoryData* memory = GetProgramMemory(i);
        if (!memory) continue;
        memory->Initialize();
        // The number goes in after the reset, which would otherwise clear it.
        memory->SetParameter(EfMakeId(0, -1), CT2840ProgramMemoryData::GetPreloadProgram(i));
    }
}

bool CT2840ProgramMemorySet::Assign(CT2840ProgramMemorySet* other) {
    if (!other) return false;
    Clear();
    // A member that could not be made leaves the set short, and says so.
    bool all = true;
    for (int i = 0; i < other->GetNumData(); ++i) {
        auto* memory = static_cast<CT2840ProgramMemoryData*>(AddData());
        // all stands last, so the copying goes on after a failure while the result stays false.
        all = memory && memory->Assign(other->GetProgramMemory(i)) && all;
    }
    return all;
}

// 8 x 1024 = 8192 bytes, the same when the first memory is missing; GetFileSize adds 512.
int32_t CT2840ProgramMemorySet::GetChunkSize() {
    CT2840ProgramMemoryData* first = GetProgramMemory(0);
    return kMemories * (first ? first->GetChunkSize() : 1024);
}

bool CT2840ProgramMemorySet::SaveChunk(CHfcFile* file) {
    for (int i = 0; i < kMemories; ++i) {
        CT2840ProgramMemoryData* memory = GetProgramMemory(i);
        if (!memory || !memory->SaveChunk(file)) return false;
    }
    return true;
}

bool CT2840ProgramMemorySet::LoadChunk(CHfcFile* file) {
    // Read into temporaries, so a chunk that fails part-way leaves every memory as it was.
    CT2840ProgramMemoryData loaded[kMemories];
    for (int i = 0; i < kMemories; ++i)
        if (!GetProgramMemory(i) || !loaded[i].LoadChunk(file)) return false;
    // The loop above has found all eight pointers non-null, so they are used unchecked here.
    for (int i = 0; i < kMemories; ++i) GetProgramMemory(i)->Assign(&loaded[i]);
    return true;
}

// A header that cannot be written throws, while a failed chunk comes back as false, so a caller
// has to handle both.
bool CT2840ProgramMemorySet::SaveToFile(CHfcFile* file) {
    if (!CT2840DataFile::WriteFileHeader(file, 0, kMemories, 0, static_cast<uint32_t>(GetFileSize())))
        throw CT2840FileException(CT2840FileException::kWriteData);
    return SaveChunk(file);
}

bool CT2840ProgramMemorySet::LoadFromFile(CHfcFile* file) {
    unsigned char header[CT2840DataFile::kFileHeaderSize];
    CT2840DataFile::ReadFileHeader(file, header);
    // A file whose count is not 8 is refused before any chunk is read, so the memories stay as
    // they were.
    if (header[5] != kMemories) throw CT2840FileException(CT2840FileException::kUnknownId);
    return LoadChunk(file);
}
