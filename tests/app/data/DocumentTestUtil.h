/*
 * Fills a document with repeatable content for tests that save, load or copy it. The audio is the
 * same for each seed; the memories and the global block are random bytes that follow from it.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840SampleData.h"
#include "tests/app/data/DataFileTestUtil.h"
#include "tests/app/data/SampleTestUtil.h"

// A document with something in every part: a one-shot in A, a loop in C, random memories and a
// random global block.
inline void FillDocument(CT2840AllData& doc, uint32_t seed) {
    FillOneShot(*doc.GetSampleData(0), 1500, 48000);
    CT2840SampleData& loop = *doc.GetSampleData(2);
    FillOneShot(loop, 3000, 48000);
    // FillOneShot ends by setting type 0, so the loop's type must be set after it.
    loop.SetSampleType(1);
    loop.SetOriginalTempo(200.0);
    loop.SetBeat(1);
    for (int i = 0; i < 8; ++i) {
        const std::vector<unsigned char> block =
            RandomBytes(sizeof(tagT2840ProgramMemoryData), seed + uint32_t(i));
        tagT2840ProgramMemoryData memory;
        std::memcpy(memory.aucData, block.data(), sizeof memory.aucData);
        doc.GetProgramMemoryData(i)->SetProgramMemoryData(&memory);
    }
    // The memories use seed to seed + 7, so 100 more gives the global block a sequence of its own.
    const std::vector<unsigned char> block = RandomBytes(sizeof(tagT2840GlobalData), seed + 100);
    tagT2840GlobalData global;
    std::memcpy(global.aucData, block.data(), sizeof global.aucData);
    doc.GetGlobalData()->SetGlobalData(&global);
}
