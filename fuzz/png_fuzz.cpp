// Untrusted pictures: every input is decoded as a PNG. A refusal leaves an empty bitmap; anything
// else (a crash, a sanitizer report, a picture beyond the size limit) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/ui/HfcBmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CHfcBmp bmp;
    if (!bmp.LoadPNGFromMemory(data, static_cast<unsigned long>(size))) {
        if (bmp.GetWidth() != 0 || bmp.GetHeight() != 0) std::abort();
        return 0;
    }
    if (bmp.GetWidth() > CHfcBmp::kMaxPngSide || bmp.GetHeight() > CHfcBmp::kMaxPngSide ||
        int64_t(bmp.GetWidth()) * bmp.GetHeight() > CHfcBmp::kMaxPngPixels)
        std::abort();
    // Every decoded pixel is read once, so a row left unwritten shows under the sanitizers.
    uint32_t sum = 0;
    for (int y = 0; y < bmp.GetHeight(); ++y)
        for (int x = 0; x < bmp.GetWidth(); ++x) sum += bmp.GetPixel(x, y);
    // A sum no picture gives, so the reads are not optimised away.
    return sum == 0x9E3779B9u && size == 0 ? 1 : 0;
}
