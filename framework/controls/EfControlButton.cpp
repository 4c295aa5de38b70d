/*
 * Drives a bitmap push button from the mouse and from Space, and makes such buttons as parts of
 * composite controls. Mouse input goes through the platform button, with focus, cursor and
 * listener steps added around it. Keyboard input is handled here by setting and clearing
 * m_bPressed, and both key handlers stand back while the mouse holds the capture.
 * EfCreatePartButton builds a record, turns focus off and then runs Create.
 */
#include "framework/controls/EfControlButton.h"

#include <new>

#include "framework/controls/EfControlResources.h"
#include "platform/ui/HfcMouse.h"

namespace {
constexpr int kSpace = 32;
constexpr int kArrowCursor = 0;
}  // namespace

CEfControlButton::~CEfControlButton() {
    if (m_bCreated) Destroy();
}

bool CEfControlButton::Create(const tagEfControlButtonParam* record, int id, int type,
                              tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record) return false;
    m_mRecord = *record;
    CHfcBmp* bitmap = EfResolveBitmap(record->pBitmap, record->szBitmapName);
    if (!bitmap) return false;
    const tagHfcCtrlButtonParam p{
        record->iX,     record->iY,      0, 0, bitmap, record->pBackground, record->iBackX,
        record->iBackY, record->iStates, 0};
    SetCursorId(kPressedCursor);
    return CHfcCtrlButton::Create(&p, id, type);
}

bool CEfControlButton::Destroy() {
    ResetInformation();
    return CHfcCtrlButton::Destroy();
}

bool CEfControlButton::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
    const bool handled = CHfcCtrlButton::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
    if (GetFocusEnable()) SetFocus(0);
    return handled;
}

bool CEfControlButton::OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) {
    // The listener is asked first. If it answers true, the release ends here, without the cursor
    // change or the platform button's handling.
    if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers)) return true;
    if (CHfcMouse* service = CHfcMouse::GetInstance()) service->SetCursorById(kArrowCursor);
    return CHfcCtrlButton::OnHfcMouseLButtonUp(mouse, x, y, modifiers);
}

bool CEfControlButton::OnKeyDown(int character, int, int) {
    // Returning false leaves the key to others, both for keys other than Space and during a mouse
    // press.
    if (HoldsCapture() || character != kSpace) return false;
    m_bPressed = true;
    SetDirty(true);
    return true;
}

bool CEfControlButton::OnKeyUp(int, int, int) {
    // Any key's release ends a press by Space.
    if (HoldsCapture()) return false;
    // A release with no press pending is still answered as handled, but reports nothing.
    if (!m_bPressed) return true;
    // Cleared before the report, so a listener that looks at the button finds it already released.
    // The reported value is the current m_iValue, which the key press did not change.
    m_bPressed = false;
    if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, m_iValue);
    SetDirty(true);
    return true;
}

void CEfControlButton::Draw(CHfcDrawContext* dc) {
    if (!dc || !m_bVisible) return;
    DrawFrame(dc, m_bEnabled);
    if (GetFocusEnable() && m_bEnabled && IsFocused()) DrawFocus(dc);
}

void CEfControlButton::Erase(CHfcDrawContext* dc) {
    EfEraseFromBackground(dc, m_mRect, m_mRecord.pBackground, m_mRecord.iBackX, m_mRecord.iBackY);
}

tagEfControlButtonParam EfMakeButtonRecord(int x, int y, int backX, int backY, const char (&name)[32],
                                           CHfcBmp* bitmap, CHfcBmp* background, int states) {
    // Value initialisation zeroes the fields that are not assigned below.
    tagEfControlButtonParam p{};
    p.iX = x;
    p.iY = y;
    p.iBackX = backX;
    p.iBackY = backY;
    EfCopyName(p.szBitmapName, name);
    p.pBitmap = bitmap;
    p.pBackground = background;
    p.iStates = states;
    return p;
}

CEfControlButton* EfCreatePartButton(int x, int y, int backX, int backY, const char (&name)[32],
                                     CHfcBmp* bitmap, CHfcBmp* background, int states, int id) {
    const tagEfControlButtonParam p =
        EfMakeButtonRecord(x, y, backX, backY, name, bitmap, background, states);
    auto* button = new (std::nothrow) CEfControlButton;
    if (!button) return nullptr;
    // With focus off, a mouse press does not call SetFocus and Draw leaves out the focus mark.
    button->SetFocusEnable(false);
    // The null information gives the part the default description, so HasControlInformation and
    // IsName answer false for it.
    if (!button->Create(&p, id, CEfControlButton::kType, nullptr)) {
        // A button whose Create failed is given up through Release, and the caller gets null just
        // as when the allocation fails.
        button->Release();
        return nullptr;
    }
    return button;
}
