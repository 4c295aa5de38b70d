#include "platform/ui/HfcKeyFocus.h"

#include <new>

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcCriticalSection.h"
#include "platform/ui/HfcKeyFocusListener.h"
#include "platform/ui/HfcKeyTable.h"
#include "platform/ui/HfcWindow.h"
#include "platform/ui/HfcWindowBackend.h"

namespace {
constexpr uint32_t kDisposePeriodMs = 1000;
}

CHfcKeyFocus::~CHfcKeyFocus() {
    CHfcUiLock lock;
    if (m_uDisposeTimer)
        if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->RemoveTimer(m_uDisposeTimer);
    m_uDisposeTimer = 0;
    delete m_pField;
    m_pField = nullptr;
    for (tagField* field : m_aDisposeQueue) delete field;
    m_aDisposeQueue.clear();
}

bool CHfcKeyFocus::SetFocus(CHfcKeyFocusListener* listener, CHfcWindow* window) {
    CHfcUiLock lock;
    if (!listener || !window) return false;
    if (listener == m_pListener && m_pField) {
        SetSystemKeyFocus();
        return true;
    }
    // The field that has the keyboard reports the loss to its holder, then goes.
    if (m_pField) TakeFieldFocusAway(m_pField);
    m_pListener = nullptr;
    DestroySystemEditText();
    m_pListener = listener;
    if (!CreateSystemEditText(window)) return false;
    SetSystemKeyFocus();
    return true;
}

void CHfcKeyFocus::ReleaseFocus() {
    CHfcUiLock lock;
    if (!m_pListener) return;
    CHfcKeyFocusListener* listener = m_pListener;
    m_pListener = nullptr;
    m_bFocused = false;
    listener->OnHfcKeyLostFocus(this);
    DestroySystemEditText();
}

bool CHfcKeyFocus::CreateSystemEditText(CHfcWindow* window) {
    CHfcUiLock lock;
    if (m_pField || !window) {
        DestroySystemEditText();
        return false;
    }
    m_pField = new (std::nothrow) tagField;
    if (!m_pField) return false;
    m_pField->window = window;
    return true;
}

void CHfcKeyFocus::DestroySystemEditText() {
    CHfcUiLock lock;
    tagField* field = m_pField;
    if (!field) return;
    TakeFieldFocusAway(field);
    m_pField = nullptr;
    // Disposed of by the timer, never inside the event that is giving the field up.
    try {
        m_aDisposeQueue.push_back(field);
    } catch (...) {
        delete field;
        return;
    }
    if (!m_uDisposeTimer)
        if (CHfcEventLoop* loop = HfcGetEventLoop()) {
            m_bTimerStarted = false;
            m_uDisposeTimer = loop->InstallTimer(kDisposePeriodMs, [this] { DisposeQueuedFields(); });
        }
}

bool CHfcKeyFocus::SetSystemKeyFocus() {
    CHfcUiLock lock;
    if (!m_pField || !m_pField->window) return false;
    m_pField->window->GrabPlatformKeyFocus();
    if (!m_pField->hasKeyboard) OnFieldFocus(m_pField, true);
    return true;
}

void CHfcKeyFocus::TakeFieldFocusAway(tagField* field) {
    if (field && field->hasKeyboard) OnFieldFocus(field, false);
}

void CHfcKeyFocus::OnFieldFocus(tagField* field, bool gained) {
    field->hasKeyboard = gained;
    m_bFocused = gained;
    if (!m_pListener) return;
    if (gained)
        m_pListener->OnHfcKeySetFocus(this);
    else
        m_pListener->OnHfcKeyLostFocus(this);
}

bool CHfcKeyFocus::OnFieldKey(const tagHfcKeyEvent& event) {
    CHfcUiLock lock;
    if (!m_pField || !m_pField->hasKeyboard || !m_pListener) return false;
    CHfcKeyFocusListener* listener = m_pListener;
    bool handled = false;
    switch (event.kind) {
        case tagHfcKeyEvent::kDown:
        case tagHfcKeyEvent::kRepeat:
            handled = event.kind == tagHfcKeyEvent::kDown
                          ? listener->OnHfcKeyDown(this, event.character, event.key, event.modifiers)
                          : listener->OnHfcKeyRepeat(this, event.character, event.key, event.modifiers);
            // The down handler may have given the focus away: the character goes only to a holder.
            // A chord (Ctrl, Alt or Super held) is a command, not typing: it gives no character.
            if (event.character >= 32 && event.character <= 126 && !(event.modifiers & kHfcChordModifiers) &&
                m_pListener == listener)
                handled = listener->OnHfcKeyChar(this, event.character) || handled;
            break;
        case tagHfcKeyEvent::kUp:
            handled = listener->OnHfcKeyUp(this, event.character, event.key, event.modifiers);
            break;
    }
    return handled;
}

void CHfcKeyFocus::DisposeQueuedFields() {
    CHfcUiLock lock;
    // The loop fires a new timer at once; the first disposal comes a period later.
    if (!m_bTimerStarted) {
        m_bTimerStarted = true;
        return;
    }
    for (tagField* field : m_aDisposeQueue) delete field;
    m_aDisposeQueue.clear();
    // Nothing waits: the timer rests until a field is given up again.
    if (CHfcEventLoop* loop = HfcGetEventLoop()) loop->RemoveTimer(m_uDisposeTimer);
    m_uDisposeTimer = 0;
}
