/*
 * Joins a framework control to its platform control in both directions. Values, limits and
 * enabling go down through m_pHfcControl, and reports come back up through the listener methods,
 * which hand them to m_pEfListener with the sender and arguments untouched. Both pointers may be
 * null: setters and void reports then do nothing, getters return fixed defaults, and bool reports
 * answer false. SetHfcControl has to run before EfSetListener, because only then can the platform
 * control be told to report here. The control's description is kept as a copy beside a flag that
 * tells a supplied record from the default one.
 */
#include "framework/controls/EfControl.h"

#include <cstring>

#include "platform/controls/HfcControl.h"
#include "platform/ui/HfcDrawContext.h"

// The starting description, also restored by ResetInformation and by SetInformation when it gets
// null.
const tagEfControlInformation CEfControl::sm_mInitInformation = {{}, -1, -1, -1, -1, {1, 0, 1, 0}};

CEfControl::CEfControl() : m_mInformation(sm_mInitInformation) {}

void CEfControl::SetValue(int value, bool redraw) {
    if (m_pHfcControl) m_pHfcControl->SetIntValue(value, redraw);
}

int CEfControl::GetValue() {
    return m_pHfcControl ? m_pHfcControl->GetIntValue() : 0;
}

void CEfControl::SetMaxValue(int value, bool redraw) {
    if (m_pHfcControl) m_pHfcControl->SetMaxIntValue(value, redraw);
}

int CEfControl::GetMaxValue() {
    // The fallback limits form the range 0 to 127, so a caller that asks before Create still gets
    // a usable range.
    return m_pHfcControl ? m_pHfcControl->GetMaxIntValue() : 127;
}

void CEfControl::SetMinValue(int value, bool redraw) {
    if (m_pHfcControl) m_pHfcControl->SetMinIntValue(value, redraw);
}

int CEfControl::GetMinValue() {
    return m_pHfcControl ? m_pHfcControl->GetMinIntValue() : 0;
}

void CEfControl::SetEnabled(bool enabled) {
    if (!m_pHfcControl) return;
    if (enabled)
        m_pHfcControl->Enable(true);
    else
        m_pHfcControl->Disable(true);
}

void CEfControl::EfSetListener(CHfcControlListener* listener) {
    // Builds a chain of two links: the platform control reports to this object, and this object
    // reports to listener. Without a platform control the first link is skipped and only the
    // second is stored, so the call has to be repeated once SetHfcControl has run.
    if (m_pHfcControl) m_pHfcControl->SetListener(this);
    m_pEfListener = listener;
}

void CEfControl::SetControlName(const char* name) {
    // Clearing the whole field first leaves a zero after the copied text, since strncpy adds none
    // when it fills its limit. With the 16-byte field, a 20-character name is cut to 15 characters
    // and byte 15 stays zero. A null name leaves the field empty.
    std::memset(m_mInformation.m_szName, 0, sizeof m_mInformation.m_szName);
    if (name) std::strncpy(m_mInformation.m_szName, name, sizeof m_mInformation.m_szName - 1);
}

bool CEfControl::IsName(const char* name) {
    // Depends on the information flag, which SetControlName does not set: a control created
    // without a record answers false even after it was given a name.
    if (!m_bHasInformation || !name) return false;
    // The stored name ends within its 16 bytes, so an argument of 16 or more characters differs
    // there at the latest and does not match, even when its first 15 characters do.
    return std::strncmp(m_mInformation.m_szName, name, sizeof m_mInformation.m_szName) == 0;
}

void CEfControl::SetInformation(const tagEfControlInformation* information) {
    m_mInformation = information ? *information : sm_mInitInformation;
    // Whatever the caller gave, the name ends inside its field.
    m_mInformation.m_szName[sizeof m_mInformation.m_szName - 1] = '\0';
    // Records whether a description was supplied, since the default values in m_mInformation
    // cannot tell that by themselves.
    m_bHasInformation = information != nullptr;
}

// Leaves the listener and the platform control pointer as they are; only the description and its
// flag go back to their starting state.
void CEfControl::ResetInformation() {
    m_mInformation = sm_mInitInformation;
    m_bHasInformation = false;
}

void CEfControl::OnMouseCursorEnter() {
    m_bMouseInside = true;
    // The flag alone changes nothing on screen, so the platform control is marked dirty as well,
    // here and on exit.
    if (m_pHfcControl) m_pHfcControl->SetDirty(true);
}

void CEfControl::OnMouseCursorExit() {
    m_bMouseInside = false;
    if (m_pHfcControl) m_pHfcControl->SetDirty(true);
}

void CEfControl::DrawInMouseCursor(CHfcDrawContext* dc) {
    if (!dc || !m_pHfcControl) return;
    tagHfcRect rect = m_pHfcControl->GetRect();
    // The fill comes before the frame, so the outline lies on top of it. The two colours differ
    // only in their top byte, 0x30 against 0xA0.
    dc->SetBrushColor(0x30FFAAAA);
    dc->FillRect(&rect);
    dc->SetPenColor(0xA0FFAAAA);
    dc->FrameRect(&rect);
}

// --- the reports, passed on unchanged ---

