/*
 * Adds keyboard handling and layer information to the platform's text switch. Create translates
 * the framework record into the platform's parameters. A key press or release only changes the
 * pressed mark and tells the listener; the position itself is not written here. While the mouse
 * holds the switch, the key handlers stay out of the way.
 */
#include "framework/controls/EfControlTextSwitch.h"

#include "framework/controls/EfControlResources.h"

namespace {
constexpr int kSpace = 32;
}

CEfControlTextSwitch::~CEfControlTextSwitch() {
    if (m_bCreated) Destroy();
}

bool CEfControlTextSwitch::Create(const tagEfControlTextSwitchParam* record, int id, int type,
                                  tagEfControlInformation* info) {
    SetHfcControl(this);
    SetInformation(info);
    if (!record) return false;
    m_mRecord = *record;
    // The strip found here goes to the platform switch only; the record copy keeps the pointer it
    // came with.
    CHfcBmp* strip = EfResolveBitmap(record->pStrip, record->szStripName);
    if (!strip) return false;
    tagHfcCtrlTextSwitchParam p{};
    p.iX = record->iX;
    p.iY = record->iY;
    p.pStrip = strip;
    p.pBackground = record->pBackground;
    p.iBackX = record->iBackX;
    p.iBackY = record->iBackY;
    p.iPositions = record->iPositions;
    p.bSingleFrame = record->bSingleFrame;
    p.bDisabledFrame = record->bDisabledFrame;
    p.pFont = record->pFont;
    p.pszCaption = record->pszCaption;
    p.uTextColor = record->uTextColor;
    p.iHorizontalAlign = record->iHorizontalAlign;
    p.iHorizontalOffset = record->iHorizontalOffset;
    p.iVerticalAlign = record->iVerticalAlign;
    p.iVerticalOffset = record->iVerticalOffset;
    SetCursorId(kPressedCursor);
    return CHfcCtrlTextSwitch::Create(&p, id, type);
}

bool CEfControlTextSwitch::Destroy() {
    ResetInformation();
    return CHfcCtrlTextSwitch::Destroy();
}

bool CEfControlTextSwitch::OnKeyDown(int character, int, int) {
    // A mouse press in progress has its own release, so a key must not mark or report a second
    // one.
    if (HoldsMouseCapture() || character != kSpace) return false;
    SetPressedMark(kHfcSwitchPressed);
    SetDirty(true);
    // The pressed flag is added to the reported number alone, so the listener can tell a press
    // from the plain position that OnKeyUp reports.
    if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, int(uint32_t(m_iValue) | kHfcSwitchPressed));
    // The key stays unclaimed even after the press was reported; OnKeyChar claims Space's
    // character instead.
    return false;
}

bool CEfControlTextSwitch::OnKeyUp(int, int, int) {
    if (HoldsMouseCapture()) return false;
    SetPressedMark(0);
    SetDirty(true);
    // Reads the value at the release, so a position the owner set during the press is the one
    // reported.
    if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, m_iValue);
    return true;
}

bool CEfControlTextSwitch::OnKeyChar(int character) {
    // The press was proposed with the key; a second press from its character would count twice.
    return character == kSpace && !HoldsMouseCapture();
}

void CEfControlTextSwitch::Erase(CHfcDrawContext* dc) {
    EfEraseFromBackground(dc, m_mRect, m_mRecord.pBackground, m_mRecord.iBackX, m_mRecord.iBackY);
}
