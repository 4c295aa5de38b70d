#pragma once

class CHfcKeyListener;
class CHfcWindow;

// The application key service: one listener may hold the application's key focus and receives the
// keys handed to the service. A counted singleton like the mouse service. Main thread only.
class CHfcKey {
public:
    static bool Initialize();
    static void Uninitialize();
    static CHfcKey* GetInstance() { return sm_pInstance; }

    virtual ~CHfcKey() = default;
    CHfcKey(const CHfcKey&) = delete;
    CHfcKey& operator=(const CHfcKey&) = delete;

    // Nothing when listener holds the focus already; otherwise the old listener is dropped without
    // notice, listener takes the focus within window (whose content gets the keyboard) and hears
    // OnHfcKeyGetFocus.
    void SetFocus(CHfcKeyListener* listener, CHfcWindow* window);
    // Clears the focus without notice.
    void ReleaseFocus();
    CHfcKeyListener* GetFocus() const { return m_pListener; }
    CHfcWindow* GetFocusWindow() const { return m_pWindow; }

    // Forward to the focus listener; false without one.
    virtual bool OnKeyDown(int key, int modifiers);
    virtual bool OnKeyUp(int key, int modifiers);
    virtual bool OnKeyChar(int code, int modifiers);
    // Tells the listener it lost the focus, then clears it.
    virtual void OnKeyLostFocus();

    // A window is going away: a focus within it ends without notice.
    void ForgetWindow(CHfcWindow* window);

private:
    CHfcKey() = default;

    static CHfcKey* sm_pInstance;
    static int sm_iRefCount;

    CHfcKeyListener* m_pListener = nullptr;
    CHfcWindow* m_pWindow = nullptr;
};
