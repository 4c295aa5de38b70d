#pragma once

#include <cstdint>

class CHfcMenuBar;

// What the menu bar asks its owner, on the main thread.
class CHfcMenuBarListener {
public:
    virtual ~CHfcMenuBarListener() = default;
    // A menu of the bar is about to open, or a shortcut is about to be matched: the items' enabling
    // is brought up to date here.
    virtual void OnHfcMenuBarTracking(CHfcMenuBar*) {}
    // A shortcut is about to send command; false leaves the key to the window instead (for keys
    // that a field being typed into takes itself).
    virtual bool OnHfcMenuBarShortcut(CHfcMenuBar*, uint32_t /*command*/, int /*modifiers*/) { return true; }
};
