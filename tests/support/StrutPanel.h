#pragma once

// Includes the X headers: after the toolkit's and the program's.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <glib.h>

// A panel along the bottom of the screen, as a desktop's dock is: a window of its own connection
// that reserves its height of the screen's width (_NET_WM_STRUT_PARTIAL), so that a window manager
// takes it off the work area. It stands for as long as the object lives.
class CStrutPanel {
public:
    CStrutPanel() = default;
    ~CStrutPanel() { Close(); }
    CStrutPanel(const CStrutPanel&) = delete;
    CStrutPanel& operator=(const CStrutPanel&) = delete;

    // Shows the panel, height pixels of the screen's; then waits until the window manager says the
    // work area leaves it out. False when either does not happen.
    bool Open(int height) {
        m_pDisplay = XOpenDisplay(nullptr);
        if (!m_pDisplay) return false;
        const int screen = DefaultScreen(m_pDisplay);
        const int width = DisplayWidth(m_pDisplay, screen), full = DisplayHeight(m_pDisplay, screen);
        m_uWindow = XCreateSimpleWindow(m_pDisplay, RootWindow(m_pDisplay, screen), 0, full - height,
                                        unsigned(width), unsigned(height), 0, 0, 0x202020);
        const Atom type = XInternAtom(m_pDisplay, "_NET_WM_WINDOW_TYPE", False);
        const Atom dock = XInternAtom(m_pDisplay, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(m_pDisplay, m_uWindow, type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&dock), 1);
        // left, right, top, bottom, then the start and end of each along its edge.
        const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
        XChangeProperty(m_pDisplay, m_uWindow, XInternAtom(m_pDisplay, "_NET_WM_STRUT_PARTIAL", False),
                        XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
        XChangeProperty(m_pDisplay, m_uWindow, XInternAtom(m_pDisplay, "_NET_WM_STRUT", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
        XMapWindow(m_pDisplay, m_uWindow);
        XSync(m_pDisplay, False);
        for (int waited = 0; waited < 20000; waited += 20) {
            long area[4] = {0, 0, 0, 0};
            if (WorkArea(area) && area[3] == full - height) return true;
            g_usleep(20000);
        }
        return false;
    }
    void Close() {
        if (!m_pDisplay) return;
        XDestroyWindow(m_pDisplay, m_uWindow);
        XCloseDisplay(m_pDisplay);
        m_pDisplay = nullptr;
    }

private:
    // The root's first work area (x, y, width, height) as the window manager sets it.
    bool WorkArea(long area[4]) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool got = XGetWindowProperty(m_pDisplay, DefaultRootWindow(m_pDisplay),
                                            XInternAtom(m_pDisplay, "_NET_WORKAREA", False), 0, 4, False,
                                            XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
                         data && format == 32 && count >= 4;
        if (got)
            for (int i = 0; i < 4; ++i) area[i] = reinterpret_cast<const long*>(data)[i];
        if (data) XFree(data);
        return got;
    }

    Display* m_pDisplay = nullptr;
    Window m_uWindow = 0;
};
