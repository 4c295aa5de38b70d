/*
 * Makes a uniquely named folder, keeps its path for the object's life and removes the whole tree
 * at the end. A probe file written into it tells whether its file system reports holes.
 */
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

CTestTempDir::CTestTempDir(const char* prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp writes over the X's in place, so m_sPath gets the final name, or stays empty on
    // failure.
    if (mkdtemp(tmpl.data())) m_sPath = tmpl;
}

CTestTempDir::~CTestTempDir() {
    std::error_code ec;
    if (!m_sPath.empty()) std::filesystem::remove_all(m_sPath, ec);
}

std::string CTestTempDir::WhyHolesAreNotReported() const {
    // 4 KiB stored, a hole of 1 MiB, 4 KiB stored: the first hole is found before the second part.
    const std::string path = PathOf(".holes-probe");
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return "the temporary folder can't hold a file";
    const std::string block(4096, 'x');
    constexpr off_t kHole = 1 << 20;
    const bool written = pwrite(fd, block.data(), block.size(), 0) == 4096 &&
                         pwrite(fd, block.data(), block.size(), 4096 + kHole) == 4096 && fsync(fd) == 0;
    const off_t hole = written ? lseek(fd, 0, SEEK_HOLE) : -1;
    close(fd);
    unlink(path.c_str());
    if (!written) return "the temporary folder can't hold a small file";
    // Without hole support the answer is the file's end, 4096 + 1048576 + 4096 = 1056768, past
    // kHole; with it, 4096.
    if (hole < 0 || hole > kHole)
        return "the temporary folder's file system doesn't report holes (SEEK_HOLE)";
    return "";
}
