#pragma once

class CHfcFileDialog;

// What a file dialog reports to its owner, on the main thread while the dialog runs: every item it
// is about to list, the user's decision and its own end.
class CHfcFileDialogListener {
public:
    CHfcFileDialogListener() = default;
    virtual ~CHfcFileDialogListener() = default;

    // action 1: the user accepted (opened a file or named one to save); 0: anything else (cancel).
    virtual void OnHfcFileDialogAction(CHfcFileDialog*, int /*action*/, void* /*userData*/) {}
    // The dialog has closed. The default destroys and deletes it: nothing may touch the dialog
    // after this call.
    virtual void OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void* userData);
    // Answers true to show the item (a file, or a folder when isFolder) in the dialog's list.
    virtual bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog*, const char* /*path*/, bool /*isFolder*/,
                                                  void* /*userData*/) {
        return true;
    }
};
