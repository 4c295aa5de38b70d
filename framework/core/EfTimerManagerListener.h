#pragma once

// What a timer manager would drive: windows and layers are its listeners. The program has no
// timer manager (each window's own timer drives it), so nothing calls this.
class CEfTimerManagerListener {
public:
    virtual void OnEfTimerManagerTimer(int /*elapsedMs*/) {}

protected:
    ~CEfTimerManagerListener() = default;
};
