#pragma once

#include <cstdint>
#include <string>

#include "platform/core/HfcTypes.h"

class CHfcControl;
class CHfcWindowLayer;

// What a control is for a user who does not see it, or works it from the keyboard: its kind, the
// words it goes by, what it holds and how it stands. The window gathers one for each control its
// layers describe (CHfcWindowLayer::DescribeControl), in reading order; the window system's
// accessibility, the keyboard's focus and the tooltips are all made from them.
enum class EHfcRole : int32_t {
    kNone = 0,      // not described: left out
    kPushButton,    // pressed to do something
    kPageTab,       // one page of a set of pages, the shown one selected
    kRadioButton,   // one of a group, the chosen one checked
    kToggleButton,  // a button that stays on or off
    kCheckBox,      // a box that is checked or not
    kSpinButton,    // a number within a range
    kText,          // a text that is typed
    kComboBox,      // a value chosen from a pop-up list
    kLevelBar,      // a level shown (the meter)
    kImage,         // a picture of what the control shows
    kLabel,         // a text to read
};

struct tagHfcAccessible {
    EHfcRole role = EHfcRole::kNone;
    std::string name;
    // One line saying what the control does (its tooltip).
    std::string description;
    // The text the control shows, where it shows one.
    std::string text;
    // Controls of one group share its number: the radio buttons of a one-of group, the tabs of one
    // set of pages. 0: none.
    int32_t group = 0;
    bool focusable = false;
    // Read by a screen reader, worked by the pointer alone: it never takes the focus (the arrows of
    // a value field, whose keys step the field itself).
    bool reviewOnly = false;
    // The serial of the caption shown beside it that it goes by (a label described too); 0: none.
    uint64_t labelledBy = 0;
    // The caption drawn over the group it stands in, whose panel holds it: the group's number in
    // its layer (0: none), the caption's words, and the serial of the label that shows them where
    // the caption is a control of its own (0: none).
    int32_t panel = 0;
    std::string panelName;
    uint64_t panelLabelledBy = 0;
    // The serial of the page tab whose page it is on (0: none, it stands beside the pages). Filled
    // in by the window's description of its whole content.
    uint64_t pageTab = 0;
    // Tab stops on it: a focusable, sensitive control alone, or the one stop of its group (a
    // one-of group's checked member, a group of toggles' first). Filled in by the window's
    // description of its whole content.
    bool tabStop = false;
    // It has the keyboard's focus.
    bool focused = false;
    bool sensitive = true;
    bool checked = false;  // on, chosen or selected
    bool editable = false;
    // Being typed into.
    bool typing = false;
    bool hasValue = false;
    double value = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    double step = 1.0;
    // The control's place in its layer's reading order (the layer's own numbering).
    int32_t order = 0;
    // In the window's content; filled in by the window.
    tagHfcRect rect{0, 0, 0, 0};
    // The control (and its serial, never reused) and its layer; filled in by the window.
    CHfcControl* control = nullptr;
    uint64_t serial = 0;
    CHfcWindowLayer* layer = nullptr;
};

// The roles a user works: they take the keyboard's focus.
inline bool HfcRoleTakesFocus(EHfcRole role) {
    switch (role) {
        case EHfcRole::kPushButton:
        case EHfcRole::kPageTab:
        case EHfcRole::kRadioButton:
        case EHfcRole::kToggleButton:
        case EHfcRole::kCheckBox:
        case EHfcRole::kSpinButton:
        case EHfcRole::kText:
        case EHfcRole::kComboBox:
            return true;
        default:
            return false;
    }
}
