#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// Memory for the benchmarks: the process's resident memory as the kernel counts it, and buffers for
// floors that read files.

// A line of /proc/self/status in megabytes (VmRSS, VmHWM), or -1.
inline double StatusMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0 && line.size() > length && line[length] == ':')
            return std::atof(line.c_str() + length + 1) / 1024.0;  // kilobytes
    }
    return -1.0;
}

inline double ResidentMegabytes() {
    return StatusMegabytes("VmRSS");
}

// Starts a new high-water mark of resident memory; false where the kernel does not allow it.
inline bool ResetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return static_cast<bool>(refs);
}

inline double PeakSinceResetMegabytes() {
    return StatusMegabytes("VmHWM");
}

// A buffer at the start of a page, its pages already there, for a floor to read a file into. This
// processor copies several times slower when the destination lies 16 bytes further into its page
// than the source into its own: a file read from its start into a large buffer from malloc, which
// puts one 16 bytes into a page, after its header. A floor read so would be slowed for nothing, and
// be no floor.
struct tagPageBuffer {
    static constexpr size_t kPage = 4096;
    unsigned char* p = nullptr;
    size_t size = 0;
    explicit tagPageBuffer(size_t bytes) {
        p = static_cast<unsigned char*>(std::aligned_alloc(kPage, (bytes + kPage - 1) / kPage * kPage));
        if (p) {
            std::memset(p, 0, bytes);
            size = bytes;
        }
    }
    ~tagPageBuffer() { std::free(p); }
    tagPageBuffer(const tagPageBuffer&) = delete;
    tagPageBuffer& operator=(const tagPageBuffer&) = delete;
};
