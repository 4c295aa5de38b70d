#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcWindowBackend.h"

class CHfcHeadlessWindowBackend;

// A window in memory: what the program presented is kept in a screen bitmap the tests read. The
// window composes its frame in that bitmap, as it does in a real window's picture.
class CHfcHeadlessWindow : public CHfcPlatformWindow {
public:
    CHfcHeadlessWindow(CHfcHeadlessWindowBackend* backend, const tagHfcWindowParam& param,
                       CHfcPlatformWindowListener* listener);
    ~CHfcHeadlessWindow() override = default;

    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return m_bVisible; }
    void Activate() override;
    bool IsActive() const override;
    bool Collapse() override;
    bool Expand() override;
    bool IsCollapsed() const override { return m_bCollapsed; }
    bool SetContentSize(int width, int height) override;
    void RevealArea(const tagHfcRect& area) override { m_aRevealed.push_back(area); }
    tagHfcRect GetContentRect() const override { return m_mContent; }
    void SetTitle(const char* title) override { m_sTitle = title ? title : ""; }
    void SetIcon(const std::vector<const CHfcBmp*>& pictures) override;
    void SetModified(bool modified) override { m_bModified = modified; }
    bool IsModified() const override { return m_bModified; }
    void Present(const CHfcBmp& frame, const tagHfcRect* rects, const uint8_t* opaque, int count) override;
    CHfcBmp* GetSurface() override { return m_bDisposed ? nullptr : &m_mScreen; }
    void GrabKeyFocus() override { m_bKeyGrabbed = true; }
    void SetDragReceive(bool enable) override { m_bDragReceive = enable; }
    // The window is its own toolkit window: dialogs opened over it name it.
    void* GetToolkitWindow() override { return this; }
    void Dispose() override;

    // What the tests look at.
    const std::string& GetTitle() const { return m_sTitle; }
    // The sizes (width x height) of the icon's pictures, in the order given.
    const std::vector<std::pair<int, int>>& GetIconSizes() const { return m_aIconSizes; }
    const tagHfcWindowParam& GetParam() const { return m_mParam; }
    // The areas the window was asked to bring into view, oldest first.
    const std::vector<tagHfcRect>& GetRevealed() const { return m_aRevealed; }
    // The picture presented so far, and how: the number of presents, the rectangles of the last
    // one, and the pixels presented in all.
    const CHfcBmp& GetScreen() const { return m_mScreen; }
    int GetPresentCount() const { return m_iPresentCount; }
    const std::vector<tagHfcRect>& GetLastPresented() const { return m_aLastPresented; }
    // For each rectangle of the last present, whether it came known opaque.
    const std::vector<bool>& GetLastPresentedOpaque() const { return m_aLastPresentedOpaque; }
    int64_t GetPresentedPixels() const { return m_iPresentedPixels; }
    void ResetPresentCounts();
    bool IsDisposed() const { return m_bDisposed; }
    bool AcceptsDrags() const { return m_bDragReceive; }
    bool HasKeyboardGrab() const { return m_bKeyGrabbed; }
    // The window system's move of the window (a user dragging its title bar).
    void MoveTo(int x, int y);
    // The close box.
    void PressCloseBox();
    // The key that opens a pop-up menu (Menu, Shift+F10), as the toolkit reports it when the
    // content left it; answers whether the content opened one.
    bool PressMenuKey();
    CHfcPlatformWindowListener* GetListener() const { return m_pListener; }

private:
    friend class CHfcHeadlessWindowBackend;

    CHfcHeadlessWindowBackend* m_pBackend;
    tagHfcWindowParam m_mParam;
    CHfcPlatformWindowListener* m_pListener;
    tagHfcRect m_mContent;
    std::string m_sTitle;
    std::vector<std::pair<int, int>> m_aIconSizes;
    std::vector<tagHfcRect> m_aRevealed;
    CHfcBmp m_mScreen;
    std::vector<tagHfcRect> m_aLastPresented;
    std::vector<bool> m_aLastPresentedOpaque;
    int m_iPresentCount = 0;
    int64_t m_iPresentedPixels = 0;
    bool m_bVisible = false;
    bool m_bCollapsed = false;
    bool m_bModified = false;
    bool m_bKeyGrabbed = false;
    bool m_bDragReceive = false;
    bool m_bDisposed = false;
};

// The window system of the tests: windows in memory stacked on a virtual screen, a pointer, a
// keyboard that types into the active window, and drags, all scripted. Event times come from the
// headless event loop's clock when one is installed.
class CHfcHeadlessWindowBackend : public CHfcWindowBackend {
public:
    CHfcHeadlessWindowBackend() = default;
    ~CHfcHeadlessWindowBackend() override;

