// The global data's readers: the .q7g loader, the 'ZQ7G' block image, the external-controller
// assignment image and the parameter numbers, all fed from untrusted bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/core/T2840Exception.h"
#include "app/data/T2840GlobalData.h"
#include "tests/support/MemoryFile.h"

namespace {

std::vector<unsigned char> Saved(CT2840GlobalData& data) {
    CTestMemoryFile file;
    if (!data.SaveToFile(&file)) std::abort();
    return file.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    const int length = static_cast<int>(size);

    CT2840GlobalData global;
    try {
        CTestMemoryFile file(data, size);
        if (global.LoadFromFile(&file)) {
            // Whatever loads saves and loads back to the same block.
            const auto bytes = Saved(global);
            CTestMemoryFile again(bytes);
            CT2840GlobalData reloaded;
            if (!reloaded.LoadFromFile(&again) ||
                std::memcmp(&reloaded.GetGlobalData(), &global.GetGlobalData(), 256) != 0)
                std::abort();
        }
    } catch (const CT2840FileException&) {
    }

    CT2840GlobalData image;
    if (image.SetBlockData(data, length)) {
        std::vector<unsigned char> out(static_cast<size_t>(image.GetBlockSize()));
        if (!image.GetBlockData(out.data(), static_cast<int>(out.size())) ||
            std::memcmp(out.data(), data, out.size()) != 0)
            std::abort();
    }

    tagT2840ExtAssignBlock assign;
    if (tagT2840ExtAssignBlock::FromImage(data, length, &assign) &&
        !image.SetExtCtrlData(assign.iIndex, &assign))
        std::abort();

    // Numbers, sub-indexes and controllers from outside reach only the block.
    for (size_t i = 0; i + 12 <= size && i < 4096; i += 12) {
        int32_t number, sub, value;
        std::memcpy(&number, data + i, 4);
        std::memcpy(&sub, data + i + 4, 4);
        std::memcpy(&value, data + i + 8, 4);
        image.SetParameter(EfMakeId(number, sub), value);
        image.GetParameter(EfMakeId(number, sub));
        image.GetExtCtrlData(&assign, number);
        image.InitExtCtrlData(sub);
        image.ClearExtCtrlData(value);
    }
    return 0;
}
