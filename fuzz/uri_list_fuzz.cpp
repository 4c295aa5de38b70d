// Untrusted file lists: a drag from another program brings its text/uri-list as it likes. Every
// path taken must be absolute, of bounded length and count; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/ui/HfcUriList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto files = CHfcUriList::ParseFiles(reinterpret_cast<const char*>(data), size);
    if (files.size() > CHfcUriList::kMaxFiles) std::abort();
    for (const auto& path : files)
        if (path.empty() || path[0] != '/' || path.size() > CHfcUriList::kMaxPath ||
            std::memchr(path.data(), 0, path.size()))
            std::abort();
    return 0;
}
