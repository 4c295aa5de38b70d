#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CHfcWindow;

// A key as the behaviour tests type it: the name xdotool knows, the window system's keysym and the
// character it types, and the modifier bits it is typed with.
struct tagDriverKey {
    const char* name;
    uint32_t keysym;
    uint32_t unicode;
    int modifiers;
};

// The user and the screen of the window behaviour tests, so that the same tests run on the headless
// window system (scripted, on the virtual clock) and on the real toolkit (xdotool, xwd, xclip).
// Points are content coordinates of the window given; buttons are numbered as the mouse numbers
// them (1 left, 2 middle, 3 right), which the window system turns into the system's numbers.
class CWindowDriver {
public:
    virtual ~CWindowDriver() = default;

    // Gives the window the keyboard, as a window manager would; false when it never became active.
    virtual bool Focus(CHfcWindow* window) = 0;
    virtual void MoveTo(CHfcWindow* window, int x, int y) = 0;
    virtual void Click(int button) = 0;
    // Two clicks of the primary button 60 ms apart.
    virtual void DoubleClick() = 0;
    virtual void Press(int button) = 0;
    virtual void Release(int button) = 0;
    // One wheel step: up for +1, down for -1.
    virtual void Wheel(int delta) = 0;
    virtual void Type(const std::vector<tagDriverKey>& keys) = 0;
    // Presses at from, moves to to in a few steps and releases there, while the program runs the
    // drag it starts on the way.
    virtual void Drag(CHfcWindow* window, int fromX, int fromY, int toX, int toY) = 0;
    // Lets time pass (between clicks that must not make a double click).
    virtual void Pause(int ms) = 0;
    // Runs the program until done() or a few seconds; answers done().
    virtual bool Wait(const std::function<bool()>& done) = 0;
    // The colour shown at a point, as 0xRRGGBB.
    virtual uint32_t ScreenPixel(CHfcWindow* window, int x, int y) = 0;
    // Another program puts data under one of the program's type names on the clipboard.
    virtual void OtherProgramTakesClipboard(const char* typeName) = 0;
};
