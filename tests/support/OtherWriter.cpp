/*
 * Forks a child that holds the write lock while the parent goes on, with a pipe in each direction
 * keeping them in step. The child sends one byte once it has the lock, then blocks until Go sends
 * one back.
 */
#include "tests/support/OtherWriter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/HfcWriteLock.h"

COtherWriter::COtherWriter(const std::string& path, const std::function<int()>& write) {
    int ready[2], go[2];
    if (pipe(ready) != 0) return;
    if (pipe(go) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    m_iPid = fork();
    if (m_iPid == 0) {
        close(ready[0]);
        close(go[1]);
        CHfcWriteLock lock;
        char c = 0;
        if (!lock.Lock(path.c_str(), false)) _exit(200);
        if (::write(ready[1], "l", 1) != 1 || read(go[0], &c, 1) != 1) _exit(201);
        int answer = 125;
        try {
            answer = write();
        } catch (...) {
        }
        _exit(answer & 0xFF);
    }
    // The parent must drop its copy of this end: a child that exits without the lock then gives
    // end of file, so the read below returns 0 instead of hanging.
    close(ready[1]);
    close(go[0]);
    m_iGo = go[1];
    char c = 0;
    ssize_t n;
    while ((n = read(ready[0], &c, 1)) < 0 && errno == EINTR) {
    }
    m_bHolding = n == 1;
    close(ready[0]);
}

COtherWriter::~COtherWriter() {
    Finish();
}

void COtherWriter::Go() {
    // Once: the child reads one byte, and a second write to its ended pipe would raise SIGPIPE.
    if (m_iGo >= 0 && !m_bWent) (void)!::write(m_iGo, "g", 1);
    m_bWent = true;
}

int COtherWriter::Finish() {
    Go();
    if (m_iGo >= 0) close(m_iGo);
    m_iGo = -1;
    if (m_iPid <= 0) return -1;
    int status = 0;
    while (waitpid(m_iPid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // The child is reaped, so a later Finish, such as the destructor's, returns -1 at once.
    m_iPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
