#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcTypes.h"

class CHfcBmp;
class CHfcControl;
class CHfcDragFlavor;
class CHfcMenuBar;
struct tagHfcAccessible;

// A mouse event as a system window reports it, already in the system's values: buttons 1 primary,
// 2 secondary, 3 middle (other numbers for further buttons), modifier bits 1 shift, 2 command
// (Ctrl), 4 option (Alt), 8 control (Super), screen coordinates. Presses come one by one, never as
// the toolkit's own double clicks: the window counts clicks itself.
struct tagHfcMouseEvent {
    enum EKind : int32_t { kPress, kRelease, kMove, kWheel };
    EKind kind = kMove;
    int32_t button = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t modifiers = 0;
    bool buttonHeld = false;  // a move while a button is held
    int32_t axis = 0;         // wheel: 0 horizontal, 1 vertical
    int32_t delta = 0;        // wheel steps, positive up or to the left
    uint32_t timeMs = 0;      // the event's time, for counting clicks
};

// A key as a system window reports it, through the key table: the system's character and key
// number, and the modifier bits.
struct tagHfcKeyEvent {
    enum EKind : int32_t { kDown, kRepeat, kUp };
    EKind kind = kDown;
    int32_t character = 0;
    int32_t key = 0;
    int32_t modifiers = 0;
};

// One piece of what a drag brings into a window: a block of bytes under a registered type, or a
// file by its path. Records of one dragged item share the item number.
struct tagHfcDragRecord {
    uint32_t type = 0;
    std::vector<unsigned char> bytes;
    std::string path;  // a file; type is then 'FILE'
    int32_t item = 0;
};

// The tracking messages of a drag over a window.
enum { kHfcDragEnterWindow = 2, kHfcDragInWindow = 3, kHfcDragLeaveWindow = 4 };

// What a system window reports to its owner, always on the main thread.
class CHfcPlatformWindowListener {
public:
    // The whole content is to be drawn again (first shown, or the system lost the picture).
    virtual void OnPlatformPaint() = 0;
    virtual void OnPlatformActivated(bool active) = 0;
    // The close box was pressed: true lets the window close.
    virtual bool OnPlatformCloseRequest() = 0;
    // The window's outer position moved.
    virtual void OnPlatformMoved(int x, int y) = 0;
    // Answers whether the event was handled.
    virtual bool OnPlatformMouse(const tagHfcMouseEvent& event) = 0;
    virtual bool OnPlatformKey(const tagHfcKeyEvent& event) = 0;
    // The system took the pointer away (another grab began).
    virtual void OnPlatformGrabBroken() = 0;
    // A drag entering, moving in or leaving the content (screen coordinates; none for a leave);
    // answers the effect the window would perform: 0 none, 1 move, 2 copy, 3 link.
    virtual int OnPlatformDrag(int message, const std::vector<tagHfcDragRecord>& records, int x, int y,
                               int modifiers) = 0;
    // A drop; answers the effect performed.
    virtual int OnPlatformDrop(const std::vector<tagHfcDragRecord>& records, int x, int y, int modifiers) = 0;
    // The system window is gone; nothing is reported after this.
    virtual void OnPlatformDisposed() = 0;
    // The key that opens a pop-up menu (Menu, or Shift+F10) that the content left to the toolkit;
    // answers whether a menu was opened.
    virtual bool OnPlatformMenuKey() { return false; }
    // The accessibility of the window system asks what the content shows: its controls described,
    // in reading order (none by default).
    virtual void OnPlatformDescribe(std::vector<tagHfcAccessible>*) {}
    // The controls shown within an area of the content (its device pixels, as every place told) and
    // the focused one, described alone; false when it cannot say (the accessibility then asks for
    // everything).
    virtual bool OnPlatformDescribeArea(const tagHfcRect&, std::vector<tagHfcAccessible>*) { return false; }
    // The accessibility works a control it was told of: action 0 does what a click does, 1 gives it
    // the keyboard's focus. False when the control is no longer there or takes no such action.
    virtual bool OnPlatformAccessibleAction(CHfcControl*, int) { return false; }
    // The accessibility gives a control a value (as it was told the value).
    virtual bool OnPlatformAccessibleValue(CHfcControl*, double) { return false; }
    // The tooltip at a point of the content (content coordinates): its one line and the area of
    // the content it stands for. False for none.
    virtual bool OnPlatformTooltip(int, int, std::string*, tagHfcRect*) { return false; }
    // The content took the keyboard's focus (the window shown, or a dialog or menu over it gone):
    // a control takes the focus where none has it.
    virtual void OnPlatformKeyFocusIn() {}
    // The window stands to the accessibility as a dialog (a notice of its own beside the main
    // window) rather than as a frame; words gets what its picture says beside its controls.
    virtual bool OnPlatformDialog(std::string*) { return false; }
    // The window went to a display of another scale (the backend's GetWindowScale answers the
    // new one): the content is drawn again, once, at its device pixels.
    virtual void OnPlatformScaleChanged() {}

protected:
    ~CHfcPlatformWindowListener() = default;
};

