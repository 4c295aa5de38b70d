#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

extern char** environ;

// Includes the X headers: after the toolkit's and the program's.

// A window manager on the display, with fresh settings of its own, once it has taken the screen.
class CRunningWindowManager {
public:
    bool Start() {
        const char* found = std::getenv("GSETTINGS_BACKEND");
        m_sFoundSettings = found ? found : "";
        m_bSettingsSet = true;
        setenv("GSETTINGS_BACKEND", "memory", 1);
        char* argv[] = {const_cast<char*>("metacity"), const_cast<char*>("--sm-disable"),
                        const_cast<char*>("--compositor=none"), nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Its talk (and the sound system's, at the display's bell) stays out of the test's output.
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        const bool spawned = posix_spawnp(&m_iPid, "metacity", &files, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&files);
        if (!spawned) {
            m_iPid = -1;
            return false;
        }
        // It has the screen once the root names its check window.
        Display* display = XOpenDisplay(nullptr);
        if (!display) return false;
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        bool taken = false;
        for (int waited = 0; waited < 20000 && !taken; waited += 20) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            taken = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                       &type, &format, &count, &after, &data) == Success &&
                    count == 1;
            if (data) XFree(data);
            if (!taken) g_usleep(20000);
        }
        XCloseDisplay(display);
        return taken;
    }
    // The process's environment as it was found, too.
    void Stop() {
        if (m_iPid > 0) {
            kill(m_iPid, SIGTERM);
            int status = 0;
            waitpid(m_iPid, &status, 0);
            m_iPid = -1;
        }
        if (!m_bSettingsSet) return;
        m_bSettingsSet = false;
        if (m_sFoundSettings.empty())
            unsetenv("GSETTINGS_BACKEND");
        else
            setenv("GSETTINGS_BACKEND", m_sFoundSettings.c_str(), 1);
    }

private:
    pid_t m_iPid = -1;
    bool m_bSettingsSet = false;
    std::string m_sFoundSettings;  // "" when it was not set
};