    CHfcPlatformWindow* CreatePlatformWindow(const tagHfcWindowParam& param,
                                             CHfcPlatformWindowListener* listener) override;
    bool GetPointerPosition(tagHfcPoint* point) override;
    // A display of 1440 x 900 at the origin unless a test sets another size.
    bool GetDesktopRect(tagHfcRect* rect) override;
    void SetDesktopSize(int width, int height) { m_mDesktop = {0, 0, width, height}; }
    // A further monitor beside the main display, by its work area.
    void AddMonitor(const tagHfcRect& workArea) { m_aMonitors.push_back(workArea); }
    // The monitor holding the point, else the nearest one, as the real window system answers.
    bool GetWorkAreaAt(const tagHfcPoint& point, tagHfcRect* rect) override;
    // No room taken by a menu bar unless a test sets it.
    int GetMenuBarHeight(CHfcMenuBar* menuBar) override { return menuBar ? m_iMenuBarHeight : 0; }
    void SetMenuBarHeight(int height) { m_iMenuBarHeight = height; }
    // A display of scale 1 and no font resolution unless a test sets them.
    int GetWindowScale() override { return m_iWindowScale; }
    void SetWindowScale(int scale) { m_iWindowScale = scale; }
    // The display's scale changing under the windows standing (moved to another monitor): each is
    // told, as the real system tells it.
    void ChangeWindowScale(int scale);
    double GetFontResolution() override { return m_dFontResolution; }
    void SetFontResolution(double dpi) { m_dFontResolution = dpi; }
    // While set, no new window can be made (a window system that turns them away); those made stay.
    void SetRefuseNewWindows(bool refuse) { m_bRefuseNewWindows = refuse; }
    void SetCursor(int id) override { m_iCursor = id; }
    void GetDoubleClickSettings(uint32_t* intervalMs, int* distance) override;
    int TrackDrag(CHfcDragFlavor& flavor, int xOffset, int yOffset) override;

    // The live windows, front first.
    const std::vector<CHfcHeadlessWindow*>& GetWindows() const { return m_aWindows; }
    CHfcHeadlessWindow* GetActiveWindow() const { return m_pActive; }
    int GetCursor() const { return m_iCursor; }
    static constexpr uint32_t kDoubleClickMs = 400;
    static constexpr int kDoubleClickDistance = 4;

    // The scripted user. The pointer moves in screen coordinates; a press goes to the visible
    // window under the pointer, which then holds the pointer until every button is up, as the
    // real system does; events outside every window reach the application's mouse handler.
    void MovePointer(int x, int y, int modifiers = 0);
    void PressButton(int button, int modifiers = 0);
    void ReleaseButton(int button, int modifiers = 0);
    // Moves to (x, y) of window's content, then presses and releases.
    void Click(CHfcPlatformWindow* window, int x, int y, int button = 1, int modifiers = 0);
    void MoveInWindow(CHfcPlatformWindow* window, int x, int y, int modifiers = 0);
    void Wheel(int axis, int delta, int modifiers = 0);
    // A key by the window system's keysym and the character it types, through the key table, to
    // the active window: down (or repeat) then up. Keys the table does not know are not delivered.
    void TypeKey(uint32_t keysym, uint32_t unicode, int modifiers = 0);
    void SendKey(const tagHfcKeyEvent& event);
    // What the window manager does: activates the window (the one active before is deactivated).
    void ActivateWindow(CHfcHeadlessWindow* window);
    // The system takes the pointer from the program (another grab began).
    void BreakGrab();

    // Drags from elsewhere, in screen coordinates: the backend sends enter, in and leave as the
    // point crosses windows; Drop delivers to the window under the point and answers the effect.
    void DragMoveTo(int x, int y, const std::vector<tagHfcDragRecord>& records, int modifiers = 0);
    int DragDrop(int x, int y, const std::vector<tagHfcDragRecord>& records, int modifiers = 0);
    void DragCancel();
    // The last effect a window answered while a drag moved.
    int GetLastDragEffect() const { return m_iLastDragEffect; }
    // What a drag started by the program does: the script gets the flavor and the image offset and
    // answers the effect; without a script the drag is cancelled (0). The records of the flavor
    // as a window would receive them.
    void SetDragScript(std::function<int(CHfcDragFlavor&, int, int)> script) {
        m_fDragScript = std::move(script);
    }
    static std::vector<tagHfcDragRecord> RecordsOf(const CHfcDragFlavor& flavor);
    int GetTrackedDragCount() const { return m_iTrackedDrags; }

    // The time stamp of the next event.
    uint32_t Now() const;

private:
    friend class CHfcHeadlessWindow;

    CHfcHeadlessWindow* WindowAt(int x, int y) const;
    // The window accepting drags under the point; the one the drag was over before hears it leave.
    CHfcHeadlessWindow* DragTargetAt(int x, int y, const std::vector<tagHfcDragRecord>& records,
                                     int modifiers);
    void Forget(CHfcHeadlessWindow* window);
    void BringToFront(CHfcHeadlessWindow* window);
    void SendMouse(tagHfcMouseEvent event, CHfcHeadlessWindow* target);

    std::vector<CHfcHeadlessWindow*> m_aWindows;
    std::vector<std::unique_ptr<CHfcHeadlessWindow>> m_aOwned;
    CHfcHeadlessWindow* m_pActive = nullptr;
    CHfcHeadlessWindow* m_pGrab = nullptr;
    CHfcHeadlessWindow* m_pDragOver = nullptr;
    int m_iButtons = 0;  // bit (button - 1) per button held
    tagHfcPoint m_mPointer{0, 0};
    tagHfcRect m_mDesktop{0, 0, 1440, 900};
    std::vector<tagHfcRect> m_aMonitors;
    int m_iMenuBarHeight = 0;
    int m_iWindowScale = 1;
    double m_dFontResolution = 0;
    int m_iCursor = 0;
    int m_iLastDragEffect = 0;
    int m_iTrackedDrags = 0;
    bool m_bRefuseNewWindows = false;
    std::function<int(CHfcDragFlavor&, int, int)> m_fDragScript;
};

// Makes HfcGetSystemTimeMs() follow the headless event loop's clock (on) or the monotonic clock
// again (off), so that code timing itself by the system clock runs on the test's virtual time.
void HfcUseHeadlessLoopClock(bool on);
