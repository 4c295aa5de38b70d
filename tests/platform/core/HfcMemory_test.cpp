#include "platform/core/HfcMemory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kPages = 64;

// Which pages of the mapping the system has given the process.
std::vector<bool> Resident(void* map) {
    std::vector<unsigned char> in(kPages);
    EXPECT_EQ(mincore(map, kPages * kPage, in.data()), 0);
    std::vector<bool> resident;
    for (unsigned char c : in) resident.push_back((c & 1) != 0);
    return resident;
}

// Whether the system readies the pages of a fresh mapping when asked, asked here directly; empty
// when it does, else why not.
std::string WhyPagesCannotBeReadied() {
#if defined(MADV_POPULATE_WRITE)
    void* map = mmap(nullptr, kPages * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return "no memory to map";
    const bool readied = madvise(map, kPages * kPage, MADV_POPULATE_WRITE) == 0 &&
                         Resident(map) == std::vector<bool>(kPages, true);
    munmap(map, kPages * kPage);
    return readied ? "" : "this system can't ready pages ahead (MADV_POPULATE_WRITE needs Linux 5.14)";
#else
    return "built where the system has no way to ready pages ahead (no MADV_POPULATE_WRITE)";
#endif
}

TEST(HfcMemory, PreparingToFillGivesTheWholePagesInsideAtOnceAndKeepsTheContent) {
    if (const std::string why = WhyPagesCannotBeReadied(); !why.empty()) GTEST_SKIP() << why;
    void* map = mmap(nullptr, kPages * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(map);
    ASSERT_EQ(Resident(map), std::vector<bool>(kPages, false));
    // The bytes start inside the first page and end inside the last: those two are not touched.
    HfcPrepareToFill(bytes + 100, kPages * kPage - 200);
    std::vector<bool> expected(kPages, true);
    expected.front() = expected.back() = false;
    EXPECT_EQ(Resident(map), expected);
    for (size_t i = 0; i < kPages * kPage; ++i) ASSERT_EQ(bytes[i], 0) << i;

    // Pages already there keep what they hold; nothing and too little are left alone.
    for (size_t i = 0; i < kPages * kPage; ++i) bytes[i] = static_cast<unsigned char>(i * 7);
    HfcPrepareToFill(bytes, kPages * kPage);
    HfcPrepareToFill(nullptr, kPages * kPage);
    HfcPrepareToFill(bytes, 0);
    for (size_t i = 0; i < kPages * kPage; ++i) ASSERT_EQ(bytes[i], static_cast<unsigned char>(i * 7)) << i;
    munmap(map, kPages * kPage);
}

}  // namespace
