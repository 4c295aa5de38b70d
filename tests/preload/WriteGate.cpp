// A library the tests load into a program of the build (LD_PRELOAD) to hold each of its writes to
// a regular file at a gate the test opens, one write at a time: the test learns that a write is
// about to be made and lets it go, or stops the program there. What a kill at any moment of a save
// leaves can then be had at every moment, on a clock the test drives. Only with
// ZQ7_TEST_WRITE_GATE=REPORT,GATE (two descriptors the test gave the program): a line "w" is
// written to REPORT before each pwrite or ftruncate, then one byte is read from GATE. For a program
// that the test can only stop at a moment of its choosing (a window's program, killed at random
// moments), ZQ7_TEST_WRITE_DELAY_MS=N instead holds each such write N ms, so that the moments
// inside a save are many.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

int g_iReport = -2;
int g_iGate = -1;
long g_lDelayMs = 0;

void Pass(int fd) {
    if (g_iReport == -2) {
        g_iReport = -1;
        const char* gate = std::getenv("ZQ7_TEST_WRITE_GATE");
        if (gate) std::sscanf(gate, "%d,%d", &g_iReport, &g_iGate);
        const char* delay = std::getenv("ZQ7_TEST_WRITE_DELAY_MS");
        if (delay) g_lDelayMs = std::strtol(delay, nullptr, 10);
    }
    if (g_iReport < 0 && g_lDelayMs <= 0) return;
    struct stat st;
    // Files in memory (a save's content until its commit) are no file of the disk.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink == 0) return;
    const int saved = errno;
    char c = 0;
    if (g_iReport >= 0 && write(g_iReport, "w\n", 2) == 2) (void)!read(g_iGate, &c, 1);
    if (g_lDelayMs > 0) usleep(static_cast<useconds_t>(g_lDelayMs * 1000));
    errno = saved;
}

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t at) {
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    Pass(fd);
    return next(fd, buffer, count, at);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t at) {
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    Pass(fd);
    return next(fd, buffer, count, at);
}

int ftruncate(int fd, off_t length) {
    static auto next = Next<int (*)(int, off_t)>("ftruncate");
    Pass(fd);
    return next(fd, length);
}

int ftruncate64(int fd, off_t length) {
    static auto next = Next<int (*)(int, off_t)>("ftruncate64");
    Pass(fd);
    return next(fd, length);
}
}
