/*
 * Timestamps screen drawing on a background thread and lets callers poll for a pause in it. The
 * constructor subscribes to damage events and starts the thread, which records just the latest
 * report's time under a lock. Both waits compare that time with the clock every 5 ms and never
 * touch the X connection themselves.
 */
#include "bench/ScreenDamage.h"

#include <poll.h>

// Last: the X headers define names (None, Bool) that the others use otherwise.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace {

Display* DisplayOf(void* display) {
    return static_cast<Display*>(display);
}

}  // namespace

CScreenDamage::CScreenDamage() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    int errorBase = 0, major = 1, minor = 1;
    if (!XDamageQueryExtension(display, &m_iEventBase, &errorBase) ||
        !XDamageQueryVersion(display, &major, &minor)) {
        XCloseDisplay(display);
        return;
    }
    // Every rectangle as it is drawn, on the root window and on every window inside it.
    m_uDamage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
    // Returns once the server has handled the subscription, so drawing after construction is
    // reported.
    XSync(display, False);
    m_pDisplay = display;
    // From here on only the thread uses the connection, until it has ended.
    m_mThread = std::thread([this] { Watch(); });
}

CScreenDamage::~CScreenDamage() {
    if (!m_pDisplay) return;
    m_bStop = true;
    m_mThread.join();
    XDamageDestroy(DisplayOf(m_pDisplay), m_uDamage);
    XCloseDisplay(DisplayOf(m_pDisplay));
}

void CScreenDamage::Watch() {
    Display* display = DisplayOf(m_pDisplay);
    while (!m_bStop) {
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        // XPending comes first because Xlib may already hold queued events, for which the socket
        // would not wake poll. The 20 ms limit lets the loop notice m_bStop on an idle screen.
        if (XPending(display) == 0 && poll(&p, 1, 20) <= 0) continue;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // The server assigns extension event numbers at run time, hence the base.
            if (event.type != m_iEventBase + XDamageNotify) continue;
            const Clock::time_point now = Clock::now();
            std::lock_guard<std::mutex> lock(m_mLock);
            m_mLast = now;
            m_bReported = true;
        }
    }
}

bool CScreenDamage::LastSince(Clock::time_point since, Clock::time_point* last) {
    std::lock_guard<std::mutex> lock(m_mLock);
    *last = m_mLast;
    return m_bReported && m_mLast >= since;
}

bool CScreenDamage::WaitSettled(Clock::time_point since, int quietMs, int timeoutMs,
                                Clock::time_point* last) {
    if (!m_pDisplay) return false;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto quiet = std::chrono::milliseconds(quietMs);
    for (;;) {
        // Read before the report: one that arrives in between gives a negative age, which counts
        // as not quiet.
        const Clock::time_point now = Clock::now();
        Clock::time_point latest;
        const bool drawn = LastSince(since, &latest);
        // With quietMs 100 and a last report 30 ms after since, this succeeds from 130 ms on and
        // hands back the 30 ms moment.
        if (drawn && now - latest >= quiet) {
            if (last) *last = latest;
            return true;
        }
        if (now >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool CScreenDamage::WaitQuiet(int quietMs, int timeoutMs) {
    if (!m_pDisplay) return false;
    const Clock::time_point start = Clock::now();
    const Clock::time_point until = start + std::chrono::milliseconds(timeoutMs);
    const auto quiet = std::chrono::milliseconds(quietMs);
    for (;;) {
        const Clock::time_point now = Clock::now();
        // Nothing drawn since the wait began counts from its beginning.
        Clock::time_point latest;
        // With quietMs 50, an idle screen passes after about 50 ms; a report at 30 ms moves that
        // to about 80.
        if (!LastSince(start, &latest)) latest = start;
        if (now - latest >= quiet) return true;
        if (now >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
