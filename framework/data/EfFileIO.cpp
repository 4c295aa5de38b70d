#include "framework/data/EfFileIO.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "framework/core/EfException.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcWriteLock.h"
#include "platform/ui/HfcOpenFileDialog.h"
#include "platform/ui/HfcSaveFileDialog.h"

void* const CEfFileIO::kOpenDialog = reinterpret_cast<void*>(uintptr_t(0));
void* const CEfFileIO::kSaveDialog = reinterpret_cast<void*>(uintptr_t(1));

std::string ExtractFileName(const char* path) {
    if (!path) return "Untitled";
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    return name.empty() || name == "/" ? "Untitled" : name;
}

const char* ExtractExtension(const char* name) {
    if (!name) return nullptr;
    const char* dot = std::strrchr(name, '.');
    if (!dot || dot == name) return nullptr;
    return dot + 1;
}

const char* CEfFileIO::GetFileName() {
    if (!m_bHasFile) m_sFileName = "Untitled";
    return m_sFileName.c_str();
}

void CEfFileIO::Remember(const std::string& path, const std::string& name,
                         const tagHfcFileIdentity& identity) {
    m_sFilePath = path;
    m_sFileName = name;
    m_bHasFile = true;
    m_tFileIdentity = identity;
}

void CEfFileIO::RememberFile(const std::string& path, const tagHfcFileIdentity& identity) {
    Remember(path, ExtractFileName(path.c_str()), identity);
}

bool CEfFileIO::RememberFileIdentityOnDisk() {
    m_tFileIdentity = tagHfcFileIdentity();
    return m_bHasFile && HfcGetFileIdentity(m_sFilePath.c_str(), &m_tFileIdentity);
}

bool CEfFileIO::HasFileChangedOnDisk() const {
    if (!m_bHasFile || !m_tFileIdentity.m_bValid) return false;
    tagHfcFileIdentity now;
    HfcGetFileIdentity(m_sFilePath.c_str(), &now);
    return !HfcSameFileIdentity(now, m_tFileIdentity);
}

