#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/HfcFileDialogListener.h"

class CHfcFile;
class CHfcFileDialog;
class CHfcWindow;

// The bridge between a data object and a file the user chooses: runs the open or save dialog,
// filters the files it lists, opens or creates the chosen file and hands it to a hook of the
// subclass that reads or writes it, and remembers the file for a later Save. Every operation
// answers 0 cancelled, 1 failed (the failure was shown to the user), 2 done.
//
// A file is remembered by its whole path. Saving never writes over the old file in place: the
// content goes to a new file that replaces the old one only once it is complete, so a save that
// fails or is cancelled leaves the old file as it was. Main thread only.
class CEfFileIO : public CHfcFileDialogListener {
public:
    enum { kResultCanceled = 0, kResultFailed = 1, kResultDone = 2 };
    // The failures the base meets itself, reported to OnFileError for the user to see.
    enum { kFileErrorOpen = 0, kFileErrorWrite = 1 };

    CEfFileIO() = default;
    ~CEfFileIO() override = default;
    CEfFileIO(const CEfFileIO&) = delete;
    CEfFileIO& operator=(const CEfFileIO&) = delete;

    // The open dialog, then OnFileOpen with the chosen file.
    virtual int32_t FileOpen(CHfcWindow* parent, bool remember);
    // Into the remembered file; without one, FileSaveAs.
    virtual int32_t FileSave(CHfcWindow* parent, bool remember);
    // The save dialog, then OnFileSave with the new file.
    virtual int32_t FileSaveAs(CHfcWindow* parent, bool remember);
    // Opens the file at path without a dialog; the object's remember flag (not the argument)
    // decides whether it is remembered.
    virtual int32_t SpecifiedFileOpen(const char* path, bool remember);
    // Saves into the file at path without a dialog, as the save dialog's choice of that path does:
    // a new file that replaces any file of that name only once it is complete.
    virtual int32_t SpecifiedFileSave(const char* path, bool remember);

    // Whether the open dialog lists the file; every file by default.
    virtual bool OnFileFiltering(CHfcFile*, const char* /*name*/) { return true; }
    // Read or write the open file; false for a failure the hook has shown (or a cancel, see
    // OnIsSaveCanceled). The defaults do nothing and answer false.
    virtual bool OnFileOpen(CHfcFile*, const char* /*name*/) { return false; }
    virtual bool OnFileSave(CHfcFile*, const char* /*name*/) { return false; }
    // After OnFileSave answered false: true when that was the user's cancel, not a failure.
    virtual bool OnIsSaveCanceled() { return false; }
    // Shows a failure the base met itself (kFileErrorOpen, kFileErrorWrite); shows nothing here.
    virtual void OnFileError(int /*error*/) {}

    virtual void OnOpenDialogConfiguration(CHfcFileDialog* dialog);
    virtual void OnSaveDialogConfiguration(CHfcFileDialog* dialog);
    virtual const char* OnNeedOpenDialogTitle() { return "Open"; }
    virtual const char* OnNeedSaveDialogTitle() { return "Save"; }
    virtual const char* OnNeedFileExtension() { return ".txt"; }
    virtual const char* OnNeedFileTypeString() { return "Test Files (*.txt)"; }
    virtual int32_t OnNeedFileOpenMode() { return 8; }
    virtual uint32_t OnNeedFileCreator() { return 0x20202020; }
    virtual uint32_t OnNeedFileType() { return 0x20202020; }
    virtual void OnActionOpenFile(CHfcFileDialog* dialog);
    virtual void OnActionSaveFile(CHfcFileDialog* dialog);

    void OnHfcFileDialogAction(CHfcFileDialog* dialog, int action, void* userData) override;
    bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog* dialog, const char* path, bool isFolder,
                                          void* userData) override;

    // The remembered file's name, or "Untitled".
    const char* GetFileName();
    bool HasFile() const { return m_bHasFile; }
    // The remembered file's whole path; empty without one.
    const std::string& GetFilePath() const { return m_sFilePath; }
    // Forgets the remembered file: the next Save asks for a name.
    void ForgetFile() { m_bHasFile = false; }
    int32_t GetResult() const { return m_iResult; }
    bool GetRemember() const { return m_bRemember; }

protected:
    // Opens the file at path for reading and runs OnFileOpen; remembers it on success when asked.
    int32_t OpenAndRead(const std::string& path, bool remember);
    // Runs OnFileSave on a file open for a save and puts the new content in place.
    int32_t WriteAndCommit(CHfcFile& file, const char* name);
    void Remember(const std::string& path, const std::string& name);
    // Creates name in folder, runs OnFileSave on it and puts it in place; remembers it on success
    // when the call asked to.
    int32_t SaveInto(const std::string& folder, const std::string& name);
    void SetResult(int32_t result) { m_iResult = result; }

    // User data of the two dialogs.
    static void* const kOpenDialog;
    static void* const kSaveDialog;

private:
    // Runs the open or save dialog (which) made by the caller, deleting it when it did not run.
    int32_t RunDialog(CHfcFileDialog* dialog, CHfcWindow* parent, bool remember, void* which);

    bool m_bHasFile = false;
    std::string m_sFileName = "Untitled";
    bool m_bRemember = true;
    int32_t m_iResult = 0;
    std::string m_sFilePath;
};

// The name of the file at path (its last component), or "Untitled" when there is none.
std::string ExtractFileName(const char* path);
// The text after the last '.' of name, or null when there is no dot or the only dot is the first
// character.
const char* ExtractExtension(const char* name);