// What a window asks of the system when it is made. The position is the window's outer top-left
// corner on the screen; the content below the menu bar is width x height.
struct tagHfcWindowParam {
    std::string title;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t attributes = 0;        // the window attribute bits (0x1 close box, 0x8 collapse box, ...)
    void* menuBarWidget = nullptr;  // the toolkit's menu bar shown above the content, or null
};

// One system window. Everything runs on the main thread.
class CHfcPlatformWindow {
public:
    virtual ~CHfcPlatformWindow() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    // Brings the window to the front and gives it the keyboard.
    virtual void Activate() = 0;
    virtual bool IsActive() const = 0;
    virtual bool Collapse() = 0;
    virtual bool Expand() = 0;
    virtual bool IsCollapsed() const = 0;
    // The content's size: the page the window shows. The user may make the window smaller, and the
    // content then scrolls inside it; never larger than the content.
    virtual bool SetContentSize(int width, int height) = 0;
    // The window takes the size of its content (SetContentSize's), as much of it as the work area
    // holds; nothing where the window system sizes it alone.
    virtual void TakeContentSize() {}
    // Scrolls the least that brings this area of the content (content coordinates) into view, as
    // much of it as the view holds from its top-left corner; a window that shows all of its
    // content has nothing to do.
    virtual void RevealArea(const tagHfcRect&) {}
    // The content area in screen coordinates.
    virtual tagHfcRect GetContentRect() const = 0;
    virtual void SetTitle(const char* title) = 0;
    // The pictures of the window's icon, one per size (straight or premultiplied alpha, as each
    // says); the system picks the size it shows.
    virtual void SetIcon(const std::vector<const CHfcBmp*>& pictures) = 0;
    // The document-modified mark.
    virtual void SetModified(bool modified) = 0;
    virtual bool IsModified() const = 0;
    // Shows these rectangles (content coordinates, inside the frame) of the window's composed frame.
    // opaque, when not null, says for each rectangle whether the composing knows every pixel of it
    // opaque (nonzero), so that the system need not look; a rectangle not known so may be either.
    virtual void Present(const CHfcBmp& frame, const tagHfcRect* rects, const uint8_t* opaque, int count) = 0;
    // The bitmap the system shows the content from, when a window may compose its frame straight
    // into it (content-sized, the frame's format; Present of it then only says what changed), so
    // no copy of the frame is made to present it. Null when the system keeps its own copy. It
    // changes with SetContentSize and is gone with Dispose.
    virtual CHfcBmp* GetSurface() { return nullptr; }
    // Keys of this window go to its content from here on.
    virtual void GrabKeyFocus() = 0;
    // While off, the window accepts no drags.
    virtual void SetDragReceive(bool enable) = 0;
    // The toolkit's window (a GtkWindow*), for dialogs that belong to it.
    virtual void* GetToolkitWindow() = 0;
    // Destroys the system window; the owner hears OnPlatformDisposed before this returns. The
    // object itself is freed by the backend later, so a caller inside one of its reports is safe.
    virtual void Dispose() = 0;
};