int32_t CEfFileIO::RunDialog(CHfcFileDialog* dialog, CHfcWindow* parent, bool remember, void* which) {
    m_bRemember = remember;
    m_iResult = kResultCanceled;
    if (!dialog) return kResultCanceled;
    dialog->SetWindowModalWanted(false);
    if (!dialog->Create(parent, this, which)) {
        delete dialog;
        return kResultCanceled;
    }
    // Both dialogs start where the remembered file is, while its folder is there.
    if (m_bHasFile) {
        const size_t slash = m_sFilePath.rfind('/');
        const std::string folder = slash == 0 ? "/" : m_sFilePath.substr(0, slash);
        struct stat st {};
        if (slash != std::string::npos && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            dialog->SetLocation(folder.c_str());
    }
    if (which == kOpenDialog) {
        OnOpenDialogConfiguration(dialog);
    } else {
        OnSaveDialogConfiguration(dialog);
    }
    // Once the dialog ran it has deleted itself at its end.
    if (!dialog->GetOneFile()) {
        delete dialog;
        return m_iResult = kResultCanceled;
    }
    return m_iResult;
}

int32_t CEfFileIO::FileOpen(CHfcWindow* parent, bool remember) {
    return RunDialog(new (std::nothrow) CHfcOpenFileDialog, parent, remember, kOpenDialog);
}

int32_t CEfFileIO::FileSaveAs(CHfcWindow* parent, bool remember) {
    return RunDialog(new (std::nothrow) CHfcSaveFileDialog, parent, remember, kSaveDialog);
}

namespace {

// What is at a remembered file's path now: a file was deleted with nothing put in its place, and
// maybe its folder with it. Anything else (a file, a link, a path that can't be reached) is there.
enum class EGone { kNo, kFile, kFolder };

EGone WhatIsGone(const std::string& path, std::string* folder, std::string* name) {
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 || errno != ENOENT) return EGone::kNo;
    SplitSavePath(path, folder, name);
    if (stat(folder->c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? EGone::kFile : EGone::kNo;
    return errno == ENOENT ? EGone::kFolder : EGone::kNo;
}

}  // namespace

int32_t CEfFileIO::FileSave(CHfcWindow* parent, bool remember) {
    if (!m_bHasFile) return FileSaveAs(parent, remember);
    m_iResult = kResultCanceled;
    // A file deleted since holds nothing to lose: it is written anew, unasked. With its folder gone
    // too the user says where; the Save As dialog proposes its name.
    std::string goneFolder, goneName;
    switch (WhatIsGone(m_sFilePath, &goneFolder, &goneName)) {
        case EGone::kFile: {
            // Remembered as a save in place would be: the new file's identity, the path as it was.
            const std::string path = m_sFilePath;
            m_bRemember = true;
            m_iResult = SaveInto(goneFolder, goneName);
            m_sFilePath = path;
            return m_iResult;
        }
        case EGone::kFolder:
            return FileSaveAs(parent, remember);
        case EGone::kNo:
            break;
    }
    // Another program's save since our open or our last save is not written over unasked; once
    // the user said yes, the file as it is now is the one the save replaces.
    tagHfcFileIdentity replacing = m_tFileIdentity;
    if (HasFileChangedOnDisk() && HfcGetFileIdentity(m_sFilePath.c_str(), &replacing) &&
        !OnConfirmSaveOverChangedFile())
        return m_iResult;
    // The remembered file must still be there: it is made anew only where it was deleted, above.
    CHfcFile file;
    if (!file.MacOpen(m_sFilePath.c_str(), OnNeedFileOpenMode() | 2)) {
        OnFileError(OpenError(file, m_sFilePath));
        return m_iResult = kResultFailed;
    }
    const std::string name = ExtractFileName(m_sFilePath.c_str());
    tagHfcFileIdentity saved;
    m_iResult = WriteAndCommit(file, m_sFilePath, name.c_str(), &replacing, &saved);
    if (m_iResult == kResultDone) m_tFileIdentity = saved;
    return m_iResult;
}

int32_t CEfFileIO::SpecifiedFileOpen(const char* path, bool) {
    if (!path) return kResultFailed;
    return m_iResult = OpenAndRead(path, m_bRemember);
}

void CEfFileIO::OnOpenDialogConfiguration(CHfcFileDialog* dialog) {
    dialog->SetTitle(OnNeedOpenDialogTitle());
}

void CEfFileIO::OnSaveDialogConfiguration(CHfcFileDialog* dialog) {
    dialog->SetTitle(OnNeedSaveDialogTitle());
    const std::string name = std::string("Untitled") + OnNeedFileExtension();
    dialog->SetFilePath(name.c_str());
}

void CEfFileIO::OnHfcFileDialogAction(CHfcFileDialog* dialog, int action, void* userData) {
    if (action != 1) {
        m_iResult = kResultCanceled;
        return;
    }
    if (userData == kOpenDialog) {
        OnActionOpenFile(dialog);
    } else if (userData == kSaveDialog) {
        OnActionSaveFile(dialog);
    }
}

bool CEfFileIO::OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog*, const char* path, bool isFolder, void*) {
    if (isFolder) return true;
    CHfcFile file;
    if (!path || !file.MacOpen(path, OnNeedFileOpenMode() | 1)) return false;
    bool listed = false;
    try {
        listed = OnFileFiltering(&file, ExtractFileName(path).c_str());
    } catch (...) {
        listed = false;
    }
    file.Close();
    return listed;
}

void CEfFileIO::OnActionOpenFile(CHfcFileDialog* dialog) {
    std::string path;
    if (!dialog || dialog->MacGetItemFSRef(0, &path) != 0) return;
    m_iResult = OpenAndRead(path, m_bRemember);
}

void CEfFileIO::OnActionSaveFile(CHfcFileDialog* dialog) {
    std::string folder;
    if (!dialog || dialog->MacGetItemFSRef(0, &folder) != 0) return;
    m_iResult = SaveInto(folder, dialog->GetSaveFileName());
}

void SplitSavePath(const std::string& path, std::string* folder, std::string* name) {
    const size_t slash = path.rfind('/');
    *folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

int32_t CEfFileIO::SpecifiedFileSave(const char* path, bool remember) {
    if (!path || !*path) return m_iResult = kResultFailed;
    m_bRemember = remember;
    std::string folder, name;
    SplitSavePath(path, &folder, &name);
    return m_iResult = SaveInto(folder, name);
}

bool CEfFileIO::CheckSave(const char* path) {
    std::string folder, name;
    if (path) SplitSavePath(path, &folder, &name);
    // A pipe or a socket is not opened to be tried: its reader would take the close for the end.
    struct stat st;
    if (path && stat(path, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) return true;
    CHfcFile file;
    if (!path || !*path ||
        !file.MacCreateOpen(folder.c_str(), name.c_str(), OnNeedFileOpenMode() | 2, OnNeedFileCreator(),
                            OnNeedFileType())) {
        OnFileError(OpenError(file, path ? path : ""));
        return false;
    }
    file.Discard();
    return true;
}

int32_t CEfFileIO::SaveInto(const std::string& folder, const std::string& name) {
    CHfcFile file;
    // A name that cannot be made in the folder is a failure the user must hear of, not a cancel.
    if (!file.MacCreateOpen(folder.c_str(), name.c_str(), OnNeedFileOpenMode() | 2, OnNeedFileCreator(),
                            OnNeedFileType())) {
        OnFileError(OpenError(file, folder == "/" ? "/" + name : folder + "/" + name));
        return kResultFailed;
    }
    tagHfcFileIdentity saved;
    // The whole path, however long: a later Save must reach this file and no other.
    const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
    const int32_t result = WriteAndCommit(file, path, name.c_str(), nullptr, &saved);
    if (result == kResultDone && m_bRemember) Remember(path, name, saved);
    return result;
}

int CEfFileIO::OpenError(const CHfcFile& file, const std::string& path) {
    m_sErrorPath = path;
    struct stat st;
    const bool pipe = stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    return pipe && file.GetLastError() == ENXIO ? kFileErrorNoReader : kFileErrorOpen;
}

int32_t CEfFileIO::OpenAndRead(const std::string& path, bool remember) {
    CHfcFile file;
    // A folder, or a file gone or unreadable since it was chosen, is a failure the user must hear of.
    if (!file.MacOpen(path.c_str(), OnNeedFileOpenMode() | 1)) {
        OnFileError(kFileErrorOpen);
        return kResultFailed;
    }
    const std::string name = ExtractFileName(path.c_str());
    // The file as it is read, whatever replaces it at that path meanwhile.
    tagHfcFileIdentity identity;
    HfcGetOpenFileIdentity(file.GetReference(), &identity);
    bool loaded = false;
    try {
        loaded = OnFileOpen(&file, name.c_str());
    } catch (CEfException& e) {
        file.Close();
        e.DisplayErrorString();
        return kResultFailed;
    } catch (...) {
        file.Close();
        return kResultFailed;
    }
    if (loaded && remember) Remember(path, name, identity);
    file.Close();
    return loaded ? kResultDone : kResultFailed;
}

int32_t CEfFileIO::WriteAndCommit(CHfcFile& file, const std::string& path, const char* name,
                                  const tagHfcFileIdentity* replacing, tagHfcFileIdentity* savedIdentity) {
    bool saved = false;
    try {
        saved = OnFileSave(&file, name);
    } catch (CEfException& e) {
        file.Discard();
        e.DisplayErrorString();
        return kResultFailed;
    } catch (...) {
        file.Discard();
        return kResultFailed;
    }
    if (!saved) {
        // Nothing of an unfinished save reaches the old file.
        file.Discard();
        return OnIsSaveCanceled() ? kResultCanceled : kResultFailed;
    }
    // Another program that writes the file waits for our content to be in place, and ours for
    // theirs. The question below is never asked holding it.
    CHfcWriteLock lock;
    if (!lock.Lock(path.c_str(), true)) {
        file.Discard();
        OnFileError(kFileErrorWrite);
        return kResultFailed;
    }
    // Another program's save while ours was being written is not replaced unasked either. Nothing
    // of the file has changed by our save so far: a save in place, too, writes over it only when
    // committed.
    if (replacing && replacing->m_bValid && file.IsSaving()) {
        tagHfcFileIdentity now;
        if (HfcGetFileIdentity(m_sFilePath.c_str(), &now) && !HfcSameFileIdentity(now, *replacing)) {
            lock.Unlock();
            if (!OnConfirmSaveOverChangedFile()) {
                file.Discard();
                return kResultCanceled;
            }
            if (!lock.Lock(path.c_str(), true)) {
                file.Discard();
                OnFileError(kFileErrorWrite);
                return kResultFailed;
            }
        }
    }
    if (!file.Commit()) {
        file.Close();
        OnFileError(file.MayBeDamaged() ? kFileErrorWriteDamaged : kFileErrorWrite);
        return kResultFailed;
    }
    // The file as our save left it: renamed into place, or written there.
    if (savedIdentity) HfcGetOpenFileIdentity(file.GetReference(), savedIdentity);
    file.Close();
    return kResultDone;
}
