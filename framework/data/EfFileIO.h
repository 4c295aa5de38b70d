#pragma once

#include <cstdint>
#include <string>

#include "platform/core/HfcFile.h"
#include "platform/ui/HfcFileDialogListener.h"

class CHfcFileDialog;
class CHfcWindow;

// The bridge between a data object and a file the user chooses: runs the open or save dialog,
// filters the files it lists, opens or creates the chosen file and hands it to a hook of the
// subclass that reads or writes it, and remembers the file for a later Save. Every operation
// answers 0 cancelled, 1 failed (the failure was shown to the user), 2 done.
//
// A file is remembered by its whole path. Saving writes the content to a new file that replaces
// the old one only once it is complete, so a save that fails or is cancelled leaves the old file as
// it was. Where no new file can be made beside it (a folder the user may not write), the complete
// content is written over the old file, once its length could be reserved on the disk; a failure
// from there on is told as a file that may be damaged.
//
// The remembered file's identity is remembered with it, as it was read and as each of our saves
// left it. When another program has written or replaced the file since, a Save asks
// OnConfirmSaveOverChangedFile before writing over it, and again should the file change while
// the save is being written. The content goes in place under the lock of a program writing that
// file (CHfcWriteLock), waited for when another holds it; the question is never asked holding it.
// Main thread only.
class CEfFileIO : public CHfcFileDialogListener {
public:
    enum { kResultCanceled = 0, kResultFailed = 1, kResultDone = 2 };
    // The failures the base meets itself, reported to OnFileError for the user to see: the file
    // could not be opened; not written (the old one as it was); written over only in part.
    // A save into a pipe that no program reads is refused at once as well (kFileErrorNoReader;
    // GetErrorPath names it).
    enum { kFileErrorOpen = 0, kFileErrorWrite = 1, kFileErrorWriteDamaged = 2, kFileErrorNoReader = 3 };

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
    // Whether a save into path could begin: the file is opened as SpecifiedFileSave opens it and
    // dropped again, nothing written. False (the failure shown as that save shows it) for a folder
    // that is not there or may not be written, a path that names a folder, a file that may not be
    // written.
    bool CheckSave(const char* path);

    // Whether the open dialog lists the file; every file by default.
    virtual bool OnFileFiltering(CHfcFile*, const char* /*name*/) { return true; }
    // Read or write the open file; false for a failure the hook has shown (or a cancel, see
    // OnIsSaveCanceled). The defaults do nothing and answer false.
    virtual bool OnFileOpen(CHfcFile*, const char* /*name*/) { return false; }
    virtual bool OnFileSave(CHfcFile*, const char* /*name*/) { return false; }
    // After OnFileSave answered false: true when that was the user's cancel, not a failure.
    virtual bool OnIsSaveCanceled() { return false; }
    // Shows a failure the base met itself (kFileErrorOpen, kFileErrorWrite, kFileErrorWriteDamaged);
    // shows nothing here.
    virtual void OnFileError(int /*error*/) {}
    // Asked before a Save writes over the remembered file that another program has changed since:
    // true to write over it, false to save nothing (a cancel). The base writes over it unasked.
    virtual bool OnConfirmSaveOverChangedFile() { return true; }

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
    // Remembers the file at path, in the state identity tells, as an open of it does.
    void RememberFile(const std::string& path, const tagHfcFileIdentity& identity);
    // Forgets the remembered file: the next Save asks for a name.
    void ForgetFile() {
        m_bHasFile = false;
        m_tFileIdentity = tagHfcFileIdentity();
    }
    // The remembered file's identity as this object last read or wrote it; not valid when unknown.
    const tagHfcFileIdentity& GetFileIdentity() const { return m_tFileIdentity; }
    // Remembers identity as the remembered file's state: what an open or a save of it left.
    void RememberFileIdentity(const tagHfcFileIdentity& identity) { m_tFileIdentity = identity; }
    // Remembers the remembered file's present state on disk; false (and nothing remembered) when
    // there is no remembered file or nothing there.
    bool RememberFileIdentityOnDisk();
    // True when the file at the remembered path is no longer the one remembered: written, replaced,
    // removed or changed otherwise since. False without a remembered file or identity.
    bool HasFileChangedOnDisk() const;
    int32_t GetResult() const { return m_iResult; }
    // The file the last failure to open met.
    const std::string& GetErrorPath() const { return m_sErrorPath; }
    bool GetRemember() const { return m_bRemember; }

protected:
    // Opens the file at path for reading and runs OnFileOpen; remembers it on success when asked.
    int32_t OpenAndRead(const std::string& path, bool remember);
    // Runs OnFileSave on a file open for a save of path and puts the new content in place, under
    // the lock of a program writing path (CHfcWriteLock). With replacing, the remembered file must
    // still be that one when the content goes in place, or the user is asked again.
    // savedIdentity, when given, takes the identity of the file written.
    int32_t WriteAndCommit(CHfcFile& file, const std::string& path, const char* name,
                           const tagHfcFileIdentity* replacing = nullptr,
                           tagHfcFileIdentity* savedIdentity = nullptr);
    // Remembers the file at path, in the state identity tells (unknown by default).
    void Remember(const std::string& path, const std::string& name,
                  const tagHfcFileIdentity& identity = tagHfcFileIdentity());
    // Creates name in folder, runs OnFileSave on it and puts it in place; remembers it on success
    // when the call asked to.
    int32_t SaveInto(const std::string& folder, const std::string& name);
    void SetResult(int32_t result) { m_iResult = result; }

    // User data of the two dialogs.
    static void* const kOpenDialog;
    static void* const kSaveDialog;

private:
    // The failure to tell of a save's target at path that file could not open.
    int OpenError(const CHfcFile& file, const std::string& path);
    // Runs the open or save dialog (which) made by the caller, deleting it when it did not run.
    int32_t RunDialog(CHfcFileDialog* dialog, CHfcWindow* parent, bool remember, void* which);

    bool m_bHasFile = false;
    std::string m_sFileName = "Untitled";
    bool m_bRemember = true;
    int32_t m_iResult = 0;
    std::string m_sFilePath;
    tagHfcFileIdentity m_tFileIdentity;
    std::string m_sErrorPath;
};

// The folder and the name a save to path makes: "." for a path without a folder.
void SplitSavePath(const std::string& path, std::string* folder, std::string* name);
// The name of the file at path (its last component), or "Untitled" when there is none.
std::string ExtractFileName(const char* path);
// The text after the last '.' of name, or null when there is no dot or the only dot is the first
// character.
const char* ExtractExtension(const char* name);
