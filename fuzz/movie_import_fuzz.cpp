// Untrusted compressed sound files: every input is imported into a bank as an MP3 or M4A file would
// be, through the real decoder. A refusal is the decoding error (or want of memory) and leaves the
// bank as it was; anything else (a crash, a sanitizer report, a bank out of shape) is a fault.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/audio/T2840QuickTimeFileIO.h"
#include "app/core/T2840Exception.h"
#include "app/data/T2840SampleData.h"
#include "platform/core/HfcBackends.h"
#include "platform/media/HfcMovieAudio.h"
#include "platform/media/ffmpeg/HfcFfmpegMovieAudio.h"

namespace {

constexpr int kMarkFrames = 321;

void Mark(CT2840SampleData& bank) {
    bank.Clear();
    for (int f = 0; f < kMarkFrames; ++f) bank.SetAudioData(f, 0, f * 7);
    bank.SetLoadedSampleFrameLength(kMarkFrames);
}

bool IsMarked(CT2840SampleData& bank) {
    if (bank.GetLoadedSampleFrameLength() != kMarkFrames) return false;
    for (int f = 0; f < kMarkFrames; f += 17)
        if (bank.GetAudioData(f, 0) != f * 7) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        // The decoder's own allocations are bounded too, so a claimed size can't run away.
        CHfcFfmpegMovieAudio::SetAllocationLimit(size_t(64) << 20);
        CHfcBackend<CHfcMovieAudio>::Install(std::make_unique<CHfcFfmpegMovieAudio>());
        return true;
    }();
    (void)installed;
    if (size > (1u << 20)) return 0;
    const int fd = memfd_create("movie", 0);
    if (fd < 0) return 0;
    if (write(fd, data, size) == static_cast<ssize_t>(size)) {
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        CT2840SampleData bank;
        Mark(bank);
        CT2840QuickTimeFileIO movie;
        try {
            movie.LoadFromFile(&bank, path.c_str());
            if (bank.GetSamplesPerSec() != 48000 || bank.GetNumChannels() != 2 ||
                bank.GetLoadedSampleFrameLength() > CT2840SampleData::kMaxFrames ||
                bank.GetAudioFrameLength() != CT2840SampleData::kMaxFrames)
                std::abort();
        } catch (const CT2840FileException& e) {
            const int code = e.GetErrorCode();
            if ((code != CT2840FileException::kQuickTimeError && code != CT2840FileException::kRealloc) ||
                !IsMarked(bank))
                std::abort();
        }
    }
    close(fd);
    return 0;
}
