#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CHfcKeyFocusListener;
class CHfcWindow;
struct tagHfcKeyEvent;

// The keyboard focus of one window. The listener that holds it (a control, usually) receives the
// window's keys through a key field of its own: the field is made when the focus is given, holds
// the window's keyboard while it has the focus, and is disposed of by a timer about a second after
// it was given up, never inside the event that gave it up. Every operation takes the user-interface
// lock. Main thread only.
class CHfcKeyFocus {
public:
    CHfcKeyFocus() = default;
    ~CHfcKeyFocus();
    CHfcKeyFocus(const CHfcKeyFocus&) = delete;
    CHfcKeyFocus& operator=(const CHfcKeyFocus&) = delete;

    // Gives the focus to listener within window; the previous holder hears OnHfcKeyLostFocus
    // before listener hears OnHfcKeySetFocus. When listener holds it already the window merely gets
    // the keyboard back. False for a null listener or window.
    bool SetFocus(CHfcKeyFocusListener* listener, CHfcWindow* window);
    // When a listener holds the focus: it hears OnHfcKeyLostFocus, and its field goes.
    void ReleaseFocus();
    bool CreateSystemEditText(CHfcWindow* window);
    void DestroySystemEditText();
    // Gives the field the window's keyboard; false without a field.
    bool SetSystemKeyFocus();

    CHfcKeyFocusListener* GetFocusListener() const { return m_pListener; }
    bool IsFocused() const { return m_bFocused; }
    // A key of the window while the field has the keyboard: the listener's down (or repeat) and,
    // for characters 32 to 126 typed without Ctrl, Alt or Super, its character callback; or its
    // up. Answers whether the listener handled it; false when no field has the keyboard, which
    // leaves the key to the window.
    bool OnFieldKey(const tagHfcKeyEvent& event);
    // Fields given up and not yet disposed of.
    size_t GetPendingDisposalCount() const { return m_aDisposeQueue.size(); }

private:
    struct tagField {
        CHfcWindow* window = nullptr;
        bool hasKeyboard = false;
    };

    // The field's focus changed: gained (the "next" part) or lost (none).
    void OnFieldFocus(tagField* field, bool gained);
    void TakeFieldFocusAway(tagField* field);
    void DisposeQueuedFields();

    CHfcKeyFocusListener* m_pListener = nullptr;
    bool m_bFocused = false;
    tagField* m_pField = nullptr;
    std::vector<tagField*> m_aDisposeQueue;
    uint32_t m_uDisposeTimer = 0;
    bool m_bTimerStarted = false;
};