void CEfControl::OnHfcCtrlFloatValueChanged(CHfcControl* c, float v) {
    // The listener receives the platform control c as sender, not this object, so it can tell its
    // controls apart as if it were attached to them directly.
    if (m_pEfListener) m_pEfListener->OnHfcCtrlFloatValueChanged(c, v);
}
void CEfControl::OnHfcCtrlIntValueChanged(CHfcControl* c, int v) {
    if (m_pEfListener) m_pEfListener->OnHfcCtrlIntValueChanged(c, v);
}
void CEfControl::OnHfcCtrlPtrValueChanged(CHfcControl* c, void* v) {
    if (m_pEfListener) m_pEfListener->OnHfcCtrlPtrValueChanged(c, v);
}
bool CEfControl::OnHfcCtrlDefaultFloatValueRequired(CHfcControl* c, float* v) {
    // Without a listener the answer is false and v is not written, so the caller must not read a
    // default from it in that case.
    return m_pEfListener && m_pEfListener->OnHfcCtrlDefaultFloatValueRequired(c, v);
}
bool CEfControl::OnHfcCtrlDefaultIntValueRequired(CHfcControl* c, int* v) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlDefaultIntValueRequired(c, v);
}
bool CEfControl::OnHfcCtrlDefaultPtrValueRequired(CHfcControl* c, void* v) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlDefaultPtrValueRequired(c, v);
}
void CEfControl::OnHfcCtrlBeginEdit(CHfcControl* c) {
    if (m_pEfListener) m_pEfListener->OnHfcCtrlBeginEdit(c);
}
void CEfControl::OnHfcCtrlEndEdit(CHfcControl* c) {
    if (m_pEfListener) m_pEfListener->OnHfcCtrlEndEdit(c);
}
bool CEfControl::OnHfcCtrlMouseLButtonDown(CHfcControl* c, int x, int y, int m) {
    // False also stands for no listener. CEfControlButton relies on this on a mouse release: a
    // false answer lets it go on with its own handling, while true ends the release there.
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseLButtonDown(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* c, int x, int y, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseLButtonDoubleClick(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseLButtonUp(CHfcControl* c, int x, int y, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseLButtonUp(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseLButtonLongDown(CHfcControl* c, int x, int y, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseLButtonLongDown(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseMButtonDown(CHfcControl* c, int x, int y, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseMButtonDown(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseMButtonDoubleClick(CHfcControl* c, int x, int y, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseMButtonDoubleClick(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseMButtonUp(CHfcControl* c, int x, int y, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseMButtonUp(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseMButtonLongDown(CHfcControl* c, int x, int y, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseMButtonLongDown(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseRButtonDown(CHfcControl* c, int x, int y, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseRButtonDown(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseRButtonDoubleClick(CHfcControl* c, int x, int y, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseRButtonDoubleClick(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseRButtonUp(CHfcControl* c, int x, int y, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseRButtonUp(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseRButtonLongDown(CHfcControl* c, int x, int y, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseRButtonLongDown(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseMove(CHfcControl* c, int x, int y, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseMove(c, x, y, m);
}
bool CEfControl::OnHfcCtrlMouseWheelMoved(CHfcControl* c, int x, int y, int axis, int delta, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlMouseWheelMoved(c, x, y, axis, delta, m);
}
bool CEfControl::OnHfcCtrlDragTrackingEnterControl(CHfcControl* c, CHfcDragFlavor* f, int x, int y, int m,
                                                   int* e) {
    // With no listener the drag is answered with false and the value behind e stays as the caller
    // set it; the other drag reports that take e do the same.
    return m_pEfListener && m_pEfListener->OnHfcCtrlDragTrackingEnterControl(c, f, x, y, m, e);
}
bool CEfControl::OnHfcCtrlDragTrackingInControl(CHfcControl* c, CHfcDragFlavor* f, int x, int y, int m,
                                                int* e) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlDragTrackingInControl(c, f, x, y, m, e);
}
bool CEfControl::OnHfcCtrlDragTrackingLeaveControl(CHfcControl* c) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlDragTrackingLeaveControl(c);
}
bool CEfControl::OnHfcCtrlDragReceive(CHfcControl* c, CHfcDragFlavor* f, int x, int y, int m, int* e) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlDragReceive(c, f, x, y, m, e);
}
bool CEfControl::OnHfcCtrlKeyGetFocus(CHfcControl* c) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlKeyGetFocus(c);
}
void CEfControl::OnHfcCtrlKeySetFocus(CHfcControl* c) {
    // A void report has no answer to give back, so it is simply dropped when nobody listens.
    if (m_pEfListener) m_pEfListener->OnHfcCtrlKeySetFocus(c);
}
void CEfControl::OnHfcCtrlKeyLostFocus(CHfcControl* c) {
    if (m_pEfListener) m_pEfListener->OnHfcCtrlKeyLostFocus(c);
}
bool CEfControl::OnHfcCtrlKeyDown(CHfcControl* c, int ch, int key, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlKeyDown(c, ch, key, m);
}
bool CEfControl::OnHfcCtrlKeyRepeat(CHfcControl* c, int ch, int key, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlKeyRepeat(c, ch, key, m);
}
bool CEfControl::OnHfcCtrlKeyUp(CHfcControl* c, int ch, int key, int m) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlKeyUp(c, ch, key, m);
}
bool CEfControl::OnHfcCtrlKeyChar(CHfcControl* c, int ch) {
    return m_pEfListener && m_pEfListener->OnHfcCtrlKeyChar(c, ch);
}
bool CEfControl::OnHfcCtrlEvent(CHfcControl* c, int code, int value, void* pointer) {
    // The code, value and pointer are passed through without being looked at, so their meaning is
    // a matter between the sender and the listener.
    return m_pEfListener && m_pEfListener->OnHfcCtrlEvent(c, code, value, pointer);
}
