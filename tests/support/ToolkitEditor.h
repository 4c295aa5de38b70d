#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/audio/T2840AudioEngine.h"
#include "app/screens/T2840MainWindow.h"
#include "app/shell/T2840Application.h"
#include "app/shell/T2840Host.h"
#include "platform/audio/null/HfcNullAudioOutput.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcCriticalSection.h"
#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/gtk/HfcGtkDialogBackend.h"
#include "platform/ui/gtk/HfcGtkMenuBar.h"
#include "platform/ui/gtk/HfcGtkWindow.h"
#include "tests/support/CapturedStderr.h"
#include "tests/support/ExceptionDisplay.h"
#include "tests/support/GtkWaitFor.h"
#include "tests/support/SimulatedZq7Unit.h"
#include "tests/support/VirtualMidiScope.h"

// After the toolkit's and the program's headers: the X headers' names would clash with theirs.
#include <gdk/gdkx.h>

// How the editor's toolkit is installed.
struct tagToolkitEditorOptions {
    int scale = 0;           // the toolkit's scale for the display; 0 leaves it as it is
    bool nullSound = false;  // the null sink in place of the machine's sound output
};

// The editor on the real toolkit, as the program starts it: the real backends on the display, a
// virtual MIDI wire in place of the system's (with a simulated unit on it when asked for), and the
// program's own application object with its host, main window and drawing area. A member of a
// test's fixture, so that every test has an editor of its own; Stop() (or its end) takes it all
// down again and leaves the display as it found it: its scale, and what it set in the environment.
// The steps are separate, so that a test can put ports on the wire before the program looks for
// them, or watch the window's first frame.
class CTestToolkitEditor {
public:
    using tagOptions = tagToolkitEditorOptions;

    CTestToolkitEditor() = default;
    ~CTestToolkitEditor() { Stop(); }
    CTestToolkitEditor(const CTestToolkitEditor&) = delete;
    CTestToolkitEditor& operator=(const CTestToolkitEditor&) = delete;

    // The user-interface lock, the real backends and the wire. Fails fatally without a display.
    void InstallToolkit(const tagOptions& options = {}) {
        CHfcUiLock::GetLock();
        m_bInstalled = true;
        const char* scale = std::getenv("GDK_SCALE");
        m_oFoundScaleVariable = scale ? std::optional<std::string>(scale) : std::nullopt;
        GdkDisplay* found = gdk_display_get_default();
        // The toolkit reads the variable once, as it opens the display.
        if (options.scale && !found) setenv("GDK_SCALE", std::to_string(options.scale).c_str(), 1);
        HfcInstallRealBackends();
        GdkDisplay* display = gdk_display_get_default();
        ASSERT_NE(display, nullptr) << "no display";
        ASSERT_NE(dynamic_cast<CHfcGtkDialogBackend*>(HfcGetDialogBackend()), nullptr) << "no display";
        if (options.scale) {
            GdkMonitor* monitor = gdk_display_get_monitor(display, 0);
            m_iFoundScale = found && monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
            gdk_x11_display_set_window_scale(display, options.scale);
        }
        m_pMidi = std::make_unique<CVirtualMidiScope>();
        if (options.nullSound)
            HfcSetAudioOutputFactory(&CHfcNullAudioOutput::Create, &CHfcNullAudioOutput::Create);
    }
    // A simulated unit on the wire, after the ports put there before it.
    CSimulatedZq7Unit& AddUnit() {
        m_pUnit = std::make_unique<CSimulatedZq7Unit>(Wire());
        return *m_pUnit;
    }
    // The application started as the program starts it; its host, main window and drawing area at
    // hand. The loop has not run yet: the window has not drawn its first frame.
    void Start() {
        ASSERT_TRUE(m_bInstalled) << "the toolkit is not installed";
        CTestCapturedStderr starting;
        m_bStarted = App().InitInstance();
        starting.PassOnAllBut({kNoSound});
        ASSERT_TRUE(m_bStarted);
        ASSERT_NE(Host(), nullptr);
        ASSERT_NE(Window(), nullptr);
        ASSERT_NE(Area(), nullptr);
    }
    // The loop runs until the menu bar shows (and shown holds, when given) and the sound output is
    // set up. A machine without sound says so once, as the program asks for it after the window's
    // first frame; anything else said on the way (or by Start) stays in sight.
    void WaitUntilUp(const std::function<bool()>& shown = nullptr, int ms = 20000) {
        CTestCapturedStderr starting;
        ASSERT_NE(App().GetMenuBar(), nullptr);
        ASSERT_TRUE(GtkWaitFor(
            [&] {
                return gtk_widget_get_mapped(HfcGtkGetMenuBarWidget(App().GetMenuBar())) &&
                       (!shown || shown());
            },
            ms));
        ASSERT_TRUE(GtkWaitFor([&] { return !Host()->GetAudioEngine()->IsSetUpPending(); }, 20000));
        starting.PassOnAllBut({kNoSound});
    }
    // The application ended, the unit and the wire gone, errors shown nowhere, the dialogs and the
    // loop removed; the display's scale and the environment as they were found.
    void Stop() {
        if (m_bStarted) App().ExitInstance();
        m_bStarted = false;
        m_pUnit.reset();
        m_pMidi.reset();
        m_oApp.reset();
        if (!m_bInstalled) return;
        m_bInstalled = false;
        CTestExceptionDisplay::End();
        CHfcBackend<CHfcDialogBackend>::Install(nullptr);
        CHfcBackend<CHfcEventLoop>::Install(nullptr);
        if (m_iFoundScale) {
            if (GdkDisplay* display = gdk_display_get_default())
                gdk_x11_display_set_window_scale(display, m_iFoundScale);
            m_iFoundScale = 0;
        }
        if (m_oFoundScaleVariable)
            setenv("GDK_SCALE", m_oFoundScaleVariable->c_str(), 1);
        else
            unsetenv("GDK_SCALE");
    }

    // The program's application object, made on first use: a test of a host of its own has none.
    CT2840Application& App() {
        if (!m_oApp) m_oApp.emplace();
        return *m_oApp;
    }
    CT2840Host* Host() const { return m_oApp ? m_oApp->GetT2840AppHost() : nullptr; }
    CT2840MainWindow* Window() const { return Host() ? Host()->GetMainWindow() : nullptr; }
    CHfcGtkWindow* Gtk() const {
        return Window() ? static_cast<CHfcGtkWindow*>(Window()->GetPlatformWindow()) : nullptr;
    }
    GtkWindow* Toplevel() const { return Window() ? GTK_WINDOW(Window()->GetToolkitWindow()) : nullptr; }
    GtkWidget* Area() const { return Gtk() ? Gtk()->GetDrawingArea() : nullptr; }
    CHfcVirtualMidi& Wire() { return m_pMidi->Wire(); }
    CSimulatedZq7Unit& Unit() { return *m_pUnit; }

private:
    static constexpr const char* kNoSound = "no sound output device: preview is silent";

    std::optional<CT2840Application> m_oApp;
    std::unique_ptr<CVirtualMidiScope> m_pMidi;
    std::unique_ptr<CSimulatedZq7Unit> m_pUnit;
    bool m_bInstalled = false, m_bStarted = false;
    int m_iFoundScale = 0;  // the display's scale before it was set; 0 while it was not set
    std::optional<std::string> m_oFoundScaleVariable;
};
