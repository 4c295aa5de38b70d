#pragma once

#include <cstdint>
#include <string>

class CHfcFileDialogListener;
class CHfcWindow;

// The platform's open and save dialogs (the two subclasses). The dialog decides nothing about
// files itself: it reports each item it is about to list, the user's decision and its own end to
// its listener, and hands back the chosen item by path. A file reference is the whole path of the
// file, never cut short.
//
// The flow: construct, Create(window, listener, user data), configure (SetTitle, and for a save
// SetFilePath), GetOneFile(). While GetOneFile runs the listener hears the user's action and then
// the end, whose default handling destroys and deletes the dialog; after a GetOneFile that answered
// true the dialog belongs to the listener and the caller must not touch it. When Create or
// GetOneFile answers false the caller deletes the dialog. Main thread only; nothing throws.
class CHfcFileDialog {
public:
    CHfcFileDialog() = default;
    virtual ~CHfcFileDialog();
    CHfcFileDialog(const CHfcFileDialog&) = delete;
    CHfcFileDialog& operator=(const CHfcFileDialog&) = delete;

    // Stores the listener and the user data handed back with every report. The window, when
    // given, is the one the dialog is opened over: it stands over it and stays above it. Answers
    // true.
    virtual bool Create(CHfcWindow* window, CHfcFileDialogListener* listener, void* userData);
    // Forgets the answer, the configuration and the listener; answers 0.
    virtual int Destroy();
    // Runs the dialog until the user has decided; false when it could not be shown (the listener
    // then heard nothing).
    virtual bool GetOneFile() = 0;

    // The title of the dialog's window, UTF-8.
    bool SetTitle(const char* title);
    // The name a save dialog proposes; answers 0.
    int SetFilePath(const char* name);
    // The folder the dialog starts in; null or empty for the current folder.
    void SetLocation(const char* folder) { m_sLocation = folder ? folder : ""; }
    // The extension (with its dot) that the name a save writes ends in: a typed name that does not
    // end in it gets it appended. Null or empty writes the name as typed.
    void SetRequiredExtension(const char* extension) { m_sExtension = extension ? extension : ""; }
    // Whether a window-modal dialog is wanted over the parent: the program runs every dialog
    // application-modal, as a window of its own over the parent.
    void SetWindowModalWanted(bool wanted) { m_bWindowModalWanted = wanted; }

    // The item at index (from 0) of the last answer: for an open dialog the chosen file, for a
    // save dialog the folder chosen. 0 with its path, or -50 when nothing was chosen.
    int MacGetItemFSRef(int index, std::string* path) const;
    // The same path copied into a buffer; false when there is none or it does not fit.
    bool GetItemPath(int index, char* buffer, int size) const;
    bool GetItemPath(char* buffer, int size) const { return GetItemPath(0, buffer, size); }
    int GetSelectedItemCount() const { return m_iSelectedItemCount; }
    // The name typed into a save dialog; empty for an open dialog.
    const std::string& GetSaveFileName() const { return m_sSaveFileName; }

    CHfcFileDialogListener* GetListener() const { return m_pListener; }
    void* GetUserData() const { return m_pUserData; }

protected:
    // Runs the platform's chooser, then tells the listener the user's action and the end. The
    // dialog may be gone once this answers true.
    bool RunChooser(bool save);

private:
    int32_t m_iSelectedItemCount = 0;
    CHfcFileDialogListener* m_pListener = nullptr;
    void* m_pUserData = nullptr;
    CHfcWindow* m_pWindow = nullptr;
    bool m_bCreated = false;
    bool m_bWindowModalWanted = true;
    std::string m_sTitle;
    bool m_bHasTitle = false;
    std::string m_sFilePath;
    bool m_bHasFilePath = false;
    std::string m_sLocation;
    std::string m_sExtension;
    std::string m_sItem;  // the chosen file, or a save's folder
    std::string m_sSaveFileName;
};
