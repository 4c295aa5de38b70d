#pragma once

#include <vector>

// The program's dialogs that are up (dialog windows, file choosers, alerts), by their toolkit
// windows, oldest first. A dialog stands over the window it was opened over; while a dialog is up
// the user can reach no window beneath it, so a new dialog was opened from the newest one (from
// inside its modal run) and stands over that one instead. A quit request that comes while a dialog
// is up waits until the last one has gone (the event loop's quit hold). Main thread only.
class CHfcDialogStack {
public:
    // The toolkit window a new dialog asked to stand over `window` (null for none) belongs to: the
    // newest dialog up, or window itself when no dialog is up.
    static void* ParentFor(void* window);
    // A dialog came up; the same window twice counts once.
    static void Push(void* dialog);
    // A dialog went (one not up is ignored).
    static void Remove(void* dialog);
    static bool IsUp(void* dialog);

    // Keeps a dialog on the stack for the scope's length.
    class CEntry {
    public:
        explicit CEntry(void* dialog) : m_pDialog(dialog) { Push(dialog); }
        ~CEntry() { Remove(m_pDialog); }
        CEntry(const CEntry&) = delete;
        CEntry& operator=(const CEntry&) = delete;

    private:
        void* m_pDialog;
    };

private:
    static std::vector<void*>& Dialogs();
};
