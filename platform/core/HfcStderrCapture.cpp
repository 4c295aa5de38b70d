/*
 * Swaps descriptor 2 for an in-memory file and later swaps it back, reading the file into a
 * string. Working on the descriptor also catches writes that bypass stdio. End has text to give
 * only after a Begin that succeeded; without a capture it answers an empty string, so the
 * destructor can call it in either state.
 */
#include "platform/core/HfcStderrCapture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "platform/core/HfcUtil.h"

CHfcStderrCapture::~CHfcStderrCapture() {
    End();
}

bool CHfcStderrCapture::Begin() {
    if (m_iCapture >= 0) return false;
    // Text still buffered belongs to the old target, so it is flushed before the descriptor
    // changes.
    std::fflush(stderr);
    m_iCapture = memfd_create("zq7-stderr", MFD_CLOEXEC);
    if (m_iCapture < 0) return false;
    m_iSaved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (m_iSaved < 0 || dup2(m_iCapture, STDERR_FILENO) < 0) {
        if (m_iSaved >= 0) close(m_iSaved);
        close(m_iCapture);
        m_iSaved = m_iCapture = -1;
        return false;
    }
    return true;
}

std::string CHfcStderrCapture::End() {
    if (m_iCapture < 0) return {};
    std::fflush(stderr);
    dup2(m_iSaved, STDERR_FILENO);
    close(m_iSaved);
    std::string text;
    // Writing left the file offset at the end; without the rewind nothing would be read.
    if (lseek(m_iCapture, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t n;
        while (text.size() < (1u << 20) && (n = read(m_iCapture, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(n));
    }
    close(m_iCapture);
    m_iSaved = m_iCapture = -1;
    return text;
}

void CHfcStderrCapture::EndIntoTrace(const char* source) {
    // The standard error is back before the loop prints, or the lines would be caught again.
    const std::string text = End();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        // The program's own lines (its notices and traces) were caught with the rest: they go out
        // as they were written.
        if (line.starts_with("zq7-editor")) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        } else if (!line.empty()) {
            HfcDebugPrintf("%s: %.*s", source, static_cast<int>(line.size()), line.data());
        }
        start = end + 1;
    }
}
