/*
 * Listens on a local stream socket and gathers what its one peer sends on a background thread, so
 * a test can run the sending side meanwhile. The constructor sets the socket up and starts the
 * thread only if that succeeded. Heard joins the thread before handing out the text, and that join
 * is what lets the two threads share it without a lock.
 */
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

// A program listening on a local socket at path: it takes one connection and reads it to its end.
class CListeningSocket {
public:
    explicit CListeningSocket(const std::string& path) {
        m_iListener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        m_bListening = m_iListener >= 0 &&
                       bind(m_iListener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       listen(m_iListener, 1) == 0;
        if (!m_bListening) return;
        m_cThread = std::thread([this] {
            const int peer = accept(m_iListener, nullptr, nullptr);
            char buffer[4096];
            ssize_t n;
            while (peer >= 0 && (n = read(peer, buffer, sizeof buffer)) > 0)
                m_sHeard.append(buffer, size_t(n));
            if (peer >= 0) close(peer);
        });
    }
    ~CListeningSocket() {
        if (m_cThread.joinable()) {
            // Wakes an accept still waiting because nobody connected; without it the join would
            // never return.
            shutdown(m_iListener, SHUT_RDWR);
            m_cThread.join();
        }
        if (m_iListener >= 0) close(m_iListener);
    }
    CListeningSocket(const CListeningSocket&) = delete;
    CListeningSocket& operator=(const CListeningSocket&) = delete;

    bool IsListening() const { return m_bListening; }
    // Waits for the connection's end: what was sent over it.
    const std::string& Heard() {
        // A second call finds nothing to join and returns the same text.
        if (m_cThread.joinable()) m_cThread.join();
        return m_sHeard;
    }

private:
    int m_iListener = -1;
    bool m_bListening = false;
    std::thread m_cThread;
    std::string m_sHeard;
};
