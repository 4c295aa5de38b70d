#pragma once

// The one-dialog-at-a-time guard: every dialog and long operation holds one for its duration.
// Show() takes it; the destructor gives it back, on every return path.
class CT2840DialogFlag {
public:
    CT2840DialogFlag() = default;
    virtual ~CT2840DialogFlag();
    CT2840DialogFlag(const CT2840DialogFlag&) = delete;
    CT2840DialogFlag& operator=(const CT2840DialogFlag&) = delete;

    // False when there is no host or the host already shows a dialog.
    bool Show();
    bool Owns() const { return m_bOwns; }

private:
    bool m_bOwns = false;
};
