#pragma once

// What keeps a copy of the unsaved document hears from the host: every change and every end of
// the modified state (saved, replaced by New or Open, undone to the state saved), the quit whose
// question was answered (the document saved or its changes given up), and the main window on the
// screen. Main thread only.
class CT2840DocumentKeeper {
public:
    virtual ~CT2840DocumentKeeper() = default;

    virtual void OnDocumentModified(bool modified) = 0;
    virtual void OnDocumentLeft() = 0;
    virtual void OnMainWindowShown() = 0;
};
