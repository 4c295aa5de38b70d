/*
 * Keeps one shared mouse object alive by a count of its users and passes application-wide release
 * and move events to the listener holding the capture. OnApplicationEvent picks a handler by event
 * kind, and that handler returns the listener's own answer, or false when nobody holds the
 * capture. Cursor changes and pointer queries go to the window backend instead.
 */
#include "platform/ui/HfcMouse.h"

#include <new>

#include "platform/ui/HfcMouseListener.h"
#include "platform/ui/HfcWindowBackend.h"

CHfcMouse* CHfcMouse::sm_pInstance = nullptr;
int CHfcMouse::sm_iRefCount = 0;

bool CHfcMouse::Initialize(bool) {
    if (!sm_pInstance) {
        sm_pInstance = new (std::nothrow) CHfcMouse;
        // A failed allocation adds no count, so a false answer needs no matching Uninitialize.
        if (!sm_pInstance) return false;
        sm_iRefCount = 0;
    }
    ++sm_iRefCount;
    return true;
}

void CHfcMouse::Uninitialize() {
    // With two users the first call takes the count from 2 to 1 and returns; the second reaches 0
    // and deletes. Testing the instance first keeps surplus calls from driving the count negative.
    if (!sm_pInstance || --sm_iRefCount > 0) return;
    delete sm_pInstance;
    sm_pInstance = nullptr;
    sm_iRefCount = 0;
}

void CHfcMouse::SetCapture(CHfcMouseListener* listener, CHfcWindow*) {
    CHfcMouseListener* previous = m_pCapture;
    // Stored before the previous holder is told, so GetCapture already gives the new listener
    // inside that callback, and a capture taken there stays in force.
    m_pCapture = listener;
    ++m_uCaptureCount;
    if (previous) previous->OnHfcMouseLostCapture(this);
}

void CHfcMouse::ReleaseCapture() {
    CHfcMouseListener* holder = m_pCapture;
    // Cleared first: a holder that asks again while it hears of the loss finds none.
    m_pCapture = nullptr;
    if (holder) holder->OnHfcMouseLostCapture(this);
}

void CHfcMouse::OnLostCaptureBySystem() {
    if (m_pCapture) ReleaseCapture();
}

void CHfcMouse::SetCursorById(int id) {
    if (id >= 0 && id <= 127 && id < kCursorCount) SetCursorByIndex(id);
}

void CHfcMouse::SetCursorByIndex(int index) {
    if (index < 0 || index >= kCursorCount) return;
    if (CHfcWindowBackend* backend = HfcGetWindowBackend()) backend->SetCursor(index);
}

bool CHfcMouse::GetPoint(tagHfcPoint* point) {
    if (!point) return false;
    *point = {0, 0};
    CHfcWindowBackend* backend = HfcGetWindowBackend();
    return backend && backend->GetPointerPosition(point);
}

void CHfcMouse::SetLastEvent(CHfcWindow* window, int globalX, int globalY, int windowX, int windowY,
                             int modifiers) {
    m_pLastWindow = window;
    m_mGlobalPoint = {globalX, globalY};
    m_mWindowPoint = {windowX, windowY};
    m_iModifiers = modifiers;
}

void CHfcMouse::ForgetWindow(CHfcWindow* window) {
    // Compares the pointer without dereferencing it. The last points, the modifiers and the
    // capture stay as they were.
    if (m_pLastWindow == window) m_pLastWindow = nullptr;
}

bool CHfcMouse::OnMacMouseDown(const tagHfcMouseEvent&) {
    return false;
}

bool CHfcMouse::OnMacMouseUp(const tagHfcMouseEvent& event) {
    if (!m_pCapture) return false;
    return m_pCapture->OnHfcMouseLButtonUpGlobal(this, event.x, event.y, event.modifiers);
}

bool CHfcMouse::OnMacMouseMoved(const tagHfcMouseEvent& event) {
    if (!m_pCapture) return false;
    return m_pCapture->OnHfcMouseMoveGlobal(this, event.x, event.y, event.modifiers);
}

bool CHfcMouse::OnMacMouseDragged(const tagHfcMouseEvent& event) {
    // A virtual call, so an override of OnMacMouseMoved also receives drags.
    return OnMacMouseMoved(event);
}

bool CHfcMouse::OnMacMouseWheelMoved(const tagHfcMouseEvent&) {
    return false;
}

bool CHfcMouse::OnApplicationEvent(const tagHfcMouseEvent& event) {
    switch (event.kind) {
        case tagHfcMouseEvent::kPress:
            return OnMacMouseDown(event);
        case tagHfcMouseEvent::kRelease:
            return OnMacMouseUp(event);
        case tagHfcMouseEvent::kMove:
            return event.buttonHeld ? OnMacMouseDragged(event) : OnMacMouseMoved(event);
        case tagHfcMouseEvent::kWheel:
            return OnMacMouseWheelMoved(event);
    }
    return false;
}