// The window system: windows, the pointer, cursors and the drags the program starts.
class CHfcWindowBackend {
public:
    CHfcWindowBackend() = default;
    virtual ~CHfcWindowBackend() = default;
    CHfcWindowBackend(const CHfcWindowBackend&) = delete;
    CHfcWindowBackend& operator=(const CHfcWindowBackend&) = delete;

    // A new hidden window reporting to listener; null on failure.
    virtual CHfcPlatformWindow* CreatePlatformWindow(const tagHfcWindowParam& param,
                                                     CHfcPlatformWindowListener* listener) = 0;
    // The pointer's screen position; false when it cannot be known.
    virtual bool GetPointerPosition(tagHfcPoint* point) = 0;
    // The main display's bounds in screen coordinates (the work area where the system has one);
    // false when they cannot be known.
    virtual bool GetDesktopRect(tagHfcRect*) { return false; }
    // The work area of the monitor that holds the screen point (the nearest one when none does);
    // by default the main display's.
    virtual bool GetWorkAreaAt(const tagHfcPoint&, tagHfcRect* rect) { return GetDesktopRect(rect); }
    // The window system's pixels per pixel of its coordinates (2 on a display scaled to double).
    virtual int GetWindowScale() { return 1; }
    // The desktop's font resolution in dots per inch, its text size; 0 when none is set.
    virtual double GetFontResolution() { return 0; }
    // The height that a window given this menu bar shows it in, above its content; 0 for none.
    virtual int GetMenuBarHeight(CHfcMenuBar*) { return 0; }
    // Cursor 0 to 17 of the system's numbering (0 arrow, 1 copy arrow, 4 text beam, ...).
    virtual void SetCursor(int id) = 0;
    // Two presses of one button make a double click when the second comes within the interval
    // of the first and within the distance (in pixels, on each axis).
    virtual void GetDoubleClickSettings(uint32_t* intervalMs, int* distance) = 0;
    // Runs a drag of the flavor's records from the pointer, its image at the offset from the
    // pointer, until the user drops or cancels; answers the effect (0 none, 1 move, 2 copy, 3 link).
    virtual int TrackDrag(CHfcDragFlavor& flavor, int xOffset, int yOffset) = 0;
};

// The window backend in use, or null: without one no window can be made.
inline CHfcWindowBackend* HfcGetWindowBackend() {
    return CHfcBackend<CHfcWindowBackend>::Get();
}

// The display's scale the pictures are drawn for: the window scale, 1 up to the largest drawn one.
int HfcDrawnWindowScale();

// How the program names itself to the window system, before the first window is made: the
// application id (the desktop entry's name, the windows' class) and the name it shows.
void HfcSetApplicationIdentity(const char* applicationId, const char* applicationName);
const std::string& HfcGetApplicationId();
const std::string& HfcGetApplicationName();

// What the program keeps when its connection to the display is lost (the session ended, the
// display server went): the window backend calls the handler, then ends the process at once, as the
// toolkit would. It runs inside the window system's call that found the connection gone, so it may
// touch no window, no toolkit and no display. One handler; null removes it. Main thread only.
void HfcSetDisplayLostHandler(std::function<void()> handler);
void HfcRunDisplayLostHandler();

// The toolkit widget (a GtkWidget*) a window shows above its content for a menu bar; null shows
// none. The menus install the source; until then windows show no menu bar.
using HfcMenuBarWidgetSource = void* (*)(CHfcMenuBar* menuBar);
void HfcSetMenuBarWidgetSource(HfcMenuBarWidgetSource source);
void* HfcGetMenuBarWidget(CHfcMenuBar* menuBar);
