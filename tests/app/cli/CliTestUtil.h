#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/data/T2840AllData.h"
#include "app/data/T2840SampleData.h"

// What a run of the command-line program gave back.
struct tagCliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// How the program is run: with a file-size limit in bytes; with a stream sent to a file instead
// of being read (/dev/full); as the user nobody where the test runs as root; with what a child
// must do before the program starts.
struct tagCliRunOptions {
    long fileSizeLimit = -1;
    const char* outPath = nullptr;
    const char* errPath = nullptr;
    bool asNobody = false;
    std::function<void()> beforeStart;
    // More NAME=value settings of its environment.
    std::vector<std::pair<std::string, std::string>> environment;
    // Each write of the program to a file waits at a gate the test opens (NextWrite, PassWrite).
    bool gateWrites = false;
};

// The built program started with the arguments, DISPLAY unset, as the options say; its standard
// error may be read line by line while it runs, and Finish reads the rest of both streams and
// waits for its end. 126 when the child could not become nobody.
class CCliProcess {
public:
    CCliProcess(const std::vector<std::string>& args, const tagCliRunOptions& options) {
        int outPipe[2], errPipe[2];
        if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return;
        int report[2] = {-1, -1}, gate[2] = {-1, -1};
        if (options.gateWrites && (pipe(report) != 0 || pipe(gate) != 0)) return;
        m_iPid = fork();
        if (m_iPid == 0) {
            for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
            if (options.gateWrites) {
                close(report[0]);
                close(gate[1]);
                setenv("ZQ7_TEST_WRITE_GATE",
                       (std::to_string(report[1]) + "," + std::to_string(gate[0])).c_str(), 1);
                setenv("LD_PRELOAD", ZQ7_WRITE_GATE_PATH, 1);
                // Under the address sanitizer, whose library would come first.
                const char* asan = getenv("ASAN_OPTIONS");
                setenv(
                    "ASAN_OPTIONS",
                    (std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "verify_asan_link_order=0")
                        .c_str(),
                    1);
            }
            dup2(outPipe[1], 1);
            dup2(errPipe[1], 2);
            close(outPipe[0]);
            close(errPipe[0]);
            for (const auto& [path, fd] : {std::pair{options.outPath, 1}, std::pair{options.errPath, 2}}) {
                if (!path) continue;
                const int file = open(path, O_WRONLY);
                if (file < 0 || dup2(file, fd) < 0) _exit(127);
                close(file);
            }
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            if (options.fileSizeLimit >= 0) {
                rlimit limit{rlim_t(options.fileSizeLimit), rlim_t(options.fileSizeLimit)};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (options.asNobody && geteuid() == 0) {
                const struct passwd* nobody = getpwnam("nobody");
                if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                    setuid(nobody->pw_uid) != 0)
                    _exit(126);
            }
            if (options.beforeStart) options.beforeStart();
            std::vector<char*> argv;
            static std::string program = ZQ7_CLI_PATH;
            argv.push_back(program.data());
            std::vector<std::string> copy = args;
            for (std::string& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(outPipe[1]);
        close(errPipe[1]);
        if (options.gateWrites) {
            close(report[1]);
            close(gate[0]);
            m_iReport = report[0];
            m_iGate = gate[1];
        }
        m_aFds[0] = {outPipe[0], POLLIN, 0};
        m_aFds[1] = {errPipe[0], POLLIN, 0};
    }
    ~CCliProcess() { Finish(); }
    CCliProcess(const CCliProcess&) = delete;
    CCliProcess& operator=(const CCliProcess&) = delete;

    pid_t Pid() const { return m_iPid; }
    // Reads until the standard error holds text; false when the program ended first.
    bool WaitErr(const std::string& text) {
        while (m_mResult.err.find(text) == std::string::npos) {
            if (!ReadSome()) return false;
        }
        return true;
    }
    // With gateWrites: waits until the program is about to write to a file (it then waits at the
    // gate); false when it ended first.
    bool NextWrite() {
        char line[2];
        for (size_t got = 0; got < 2;) {
            const ssize_t n = read(m_iReport, line + got, 2 - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += size_t(n);
        }
        return true;
    }
    // Lets the write waiting at the gate go.
    void PassWrite() { (void)!write(m_iGate, "g", 1); }
    // Reads both streams to their end and waits for the program's end; the gate, open from then
    // on, holds no write (its reports, left unread, are dropped once the program ended).
    const tagCliResult& Finish() {
        if (m_iGate >= 0) close(m_iGate);
        m_iGate = -1;
        while (ReadSome()) {
        }
        if (m_iPid > 0) {
            int status = 0;
            waitpid(m_iPid, &status, 0);
            m_mResult.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            m_iPid = -1;
        }
        if (m_iReport >= 0) close(m_iReport);
        m_iReport = -1;
        return m_mResult;
    }

private:
    // One read from whichever stream has something; false once both are at their end.
    bool ReadSome() {
        if (m_aFds[0].fd < 0 && m_aFds[1].fd < 0) return false;
        // Polled from a copy of its own: GCC 12 under ThreadSanitizer takes the member array for
        // its first field and wrongly warns of an overflow.
        pollfd fds[2] = {m_aFds[0], m_aFds[1]};
        int ready;
        while ((ready = poll(fds, 2, -1)) < 0 && errno == EINTR) {
        }
        if (ready <= 0) return false;
        for (int i = 0; i < 2; ++i) m_aFds[i].revents = fds[i].revents;
        std::string* into[2] = {&m_mResult.out, &m_mResult.err};
        for (int i = 0; i < 2; ++i) {
            if (m_aFds[i].fd < 0 || !(m_aFds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(m_aFds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, size_t(n));
            } else {
                close(m_aFds[i].fd);
                m_aFds[i].fd = -1;
            }
        }
        return true;
    }

    pid_t m_iPid = -1;
    int m_iReport = -1;
    int m_iGate = -1;
    pollfd m_aFds[2] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}};
    tagCliResult m_mResult;
};

// Runs the built program as CCliProcess does and waits for its end.
inline tagCliResult RunCliProcess(const std::vector<std::string>& args, const tagCliRunOptions& options) {
    CCliProcess process(args, options);
    return process.Finish();
}

inline tagCliResult RunCliProcess(const std::vector<std::string>& args, long fileSizeLimit = -1) {
    tagCliRunOptions options;
    options.fileSizeLimit = fileSizeLimit;
    return RunCliProcess(args, options);
}

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool FileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// A WAVE file of 16-bit stereo frames at a rate, of a plain ramp.
inline void WriteWave(const std::string& path, int rate, int frames) {
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
    };
    std::string w = "RIFF";
    le(w, uint32_t(36 + frames * 4), 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);
    le(w, 2, 2);
    le(w, uint32_t(rate), 4);
    le(w, uint32_t(rate * 4), 4);
    le(w, 4, 2);
    le(w, 16, 2);
    w += "data";
    le(w, uint32_t(frames * 4), 4);
    for (int f = 0; f < frames; ++f) {
        le(w, uint32_t(f * 7) & 0xFFFF, 2);
        le(w, uint32_t(f * 13) & 0xFFFF, 2);
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(w.data(), 1, w.size(), out);
    std::fclose(out);
}

// A bank of a short ramp of frames, with settings of its own.
inline void FillBank(CT2840SampleData* bank, int frames, int seed) {
    for (int f = 0; f < frames; ++f) {
        bank->SetAudioData(f, 0, ((f * 37 + seed * 11) % 65536) - 32768);
        bank->SetAudioData(f, 1, 32767 - ((f * 101 + seed) % 65536));
    }
    bank->SetLoadedSampleFrameLength(frames);
    bank->SetSampleType(1);
    bank->SetBeat(seed % 5);
}

// The names of a folder's entries.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    if (FILE* p = popen(("ls -A '" + folder + "'").c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            std::string name = line;
            if (!name.empty() && name.back() == '\n') name.pop_back();
            names.push_back(name);
        }
        pclose(p);
    }
    return names;
}
