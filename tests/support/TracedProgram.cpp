/*
 * Starts a program with posix_spawn under an adjusted environment, its standard error joined to a
 * pipe, and reads that pipe against a deadline. The constructor leaves either a child with the
 * read end of its pipe, or neither. WaitLine cuts the bytes read into lines, keeps them in m_aSeen
 * and moves past them, so a line can match only once and waits have to follow the order of the
 * output. WaitFirstFrame parses the lines that WaitLine finds.
 */
#include "tests/support/TracedProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

extern char** environ;

CTracedProgram::CTracedProgram(const std::string& path, const std::string& home,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::pair<std::string, std::string>>& environment) {
    std::error_code ec;
    std::filesystem::create_directories(home + "/config", ec);
    std::vector<std::string> args{path};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The environment as it is, with the trace on and the folders of its own.
    std::vector<std::pair<std::string, std::string>> settings = {{"ZQ7_TRACE", "1"},
                                                                 {"HOME", home},
                                                                 {"XDG_CONFIG_HOME", home + "/config"},
                                                                 {"XDG_STATE_HOME", home + "/state"},
                                                                 {"GSETTINGS_BACKEND", "memory"}};
    settings.insert(settings.end(), environment.begin(), environment.end());
    std::vector<std::string> env;
    // An inherited entry is dropped when a setting has its name. The "=" in the compared text
    // keeps HOME from also matching an entry such as HOMEPAGE=x.
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const auto& setting : settings)
            replaced = replaced || std::string(*e).rfind(std::string(setting.first).append("="), 0) == 0;
        if (!replaced) env.emplace_back(*e);
    }
    for (const auto& [name, value] : settings) env.push_back(std::string(name).append("=").append(value));
    // These pointers lead into the strings of args and env, which must stay unchanged until the
    // spawn is done.
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    // Both ends close in the child at exec; the copy made on descriptor 2 doesn't carry the flag
    // and stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    m_mStart = Clock::now();
    if (posix_spawn(&m_iPid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) m_iPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With this copy of the write end still open, read would never see the end of the pipe after
    // the child's exit.
    close(fds[1]);
    if (m_iPid < 0) {
        close(fds[0]);
        return;
    }
    m_iRead = fds[0];
}

CTracedProgram::~CTracedProgram() {
    if (m_iPid > 0) {
        kill(m_iPid, SIGKILL);
        waitpid(m_iPid, nullptr, 0);
    }
    if (m_iRead >= 0) close(m_iRead);
}

int CTracedProgram::WaitExit(int timeoutMs) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_iPid > 0) {
        int status = 0;
        const pid_t ended = waitpid(m_iPid, &status, WNOHANG);
        // 0 means still running. Once the child is waited for, m_iPid becomes -1, so the
        // destructor can't signal a process that got the same number later.
        if (ended != 0) {
            m_iPid = -1;
            return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (Clock::now() >= until) return -1;
        poll(nullptr, 0, 20);
    }
    return -1;
}

bool CTracedProgram::WaitLine(const char* text, std::string* line, double* seconds, int timeoutMs) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t end;
        // Lines already buffered are looked at before the deadline, so one of them is found even
        // with no time left.
        while ((end = m_sBuffer.find('\n')) != std::string::npos) {
            std::string got = m_sBuffer.substr(0, end);
            m_sBuffer.erase(0, end + 1);
            m_aSeen.push_back(got);
            if (got.find(text) == std::string::npos) continue;
            if (line) *line = std::move(got);
            // The time is that of the latest read, so lines that came in one chunk share it.
            if (seconds) *seconds = std::chrono::duration<double>(m_mRead - m_mStart).count();
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0 || m_iRead < 0) return false;
        pollfd p{m_iRead, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(m_iRead, chunk, sizeof chunk);
        m_mRead = Clock::now();
        if (n <= 0) return false;
        m_sBuffer.append(chunk, static_cast<size_t>(n));
    }
}

bool CTracedProgram::WaitFirstFrame(const std::string& title, tagContent* content, double* seconds,
                                    int timeoutMs) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    for (;;) {
        // One deadline covers all rounds: frames of other windows don't extend the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0 || !WaitLine("first frame presented", &line, seconds, static_cast<int>(left)))
            return false;
        // The title is the quoted part before the words.
        const size_t quote = line.find('"');
        // For a line starting "Main" first frame, quotes included, quote is 0 and close is 5, and
        // the title is the 4 characters from 1. Without a quote close is npos too, and the line is
        // skipped.
        const size_t close = quote == std::string::npos ? quote : line.find("\" first frame", quote + 1);
        if (close == std::string::npos ||
            line.substr(quote + 1, close - quote - 1).find(title) == std::string::npos)
            continue;
        const size_t at = line.find("content ", close);
        return at != std::string::npos &&
               std::sscanf(line.c_str() + at, "content %dx%d at %d,%d", &content->width, &content->height,
                           &content->x, &content->y) == 4;
    }
}
