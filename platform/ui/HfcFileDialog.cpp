/*
 * Holds the settings and the last answer of one open or save dialog, and runs the platform's
 * chooser with them. RunChooser works only after Create: it hands the stored strings to the
 * backend, keeps the answer in the members, and only then calls the listener, so the action
 * callback can already read the item and the typed name. Create clears the answer but keeps a
 * title or folder set earlier; Destroy clears those too.
 */
#include "platform/ui/HfcFileDialog.h"

#include <cstdio>

#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/HfcFileDialogListener.h"
#include "platform/ui/HfcWindow.h"

CHfcFileDialog::~CHfcFileDialog() = default;

bool CHfcFileDialog::Create(CHfcWindow* window, CHfcFileDialogListener* listener, void* userData) {
    m_iSelectedItemCount = 0;
    m_sItem.clear();
    m_sSaveFileName.clear();
    m_pListener = listener;
    m_pUserData = userData;
    m_pWindow = window;
    m_bCreated = true;
    return true;
}

int CHfcFileDialog::Destroy() {
    m_iSelectedItemCount = 0;
    m_sItem.clear();
    m_sSaveFileName.clear();
    m_sTitle.clear();
    m_bHasTitle = false;
    m_sFilePath.clear();
    m_bHasFilePath = false;
    m_sLocation.clear();
    m_sExtension.clear();
    m_pListener = nullptr;
    m_pWindow = nullptr;
    m_bCreated = false;
    return 0;
}

bool CHfcFileDialog::SetTitle(const char* title) {
    if (!title) return false;
    m_sTitle = title;
    m_bHasTitle = true;
    return true;
}

int CHfcFileDialog::SetFilePath(const char* name) {
    // Null withdraws the proposal, while an empty string still counts as one and reaches the
    // chooser of a save.
    m_bHasFilePath = name != nullptr;
    m_sFilePath = name ? name : "";
    return 0;
}

int CHfcFileDialog::MacGetItemFSRef(int index, std::string* path) const {
    // The count is 0 or 1, so index 0 is the one that can pass, and only after an accepted run.
    if (m_iSelectedItemCount < 1 || index < 0 || index >= m_iSelectedItemCount) return -50;
    if (path) *path = m_sItem;
    return 0;
}

bool CHfcFileDialog::GetItemPath(int index, char* buffer, int size) const {
    std::string path;
    if (!buffer || size <= 0 || MacGetItemFSRef(index, &path) != 0) return false;
    // The closing zero needs a byte: a buffer of 256 takes a path of 255 bytes, and one of 256 is
    // refused with the buffer untouched.
    if (path.size() >= size_t(size)) return false;
    std::snprintf(buffer, size_t(size), "%s", path.c_str());
    return true;
}

bool CHfcFileDialog::RunChooser(bool save) {
    CHfcDialogBackend* backend = HfcGetDialogBackend();
    if (!m_bCreated || !backend) return false;
    tagHfcFileChooserParam chooser;
    chooser.save = save;
    chooser.title = m_bHasTitle ? m_sTitle.c_str() : nullptr;
    chooser.defaultName = save && m_bHasFilePath ? m_sFilePath.c_str() : nullptr;
    chooser.folder = m_sLocation.empty() ? nullptr : m_sLocation.c_str();
    chooser.extension = save && !m_sExtension.empty() ? m_sExtension.c_str() : nullptr;
    // The chooser belongs to the window it was opened over, and stays above it.
    chooser.parentWindow = HfcToolkitWindowOf(m_pWindow);
    if (!save && m_pListener) {
        chooser.filter = [this](const char* path, bool isFolder) {
            // The listener is tested again for each item because a callback may have called
            // Destroy, which nulls it; items are then hidden.
            return m_pListener &&
                   m_pListener->OnHfcFileDialogBrowseFilterFSRef(this, path, isFolder, m_pUserData);
        };
    }
    std::string chosen;
    int answer = CHfcDialogBackend::kChooserNotShown;
    try {
        answer = backend->RunFileChooser(chooser, &chosen);
    } catch (...) {
        answer = CHfcDialogBackend::kChooserNotShown;
    }
    if (answer == CHfcDialogBackend::kChooserNotShown) return false;

    if (answer == CHfcDialogBackend::kChooserAccepted) {
        if (save) {
            // A save's answer is the folder chosen and the name typed into it.
            const size_t slash = chosen.rfind('/');
            // "/home/a/x.txt" splits into "/home/a" and "x.txt", "/x.txt" into "/" and "x.txt",
            // and a bare "x.txt" gets the folder ".".
            m_sItem = slash == std::string::npos ? "." : slash == 0 ? "/" : chosen.substr(0, slash);
            m_sSaveFileName = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
        } else {
            m_sItem = chosen;
        }
        m_iSelectedItemCount = 1;
    }
    // Local copies, since the action callback may call Destroy: the end must still reach the same
    // listener.
    CHfcFileDialogListener* listener = m_pListener;
    void* userData = m_pUserData;
    if (!listener) return true;
    try {
        listener->OnHfcFileDialogAction(this, answer == CHfcDialogBackend::kChooserAccepted ? 1 : 0,
                                        userData);
    } catch (...) {
    }
    // The end: the listener's default deletes this object, so nothing here touches it afterwards.
    try {
        listener->OnHfcFileDialogTerminate(this, userData);
    } catch (...) {
    }
    return true;
}
