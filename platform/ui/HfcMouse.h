#pragma once

#include <cstdint>

#include "platform/core/HfcTypes.h"

class CHfcMouseListener;
class CHfcWindow;
struct tagHfcMouseEvent;

// The process-wide mouse service: the mouse capture, the last position a window passed on,
// cursors, and the application-wide handler that sees the mouse events windows leave to the
// platform and those outside every window. A counted singleton: every Initialize counts one user
// more, every Uninitialize one less, and the last one deletes it. Main thread only.
class CHfcMouse {
public:
    static constexpr int kCursorCount = 18;

    // Makes the instance on first use; answers whether it exists. The program passes true.
    static bool Initialize(bool applicationWide);
    static void Uninitialize();
    // The instance, or null while nobody uses the service.
    static CHfcMouse* GetInstance() { return sm_pInstance; }

    virtual ~CHfcMouse() = default;
    CHfcMouse(const CHfcMouse&) = delete;
    CHfcMouse& operator=(const CHfcMouse&) = delete;

    // listener receives every mouse event of every window from here on; the previous holder, even
    // when it is listener itself, hears OnHfcMouseLostCapture afterwards. The window is not used.
    void SetCapture(CHfcMouseListener* listener, CHfcWindow* window);
    // Tells the holder OnHfcMouseLostCapture and clears the capture.
    void ReleaseCapture();
    CHfcMouseListener* GetCapture() const { return m_pCapture; }
    // How many times the capture was taken: the same number while one press holds it.
    uint64_t GetCaptureCount() const { return m_uCaptureCount; }
    // The system took the pointer away: the holder, if any, loses the capture.
    virtual void OnLostCaptureBySystem();

    // Cursor id 0 to 17 (0 arrow, 4 text beam, ...); other ids do nothing.
    void SetCursorById(int id);
    void SetCursorByIndex(int index);
    // The pointer's screen position; (0, 0) and false when it cannot be known.
    bool GetPoint(tagHfcPoint* point);

    // What the window that last passed on a mouse event left here.
    void SetLastEvent(CHfcWindow* window, int globalX, int globalY, int windowX, int windowY, int modifiers);
    void SetModifiers(int modifiers) { m_iModifiers = modifiers; }
    CHfcWindow* GetLastWindow() const { return m_pLastWindow; }
    tagHfcPoint GetGlobalPoint() const { return m_mGlobalPoint; }
    tagHfcPoint GetWindowPoint() const { return m_mWindowPoint; }
    int GetModifiers() const { return m_iModifiers; }
    // A window is going away: the service forgets it.
    void ForgetWindow(CHfcWindow* window);

    // The application-wide handler; each answers whether the event was handled. While a listener
    // holds the capture a release reaches its OnHfcMouseLButtonUpGlobal and a move or drag its
    // OnHfcMouseMoveGlobal; presses and the wheel are left to the platform.
    virtual bool OnMacMouseDown(const tagHfcMouseEvent& event);
    virtual bool OnMacMouseUp(const tagHfcMouseEvent& event);
    virtual bool OnMacMouseMoved(const tagHfcMouseEvent& event);
    virtual bool OnMacMouseDragged(const tagHfcMouseEvent& event);
    virtual bool OnMacMouseWheelMoved(const tagHfcMouseEvent& event);
    // Hands an event to the handler above by its kind.
    bool OnApplicationEvent(const tagHfcMouseEvent& event);

private:
    CHfcMouse() = default;

    static CHfcMouse* sm_pInstance;
    static int sm_iRefCount;

    CHfcMouseListener* m_pCapture = nullptr;
    uint64_t m_uCaptureCount = 0;
    CHfcWindow* m_pLastWindow = nullptr;
    tagHfcPoint m_mGlobalPoint{0, 0};
    tagHfcPoint m_mWindowPoint{0, 0};
    int32_t m_iModifiers = 0;
};
