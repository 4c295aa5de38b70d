#pragma once

class CHfcKey;

// What receives keys through the application key service (CHfcKey).
class CHfcKeyListener {
public:
    virtual ~CHfcKeyListener() = default;

    virtual bool OnHfcKeyDown(CHfcKey*, int, int) { return false; }
    virtual bool OnHfcKeyUp(CHfcKey*, int, int) { return false; }
    virtual bool OnHfcKeyChar(CHfcKey*, int, int) { return false; }
    virtual void OnHfcKeyGetFocus(CHfcKey*) {}
    virtual void OnHfcKeyLostFocus(CHfcKey*) {}
};
