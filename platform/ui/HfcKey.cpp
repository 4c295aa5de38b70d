/*
 * Shares one counted key service and passes its key events to the listener holding the focus. Each
 * successful Initialize needs its own Uninitialize, the last of which deletes the instance.
 */
#include "platform/ui/HfcKey.h"

#include <new>

#include "platform/ui/HfcKeyListener.h"
#include "platform/ui/HfcWindow.h"

CHfcKey* CHfcKey::sm_pInstance = nullptr;
int CHfcKey::sm_iRefCount = 0;

bool CHfcKey::Initialize() {
    if (!sm_pInstance) {
        sm_pInstance = new (std::nothrow) CHfcKey;
        if (!sm_pInstance) return false;
        sm_iRefCount = 0;
    }
    ++sm_iRefCount;
    return true;
}

void CHfcKey::Uninitialize() {
    if (!sm_pInstance || --sm_iRefCount > 0) return;
    delete sm_pInstance;
    sm_pInstance = nullptr;
    sm_iRefCount = 0;
}

void CHfcKey::SetFocus(CHfcKeyListener* listener, CHfcWindow* window) {
    if (!listener || listener == m_pListener) return;
    m_pListener = listener;
    m_pWindow = window;
    if (window) window->GrabPlatformKeyFocus();
    listener->OnHfcKeyGetFocus(this);
}

void CHfcKey::ReleaseFocus() {
    m_pListener = nullptr;
    m_pWindow = nullptr;
}

bool CHfcKey::OnKeyDown(int key, int modifiers) {
    return m_pListener && m_pListener->OnHfcKeyDown(this, key, modifiers);
}

bool CHfcKey::OnKeyUp(int key, int modifiers) {
    return m_pListener && m_pListener->OnHfcKeyUp(this, key, modifiers);
}

bool CHfcKey::OnKeyChar(int code, int modifiers) {
    return m_pListener && m_pListener->OnHfcKeyChar(this, code, modifiers);
}

void CHfcKey::OnKeyLostFocus() {
    CHfcKeyListener* listener = m_pListener;
    // Cleared before the listener is told, so that a SetFocus made inside its callback lasts
    // instead of being wiped afterwards.
    ReleaseFocus();
    if (listener) listener->OnHfcKeyLostFocus(this);
}

void CHfcKey::ForgetWindow(CHfcWindow* window) {
    // A focus taken without a window stores null, so a null argument must not count as a match and
    // end it.
    if (window && m_pWindow == window) ReleaseFocus();
}
