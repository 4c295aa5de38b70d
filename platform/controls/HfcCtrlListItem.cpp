/*
 * Stores what one list cell shows and tells its owner when that cell needs drawing again. The
 * setters run under the user-interface lock and pass their field through one helper that raises
 * the dirty mark on a real change. Code here raises the mark but does not lower it; that is left
 * to whoever calls SetDirty after drawing.
 */
#include "platform/controls/HfcCtrlListItem.h"

#include <algorithm>
#include <cstring>

#include "platform/core/HfcCriticalSection.h"

namespace {
// The caller must hold the lock. Both arguments deduce T, so field and value need the same type.
template <class T>
void Change(T& field, T value, bool& dirty) {
    if (field == value) return;
    field = value;
    dirty = true;
}
}  // namespace

void CHfcCtrlListItem::SetEnabled(bool enabled) {
    CHfcUiLock lock;
    Change(m_bEnabled, enabled, m_bDirty);
}

void CHfcCtrlListItem::SetVisible(bool visible) {
    CHfcUiLock lock;
    Change(m_bVisible, visible, m_bDirty);
}

void CHfcCtrlListItem::SetSelected(bool selected) {
    CHfcUiLock lock;
    Change(m_bSelected, selected, m_bDirty);
}

void CHfcCtrlListItem::SetHold(bool hold) {
    CHfcUiLock lock;
    Change(m_bHold, hold, m_bDirty);
}

void CHfcCtrlListItem::SetDropTarget(bool target) {
    CHfcUiLock lock;
    Change(m_bDropTarget, target, m_bDirty);
}

void CHfcCtrlListItem::SetIcon(CHfcBmp* icon) {
    CHfcUiLock lock;
    // Pointers are compared, not pixels: setting the same bitmap again after its content changed
    // marks nothing.
    Change(m_pIcon, icon, m_bDirty);
}

void CHfcCtrlListItem::SetUserValue(int i, int32_t value) {
    CHfcUiLock lock;
    // Other indexes are ignored, and the item stays undirtied because these words are not part of
    // its look.
    if (i == 0 || i == 1) m_aiUser[i] = value;
}

void CHfcCtrlListItem::SetCaption(const char* text) {
    CHfcUiLock lock;
    if (!text) text = "";
    // The cut comes before the comparison, so setting the same 300-character text twice marks the
    // item once.
    const size_t length = strnlen(text, kMaxCaption);
    if (m_sCaption.size() == length && m_sCaption.compare(0, length, text, length) == 0) return;
    m_sCaption.assign(text, length);
    m_bDirty = true;
}

char* CHfcCtrlListItem::GetCaption(char* buffer, int size) const {
    CHfcUiLock lock;
    if (!buffer || size <= 0) return nullptr;
    // One byte is kept for the end: size 5 turns "Volume" into "Volu", and size 1 gives an empty
    // string.
    const size_t n = std::min(m_sCaption.size(), size_t(size - 1));
    std::memcpy(buffer, m_sCaption.data(), n);
    buffer[n] = '\0';
    return buffer;
}

void CHfcCtrlListItem::Assign(const CHfcCtrlListItem& other) {
    CHfcUiLock lock;
    if (&other == this) return;
    m_bEnabled = other.m_bEnabled;
    m_bVisible = other.m_bVisible;
    m_sCaption = other.m_sCaption;
    m_bSelected = other.m_bSelected;
    m_aiUser[0] = other.m_aiUser[0];
    m_aiUser[1] = other.m_aiUser[1];
    m_pIcon = other.m_pIcon;
    // The index comes along too, so a copy reports its source's place until SetIndex is called.
    m_iIndex = other.m_iIndex;
    m_bHold = other.m_bHold;
    m_bDropTarget = other.m_bDropTarget;
    m_bDirty = true;
}
