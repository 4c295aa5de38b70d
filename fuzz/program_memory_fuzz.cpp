// The program memories' readers: the .q7p loader, the 'ZQ7P' block image and the parameter and
// program numbers, all fed from untrusted bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/core/T2840Exception.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "tests/support/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    const int length = static_cast<int>(size);

    CT2840ProgramMemorySet set;
    CT2840ProgramMemorySet fresh;
    // Stays false both when LoadFromFile answers false and when it throws, so either kind of
    // refusal gets the same check against a fresh set.
    bool loaded = false;
    try {
        CTestMemoryFile file(data, size);
        loaded = set.LoadFromFile(&file);
    } catch (const CT2840FileException&) {
    }
    if (!loaded) {
        // A failed load leaves every memory as it was.
        for (int i = 0; i < 8; ++i)
            if (std::memcmp(&set.GetProgramMemory(i)->GetProgramMemoryData(),
                            &fresh.GetProgramMemory(i)->GetProgramMemoryData(), 702) != 0)
                std::abort();
    } else {
        CTestMemoryFile out;
        CTestMemoryFile again;
        if (!set.SaveToFile(&out)) std::abort();
        // The copy goes into a second file object, so reloading doesn't depend on the position
        // that saving left in the first.
        again.Bytes() = out.Bytes();
        CT2840ProgramMemorySet reloaded;
        if (!reloaded.LoadFromFile(&again)) std::abort();
    }

    CT2840ProgramMemoryData memory;
    if (memory.SetBlockData(data, length)) {
        std::vector<unsigned char> image(static_cast<size_t>(memory.GetBlockSize()));
        // The first 8 bytes are left out and bytes 8 to 709 compared, so SetBlockData must accept
        // nothing shorter than 710 bytes, or the comparison would read past the input.
        if (!memory.GetBlockData(image.data(), static_cast<int>(image.size()), 0) ||
            std::memcmp(image.data() + 8, data + 8, 702) != 0)
            std::abort();
    }

    // Takes 8-byte records, at most 512 of them, and drops a short tail: 20 bytes give records at
    // 0 and 8. Results go unchecked; the calls only have to survive whatever numbers arrive.
    for (size_t i = 0; i + 8 <= size && i < 4096; i += 8) {
        int32_t number, value;
        std::memcpy(&number, data + i, 4);
        std::memcpy(&value, data + i + 4, 4);
        memory.SetParameter(EfMakeId(number, -1), value);
        memory.GetParameter(EfMakeId(number, -1));
        memory.GetPadMotionLengthByMSec();
        CT2840ProgramMemoryData::NumberToCategory(value);
        CT2840ProgramMemoryData::NumberToCategoryIndex(value);
        CT2840ProgramMemoryData::GetNumItemsInCategory(number);
        memory.Init(number);
    }
    return 0;
}
