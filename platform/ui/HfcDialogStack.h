#pragma once

#include <functional>
#include <utility>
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
    // A dialog came up; the same window twice counts once. dismiss closes it as the user's Cancel
    // would (its close box where it has none), from inside its modal run; null for a dialog that
    // can't be closed so.
    static void Push(void* dialog, std::function<void()> dismiss = nullptr);
    // A dialog went (one not up is ignored).
    static void Remove(void* dialog);
    static bool IsUp(void* dialog);

    // Closes every dialog up, newest first, as its dismiss does, and from now on every one
    // that comes up as soon as its run has begun, until StopDismissing: for a program that is to
    // end and has nothing a dialog could still save.
    static void DismissAll();
    static void StopDismissing();
    static bool IsDismissing();

    // Keeps a dialog on the stack for the scope's length.
    class CEntry {
    public:
        explicit CEntry(void* dialog, std::function<void()> dismiss = nullptr) : m_pDialog(dialog) {
            Push(dialog, std::move(dismiss));
        }
        ~CEntry() { Remove(m_pDialog); }
        CEntry(const CEntry&) = delete;
        CEntry& operator=(const CEntry&) = delete;

    private:
        void* m_pDialog;
    };

private:
    struct tagEntry {
        void* dialog;
        std::function<void()> dismiss;
    };
    static std::vector<tagEntry>& Dialogs();
    // Closes the dialog if it is still up.
    static void DismissOne(void* dialog);
};
