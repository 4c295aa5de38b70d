#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "platform/core/HfcBackends.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcDialogWindow.h"

// The icon of a standard alert.
enum class EHfcAlertIcon { kNone, kStop, kNote, kCaution, kQuestion };

// A standard alert: a message, an informative text below it and up to three buttons. The default
// button is always there; the cancel button (answered by the Escape key) and the other button
// may be missing.
struct tagHfcAlertParam {
    const char* message = nullptr;
    const char* informative = nullptr;  // null for none
    const char* defaultButton = "OK";
    const char* cancelButton = nullptr;
    const char* otherButton = nullptr;
    EHfcAlertIcon icon = EHfcAlertIcon::kNote;
    void* parentWindow = nullptr;  // the toolkit's window the alert is opened over, or null
};

// A file chooser: choose one existing file to open, or name a new file and its folder to save.
struct tagHfcFileChooserParam {
    bool save = false;
    const char* title = nullptr;        // UTF-8; null for the toolkit's own
    const char* defaultName = nullptr;  // the name a save proposes; null for none
    const char* folder = nullptr;       // the folder it starts in; null for the current folder
    // Decides which items of a folder the list shows (the path, and whether it is a folder);
    // null shows everything. It only narrows the view: a typed name can still name any file.
    std::function<bool(const char* path, bool isFolder)> filter;
    void* parentWindow = nullptr;  // the toolkit's window the chooser is opened over, or null
    // A save's: the extension (with its dot) that the name written ends in. A typed name that does
    // not end in it, in any case, gets it appended, and the question before replacing a file is
    // asked for the name that will be written. Null writes the name as typed.
    const char* extension = nullptr;

    // The path a save writes for the path typed: without the spaces the name ends in (unless it is
    // nothing else), with the extension appended when the name does not end in it; a name that
    // ends in a dot gets what follows the extension's own dot.
    std::string SavedPath(const std::string& typed) const {
        const size_t name = typed.rfind('/') + 1;  // 0 without a folder
        std::string path = typed;
        const size_t kept = path.find_last_not_of(' ');
        if (kept != std::string::npos && kept >= name) path.erase(kept + 1);
        const size_t n = extension ? std::strlen(extension) : 0;
        if (!n || (path.size() - name >= n &&
                   StrCompareNCS(path.c_str() + path.size() - n, extension, int(n)) == 0))
            return path;
        if (extension[0] == '.' && path.size() > name && path.back() == '.') path.pop_back();
        return path + extension;
    }
};

// Why a dialog window could not be made.
enum class EHfcDialogFailure { kNone, kNoDescription, kNoWindow };

// The platform's dialogs: windows made from the interface description, standard alerts, file
// choosers and the system beep. An alert or chooser stands over the window it is opened over, or
// over the newest dialog up (CHfcDialogStack), stays above it and gives it the keyboard back when
// it closes. One backend serves the process, installed in the backend registry: the
// program's on the toolkit, the tests' headless.
class CHfcDialogBackend {
public:
    virtual ~CHfcDialogBackend() = default;

    // Button numbers answered by RunAlert.
    enum { kAlertNotShown = -1, kAlertDefault = 1, kAlertCancel = 2, kAlertOther = 3 };
    // What RunFileChooser answers.
    enum { kChooserNotShown = -1, kChooserCanceled = 0, kChooserAccepted = 1 };

    // A new hidden window `window` of the interface description `nib` ("main"), owned by the
    // caller; null on failure, with the reason in *failure.
    virtual CHfcDialogWindow* CreateDialogWindow(const char* nib, const char* window,
                                                 EHfcDialogFailure* failure) = 0;
    // Shows the alert application-modally and answers the button pressed.
    virtual int RunAlert(const tagHfcAlertParam& alert) = 0;
    // Runs the chooser application-modally, in a nested run of the program's event loop, and
    // answers kChooserAccepted with the whole path chosen (for a save: the folder and the typed
    // name) in *path, kChooserCanceled when the user cancelled, or kChooserNotShown.
    virtual int RunFileChooser(const tagHfcFileChooserParam& chooser, std::string* path) = 0;
    virtual void Beep() = 0;
};

// The installed dialog backend, or null: without one no dialog can be shown.
inline CHfcDialogBackend* HfcGetDialogBackend() {
    return CHfcBackend<CHfcDialogBackend>::Get();
}
