/*
 * Builds a stdio stream over a descriptor with fopencookie, so that its writes pass through Write
 * and its end through Close. Both report errors to Note, which keeps the first; Finish flushes,
 * closes and returns it, and the destructor calls Finish if nobody did.
 */
#include "app/cli/T2840CliOutput.h"

#include <unistd.h>

#include <cerrno>

CT2840CliOutput::CT2840CliOutput(int descriptor) : m_iDescriptor(descriptor) {
    cookie_io_functions_t functions{};
    functions.write = &CT2840CliOutput::Write;
    functions.close = &CT2840CliOutput::Close;
    m_pStream = fopencookie(this, "w", functions);
    m_bOwnStream = m_pStream != nullptr;
    if (!m_pStream) {
        m_pStream = stdout;
        return;
    }
    // As the standard output is buffered: by lines on a terminal, in blocks elsewhere.
    setvbuf(m_pStream, nullptr, isatty(descriptor) ? _IOLBF : _IOFBF, BUFSIZ);
}

CT2840CliOutput::~CT2840CliOutput() {
    if (m_pStream) Finish();
}

void CT2840CliOutput::Note(int error) {
    // An error without an errno becomes EIO, as 0 would read as success.
    if (!m_iError) m_iError = error ? error : EIO;
}

ssize_t CT2840CliOutput::Write(void* cookie, const char* buffer, size_t size) {
    auto* self = static_cast<CT2840CliOutput*>(cookie);
    size_t moved = 0;
    while (moved < size) {
        const ssize_t n = write(self->m_iDescriptor, buffer + moved, size - moved);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            self->Note(n < 0 ? errno : EIO);
            break;
        }
        moved += size_t(n);
    }
    // A count below size tells stdio that the write failed.
    return ssize_t(moved);
}

int CT2840CliOutput::Close(void* cookie) {
    auto* self = static_cast<CT2840CliOutput*>(cookie);
    // A file system may tell a failed write only here (a network file system, a quota).
    if (close(self->m_iDescriptor) != 0) {
        self->Note(errno);
        return -1;
    }
    return 0;
}

int CT2840CliOutput::Finish() {
    if (!m_pStream) return m_iError;
    if (m_bOwnStream) {
        // fclose runs Write for what is buffered and then Close, so m_iError is complete without
        // looking at its result.
        std::fclose(m_pStream);
    } else {
        const bool failed = std::fflush(m_pStream) != 0 || std::ferror(m_pStream);
        if (failed) Note(errno);
        if (std::fclose(m_pStream) != 0) Note(errno);
    }
    m_pStream = nullptr;
    return m_iError;
}
