#pragma once

class CHfcKeyFocus;

// What receives the keyboard while it holds a window's key focus (CHfcKeyFocus). Characters are
// bytes as the key table gives them (arrows 0x1C to 0x1F, forward delete 0x7F); key numbers 8 back
// space, 13 keypad enter, 27 escape, 46 forward delete, 37 to 40 the arrows, 0 every other key.
class CHfcKeyFocusListener {
public:
    virtual ~CHfcKeyFocusListener() = default;

    virtual void OnHfcKeySetFocus(CHfcKeyFocus*) {}
    virtual void OnHfcKeyLostFocus(CHfcKeyFocus*) {}
    virtual bool OnHfcKeyDown(CHfcKeyFocus*, int, int, int) { return false; }
    virtual bool OnHfcKeyRepeat(CHfcKeyFocus* focus, int character, int key, int modifiers) {
        return OnHfcKeyDown(focus, character, key, modifiers);
    }
    virtual bool OnHfcKeyUp(CHfcKeyFocus*, int, int, int) { return false; }
    virtual bool OnHfcKeyChar(CHfcKeyFocus*, int) { return false; }
    virtual bool OnHfcKeyIsPointInside(CHfcKeyFocus*, int, int) { return false; }
};
