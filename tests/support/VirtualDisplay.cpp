#include "tests/support/VirtualDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

CVirtualDisplay::CVirtualDisplay(const char* screen) {
    // The server picks a free display and writes its number; a number another server holds
    // already (one that died and left its lock, say) is tried again.
    for (int attempt = 0; attempt < 5 && m_sDisplay.empty(); ++attempt) {
        const int number = Start(screen);
        if (number >= 0 && Answers(number)) {
            m_sDisplay = std::string(":").append(std::to_string(number));
        } else {
            Stop();
        }
    }
}

CVirtualDisplay::~CVirtualDisplay() {
    Stop();
}

int CVirtualDisplay::Start(const char* screen) {
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    const std::string fd = std::to_string(pipe[1]);
    // No reset when the last client (the probe below is one) leaves: a server that starts over
    // writes its number again.
    std::vector<std::string> args = {"Xvfb",     "-displayfd", fd,  "-nolisten", "tcp",
                                     "-noreset", "-screen",    "0", screen};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&m_iPid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) m_iPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe[1]);
    char text[16] = {};
    const ssize_t n = m_iPid > 0 ? read(pipe[0], text, sizeof text - 1) : 0;
    // The server writes its number again at times, and a closed pipe would kill it: the end
    // stays open while it runs.
    m_iNumberPipe = pipe[0];
    return n > 0 ? std::atoi(text) : -1;
}

bool CVirtualDisplay::Answers(int number) {
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%d", number);
    const bool answered = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return answered;
}

void CVirtualDisplay::Stop() {
    if (m_iPid > 0) {
        kill(m_iPid, SIGTERM);
        waitpid(m_iPid, nullptr, 0);
        m_iPid = -1;
    }
    if (m_iNumberPipe >= 0) close(m_iNumberPipe);
    m_iNumberPipe = -1;
}
