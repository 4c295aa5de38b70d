#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <vector>

#include "platform/core/HfcScale.h"
#include "platform/ui/HfcWindowBackend.h"

class CHfcGtkWindow;

// The window system on GTK 3: windows, the pointer, the theme's cursors by name, the desktop's
// double-click settings, and the drags the program starts, run to their end in a nested run of the
// event loop. Main thread only.
class CHfcGtkWindowBackend : public CHfcWindowBackend {
public:
    CHfcGtkWindowBackend() = default;
    ~CHfcGtkWindowBackend() override;

    // Opens the display; false without one.
    bool Create();

    CHfcPlatformWindow* CreatePlatformWindow(const tagHfcWindowParam& param,
                                             CHfcPlatformWindowListener* listener) override;
    // Over one of the program's windows (the one handling an event, else the one under the
    // pointer), the point the window reports its content's points in.
    bool GetPointerPosition(tagHfcPoint* point) override;
    // The primary monitor's work area (the first monitor's when none is primary).
    bool GetDesktopRect(tagHfcRect* rect) override;
    bool GetWorkAreaAt(const tagHfcPoint& point, tagHfcRect* rect) override;
    // The scale of the program's first window standing, else of the primary monitor.
    int GetWindowScale() override;
    // The desktop's Xft.dpi: the X resource as the desktop set it, else the settings manager's
    // Xft/DPI, else the toolkit's setting where it is no mere default.
    double GetFontResolution() override;
    // The dpi of an X resource database's Xft.dpi (0 when it holds none that is sensible).
    static double FontResolutionOf(const char* resources);
    // The dpi of the Xft/DPI in a settings manager's XSETTINGS block, as it lies in the manager's
    // window (0 when it holds none that is sensible, or the block is broken).
    static double FontResolutionOfSettings(const unsigned char* block, size_t size);
    // The menu bar widget's natural height.
    int GetMenuBarHeight(CHfcMenuBar* menuBar) override;
    void SetCursor(int id) override;
    void GetDoubleClickSettings(uint32_t* intervalMs, int* distance) override;
    int TrackDrag(CHfcDragFlavor& flavor, int xOffset, int yOffset) override;
    // Where the pointer holds a drag image drawn at its scale (the window's zoom times its display
    // scale) whose corner lies xOffset, yOffset page pixels from the pointer, on a window of the
    // toolkit's scale: the device pixels from the image's corner to the pointer's place, taken to
    // the toolkit's whole pixels the icon is placed by (the place stays in the device pixel the
    // pointer is in, as the mouse's points do).
    static tagHfcPoint DragIconHotSpot(const tagHfcScale& image, int windowScale, int xOffset, int yOffset);

    // A window's mouse event is being handled (a drag it starts begins from that window).
    void BeginEvent(CHfcGtkWindow* window);
    void EndEvent(CHfcGtkWindow* window);
    // A window was disposed of: it is freed once the loop is idle, never inside its own event.
    void Forget(CHfcGtkWindow* window);
    const std::vector<CHfcGtkWindow*>& GetWindows() const { return m_aWindows; }
    // The id of the cursor shown last.
    int GetCursor() const { return m_iCursor; }

private:
    struct tagDrag;
    static gboolean OnFreeDisposed(gpointer self);
    static void OnDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint info, guint time,
                              gpointer drag);
    static void OnDragEnd(GtkWidget*, GdkDragContext* context, gpointer drag);
    static gboolean OnDragFailed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer drag);

    std::vector<CHfcGtkWindow*> m_aWindows;
    std::vector<CHfcGtkWindow*> m_aDisposed;
    CHfcGtkWindow* m_pEventWindow = nullptr;
    tagDrag* m_pDrag = nullptr;
    CHfcGtkWindow* m_pDragSource = nullptr;
    guint m_uFreeSource = 0;
    int m_iCursor = 0;
    GdkCursor* m_apCursors[18] = {};
};
