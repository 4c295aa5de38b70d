#pragma once

// What the pages and containers implement to follow the host's shared state. A Changing call may
// refuse the change by answering false; the Changed calls follow once the value is stored.
class CT2840HostListener {
public:
    virtual ~CT2840HostListener() = default;

    virtual bool OnHostPageChanging(int) { return true; }
    virtual void OnHostPageChanged(int) {}
    virtual void OnHostSamplePreviewPlayStart() {}
    virtual void OnHostSamplePreviewPlayFinish() {}
    virtual void OnHostSamplePreviewPlayLooped() {}
    virtual bool OnHostGlobalPageChanging(int) { return true; }
    virtual void OnHostGlobalPageChanged(int) {}
    virtual bool OnHostExtCtrlPageChanging(int) { return true; }
    virtual void OnHostExtCtrlPageChanged(int) {}
    virtual void OnHostMenuEditCut() {}
    virtual void OnHostMenuEditCopy() {}
    virtual void OnHostMenuEditPaste() {}
    virtual void OnHostMenuEditClear() {}
    // The page (0, 1 or 2) whose Edit commands this listener carries out; -1 for none.
    virtual int GetHostMenuTarget() { return -1; }
};
