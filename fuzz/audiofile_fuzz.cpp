// Untrusted audio files: every input is read as a WAVE and as an AIFF file into a sample bank.
// Refusals are file errors; anything else (a crash, a sanitizer report) is a fault.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "app/audio/T2840AiffFileIO.h"
#include "app/audio/T2840WaveFileIO.h"
#include "app/data/T2840SampleData.h"
#include "framework/core/EfException.h"
#include "platform/core/HfcFile.h"

namespace {

template <class TReader>
void ReadAs(int fd, CT2840SampleData& sample) {
    if (lseek(fd, 0, SEEK_SET) != 0) return;
    CHfcFile file;
    file.MacAttach(dup(fd));
    TReader reader;
    try {
        reader.LoadFromFile(&sample, &file);
    } catch (const CEfException&) {
    }
    file.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Real audio is far larger, but the readers' decisions all lie in the first few kilobytes.
    if (size > (1u << 20)) return 0;
    const int fd = memfd_create("audiofile", 0);
    if (fd < 0) return 0;
    if (write(fd, data, size) == static_cast<ssize_t>(size)) {
        CT2840SampleData sample;
        sample.Clear();
        ReadAs<CT2840WaveFileIO>(fd, sample);
        ReadAs<CT2840AiffFileIO>(fd, sample);
    }
    close(fd);
    return 0;
}
