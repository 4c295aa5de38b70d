// The host's user operations: the File commands and files opened by name, the transfers of all
// data with their questions, the Edit commands, About, Preferences and Quit.

#include <algorithm>
#include <new>
#include <string>

#include "app/audio/T2840ExternalSampleImporter.h"
#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840AllDataIO.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840GlobalDataIO.h"
#include "app/data/T2840ProgramMemoryDataIO.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840UndoHistory.h"
#include "app/midi/T2840DataTransfer.h"
#include "app/midi/T2840MidiManager.h"
#include "app/screens/T2840AboutWindow.h"
#include "app/screens/T2840Alert.h"
#include "app/screens/T2840MainWindow.h"
#include "app/screens/T2840MessageBox.h"
#include "app/screens/T2840PreferencesDialog.h"
#include "app/shell/T2840DocumentKeeper.h"
#include "app/shell/T2840Host.h"
#include "app/shell/T2840HostMessages.h"
#include "framework/core/EfFileList.h"
#include "framework/data/EfClipboardTypeManager.h"
#include "framework/data/EfDataId.h"
#include "framework/ui/EfMenuBar.h"
#include "platform/core/HfcBackends.h"
#include "platform/core/HfcEventLoop.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/HfcScale.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcClipboardBackend.h"
#include "platform/ui/HfcMenuBar.h"
#include "platform/ui/HfcWindowBackend.h"

namespace {

using namespace t2840host;

// The questions before a transmission.
constexpr unsigned kKeyWarningAllData = 32;
constexpr unsigned kKeySysExFilter = 33;
constexpr unsigned kKeyWarningSystem = 34;
// The settings chosen in Preferences could not be saved.

// The global data's MIDI filter switch whose 0 stops the unit from taking System Exclusive data.
constexpr int kParameterSysExFilter = 5;

bool IsWarnedSystem() {
    const uint32_t version = HfcGetSystemVersion();
    return version >= 0x1070 && version <= 0x107F;
}

bool ClipboardHolds(const char* type) {
    CHfcClipboardBackend* clipboard = HfcGetClipboardBackend();
    const int32_t id = GetClipboardType(type);
    return clipboard && id != -1 && clipboard->IsFormatAvailable(uint32_t(id));
}

}  // namespace

void CT2840Host::SendSimpleMessage(int type) {
    SendMessage(EfMakeMessage(type, -1, -1, -1, -1));
}

bool CT2840Host::InquirySaveChanges() {
    if (!IsModified()) return true;
    // The question and its save are no part of a list of files being opened: their errors show.
    CEfFileList::CAside aside;
    CT2840Alert alert;
    switch (alert.SaveAlert(GetFileName(), GetDialogParent())) {
        case CT2840Alert::kAnswerSave: {
            CT2840AllData* document = GetAllData();
            if (!document || !m_pAllDataIO) return false;
            const int32_t result = m_pAllDataIO->FileSave(document, GetDialogParent());
            RecordConversion();
            if (result != CEfFileIO::kResultDone) return false;
            SetModified(false);
            NoteRecentDocument();
            return true;
        }
        case CT2840Alert::kAnswerDontSave:
            return true;
        default:
            return false;
    }
}

bool CT2840Host::IsTextEditing() const {
    return m_pMainWindow && m_pMainWindow->IsAnyInTextEdit();
}

void CT2840Host::EndTextEdit() {
    if (m_pMainWindow) m_pMainWindow->LeaveAllTextEdit();
}

void CT2840Host::OnMenuFileNew() {
    CT2840DialogFlag guard;
    if (!guard.Show() || GetFileLock()) return;
    EndTextEdit();
    CT2840AllData* document = GetAllData();
    if (!document || !InquirySaveChanges()) return;
    document->Initialize();
    if (m_pAllDataIO) m_pAllDataIO->ForgetFile();
    ResetUndoHistory();
    SetModified(false);
    SendSimpleMessage(kMessageDocumentChanged);
}

void CT2840Host::NoteRecentDocument() {
    if (m_pAllDataIO && m_pAllDataIO->HasFile()) m_mRecentFiles.Note(m_pAllDataIO->GetFilePath());
}

void CT2840Host::DocumentOpened() {
    NoteRecentDocument();
    // An earlier model's file is not written back as such: the next Save asks for a name.
    if (CT2840AllDataIO::isZQ7Data(m_pAllDataIO->GetFileName())) m_pAllDataIO->ForgetFile();
    ResetUndoHistory();
    SetModified(false);
    SendSimpleMessage(kMessageDocumentChanged);
}

void CT2840Host::OnMenuFileOpen() {
    CT2840DialogFlag guard;
    if (!guard.Show() || GetFileLock()) return;
    EndTextEdit();
    SetFileLock(true);
    CT2840AllData* document = GetAllData();
    if (document && m_pAllDataIO && InquirySaveChanges() &&
        m_pAllDataIO->FileOpen(document, GetDialogParent()) == CEfFileIO::kResultDone)
        DocumentOpened();
    SetFileLock(false);
}

void CT2840Host::SaveDocument(bool askName) {
    CT2840DialogFlag guard;
    if (!guard.Show() || GetFileLock()) return;
    EndTextEdit();
    SetFileLock(true);
    CT2840AllData* document = GetAllData();
    if (document && m_pAllDataIO) {
        const int32_t result = askName ? m_pAllDataIO->FileSaveAs(document, GetDialogParent())
                                       : m_pAllDataIO->FileSave(document, GetDialogParent());
        // A bank converted to 48 kHz stays so, saved or not: a step of its own.
        RecordConversion();
        if (result == CEfFileIO::kResultDone) {
            SetModified(false);
            NoteRecentDocument();
        }
    }
    SetFileLock(false);
}

void CT2840Host::OnMenuFileSave() {
    SaveDocument(false);
}

void CT2840Host::OnMenuFileSaveAs() {
    SaveDocument(true);
}

bool CT2840Host::OnOpenFile(const char* path) {
    if (!path) return false;
    CT2840DialogFlag guard;
    if (GetFileLock() || !guard.Show()) {
        CEfFileList::Refuse("not opened: another operation was running");
        return false;
    }
    EndTextEdit();
    SetFileLock(true);
    bool taken = false;
    CT2840AllData* document = GetAllData();
    const std::string name = ExtractFileName(path);
    if (!document) {
        taken = false;
    } else if (CT2840AllDataIO::CheckExtension(name.c_str())) {
        if (m_pAllDataIO && !InquirySaveChanges()) {
            CEfFileList::Refuse("not opened: the unsaved changes were kept");
        } else if (m_pAllDataIO &&
                   m_pAllDataIO->SpecifiedFileOpen(document, path) == CEfFileIO::kResultDone) {
            DocumentOpened();
            taken = true;
        }
    } else {
        // The other kinds change the document in place, which becomes modified; each shows its page.
        int page = -1;
        if (CT2840ExternalSampleImporter::CheckExtension(name.c_str()) !=
            CT2840ExternalSampleImporter::kKindUnknown) {
            CT2840ExternalSampleImporter importer;
            if (importer.SpecifiedFileOpen(document->GetSampleData(GetCurrentSampleBank()), path) ==
                CEfFileIO::kResultDone)
                page = kPageSampleLibrarian;
            NameNextStep("Import");
        } else if (CT2840GlobalDataIO::CheckExtension(name.c_str())) {
            CT2840GlobalDataIO io;
            if (io.SpecifiedFileOpen(document->GetGlobalData(), path) == CEfFileIO::kResultDone)
                page = kPageGlobal;
            NameNextStep("Load");
        } else if (CT2840ProgramMemoryDataIO::CheckExtension(name.c_str())) {
            CT2840ProgramMemoryDataIO io;
            if (io.SpecifiedFileOpen(document->GetProgramMemorySet(), path) == CEfFileIO::kResultDone)
                page = kPageProgramMemory;
            NameNextStep("Load");
        }
        if (page != -1) {
            NoteChange(page == kPageSampleLibrarian ? tagT2840Touched::Bank(GetCurrentSampleBank())
                       : page == kPageGlobal        ? tagT2840Touched::Global()
                                                    : tagT2840Touched::Memories());
            SetCurrentPage(page);
            SendSimpleMessage(kMessageDocumentChanged);
            taken = true;
        }
        ClearStepName();
    }
    SetFileLock(false);
    return taken;
}

void CT2840Host::OnMenuOpenRecent(uint32_t command) {
    const std::string path = m_mRecentFiles.PathOfCommand(command);
    if (!path.empty()) OnOpenFile(path.c_str());
}

void CT2840Host::OnMenuClearRecent() {
    m_mRecentFiles.Clear();
}

void CT2840Host::OnMenuReceiveAllData() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    EndTextEdit();
    SendSimpleMessage(kMessageStopPreview);
    CT2840AllData* document = GetAllData();
    if (document && T2840Receive(*document)) {
        MarkChanged("Receive All Data", tagT2840Touched::All());
        SendSimpleMessage(kMessageDocumentChanged);
    }
}

bool CT2840Host::AskConfirmation(unsigned key, bool ask) {
    if (!ask) return true;
    CT2840MessageBox box;
    return box.Execute(key, CT2840MessageBox::kStyleConfirmation, GetDialogParent()) ==
           CT2840MessageBox::kAnswerYes;
}

bool CT2840Host::isTransmitMacOSX7() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return false;
    return AskConfirmation(kKeyWarningSystem,
                           !m_pPreferences || m_pPreferences->GetWarnBeforeTransmitMacOSX7());
}

bool CT2840Host::isTransmitAllData() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return false;
    return AskConfirmation(kKeyWarningAllData, !m_pPreferences || m_pPreferences->GetWarnBeforeTransmit());
}

void CT2840Host::OnMenuTransmitAllData() {
    // One guard from the first question to the end of the transmission, so that nothing (a drop,
    // an open, a quit) can replace the document between the answers and the sending of it.
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    EndTextEdit();
    if (IsWarnedSystem() &&
        !AskConfirmation(kKeyWarningSystem,
                         !m_pPreferences || m_pPreferences->GetWarnBeforeTransmitMacOSX7()))
        return;
    if (!AskConfirmation(kKeyWarningAllData, !m_pPreferences || m_pPreferences->GetWarnBeforeTransmit()))
        return;
    CT2840AllData* document = GetAllData();
    if (!document) return;
    CT2840GlobalData* global = document->GetGlobalData();
    if (global && global->GetParameter(EfMakeId(kParameterSysExFilter, -1, -1, -1, -1)) == 0 &&
        !AskConfirmation(kKeySysExFilter, true))
        return;
    SendSimpleMessage(kMessageStopPreview);
    T2840Transmit(*document);
    RecordConversion();
}

void CT2840Host::RunEditCommand(void (CT2840HostListener::*command)()) {
    // The keys of a field being typed into are its own: the page's data is left alone.
    if (IsTextEditing()) return;
    if (CT2840HostListener* listener = GetPageListener(GetCurrentPage())) (listener->*command)();
}

void CT2840Host::OnMenuEditCut() {
    NameNextStep("Cut");
    RunEditCommand(&CT2840HostListener::OnHostMenuEditCut);
    ClearStepName();
}
void CT2840Host::OnMenuEditCopy() {
    RunEditCommand(&CT2840HostListener::OnHostMenuEditCopy);
}
void CT2840Host::OnMenuEditPaste() {
    NameNextStep("Paste");
    RunEditCommand(&CT2840HostListener::OnHostMenuEditPaste);
    ClearStepName();
}
void CT2840Host::OnMenuEditClear() {
    NameNextStep("Clear");
    RunEditCommand(&CT2840HostListener::OnHostMenuEditClear);
    ClearStepName();
}

bool CT2840Host::IsEditCommandEnabled(uint32_t command) const {
    const bool paste = command == HfcFourCC("past");
    if (!paste && command != HfcFourCC("cut ") && command != HfcFourCC("copy") &&
        command != HfcFourCC("clea"))
        return false;
    if (IsTextEditing()) return false;
    switch (GetCurrentPage()) {
        case kPageSampleLibrarian:
            return !paste || ClipboardHolds("SampleData");
        case kPageProgramMemory:
            return !paste || ClipboardHolds("ProgramMemory");
        case kPageGlobal:
            // The global settings and the XY pad have nothing to cut or paste.
            if (GetCurrentGlobalPage() == 0) return false;
            if (GetCurrentGlobalPage() == 1 && GetCurrentExtCtrlPage() == 2) return false;
            if (GetCurrentGlobalPage() == 1) return !paste || ClipboardHolds("ExtCtrlData");
            break;
        default:
            break;
    }
    return !paste;
}

void CT2840Host::OnPopupMenuBar() {
    // The numbers name the items on another platform; this one goes by the commands.
    static const struct {
        uint32_t command;
        uint32_t number;
    } kEditItems[] = {
        {HfcFourCC("cut "), 40021},
        {HfcFourCC("copy"), 40031},
        {HfcFourCC("past"), 40030},
        {HfcFourCC("clea"), 40022},
    };
    if (!m_pMenuBar) return;
    for (const auto& item : kEditItems)
        m_pMenuBar->EnableItem(item.command, item.number, IsEditCommandEnabled(item.command));
    UpdateUndoItems();
    // The recent files are looked up for a menu that opens; no shortcut opens one of them.
    if (m_pPlatformMenuBar && !m_pPlatformMenuBar->IsTrackingForShortcut())
        m_mRecentFiles.UpdateMenu(m_pPlatformMenuBar->GetMenuBarHandle());
}

void CT2840Host::OnMenuAbout() {
    if (!m_pAboutWindow) {
        auto* window = new (std::nothrow) CT2840AboutWindow;
        if (!window) return;
        if (!window->Create(CT2840AboutWindow::kTitle, nullptr)) {
            // Not made (no window system): it leaves the message manager it joined, and the next
            // About tries again.
            window->PreDestroy();
            delete window;
            return;
        }
        m_pAboutWindow = window;
    }
    m_pAboutWindow->Show();
    m_pAboutWindow->Activate();
}

void CT2840Host::OnMenuZoomIn() {
    ZoomTo(m_pMainWindow ? HfcStepZoom(m_pMainWindow->GetZoom(), 1) : tagHfcScale::kUnit);
}

void CT2840Host::OnMenuZoomOut() {
    ZoomTo(m_pMainWindow ? HfcStepZoom(m_pMainWindow->GetZoom(), -1) : tagHfcScale::kUnit);
}

void CT2840Host::OnMenuActualSize() {
    ZoomTo(tagHfcScale::kUnit);
}

void CT2840Host::ZoomTo(int32_t quarters) {
    if (!m_pMainWindow || !m_pMainWindow->SetZoom(quarters)) return;
    if (m_pPreferences) m_pPreferences->SetZoom(tagHfcScale{quarters}.Percent());
}

int32_t CT2840Host::GetStartZoom(int pageWidth, int pageHeight) const {
    if (m_pPreferences && m_pPreferences->GetZoom() > 0) return m_pPreferences->GetZoom() / 25;
    CHfcWindowBackend* backend = HfcGetWindowBackend();
    if (!backend) return tagHfcScale::kUnit;
    tagHfcRect work{0, 0, 0, 0};
    if (!backend->GetWorkAreaAt({m_iWindowX, m_iWindowY}, &work)) work = {0, 0, 0, 0};
    const int windowScale = std::max(backend->GetWindowScale(), 1);
    const double dpi = backend->GetFontResolution();
    // The work area is in the window system's coordinates, the page's size in its pixels. A
    // larger text size comes down to what the work area holds, but never below 100 %: a page
    // larger than the screen scrolls in its window.
    const int32_t fitting =
        HfcFirstZoom(dpi, windowScale, pageWidth, pageHeight, (work.right - work.left) * windowScale,
                     (work.bottom - work.top) * windowScale);
    const int32_t asked = HfcFirstZoom(dpi, windowScale, pageWidth, pageHeight, 0, 0);
    return std::max(fitting, std::min(asked, tagHfcScale::kUnit));
}

void CT2840Host::OnMenuPreferences() {
    CT2840PreferencesDialog dialog;
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    // Only what this OK could not save is told, once for all its settings.
    if (m_pPreferences) m_pPreferences->TakeWriteFailure(nullptr);
    if (dialog.Execute(GetDialogParent(), nullptr) != CT2840PreferencesDialog::kResultStored ||
        !m_pPreferences)
        return;
    std::string reason;
    if (m_pPreferences->TakeWriteFailure(&reason)) {
        CT2840MessageBox box;
        box.Execute(CT2840MessageBox::kKeySettingsNotSaved, CT2840MessageBox::kStyleError, GetDialogParent(),
                    {CT2840PreferencesData::GetStorePath(), reason});
    }
    if (!m_pPreferences->GetAutoDetect() || !m_pMidiManager) return;
    // One scan finds both ports; the result lives only while the program runs.
    char name[CT2840MidiManager::kNameSize] = "";
    int index = CT2840PreferencesData::kNoDevice;
    m_pMidiManager->AutoDetect(0, name, index);
    m_pPreferences->SetCacheMidiInDeviceName(name);
    m_pPreferences->SetCacheMidiInDeviceIndex(index);
    name[0] = '\0';
    index = CT2840PreferencesData::kNoDevice;
    m_pMidiManager->AutoDetect(1, name, index);
    m_pPreferences->SetCacheMidiOutDeviceName(name);
    m_pPreferences->SetCacheMidiOutDeviceIndex(index);
}

void CT2840Host::OnMenuQuit() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    EndTextEdit();
    const bool quit = InquirySaveChanges();
    CHfcEventLoop* loop = HfcGetEventLoop();
    if (!loop) return;
    // A signal to quit that came while the question was up was this quit's: the answer stands
    // for it, Cancel too.
    loop->DropQuitRequest();
    if (!quit) return;
    QuitAnswered();
    loop->Quit();
}

void CT2840Host::QuitAnswered() {
    if (m_pKeeper) m_pKeeper->OnDocumentLeft();
}

bool CT2840Host::OpenRecoveredDocument(const char* copy, const std::string& path,
                                       const tagHfcFileIdentity& identity) {
    CT2840AllData* document = GetAllData();
    if (!copy || !document || !m_pAllDataIO || GetFileLock()) return false;
    EndTextEdit();
    SetFileLock(true);
    const bool taken =
        InquirySaveChanges() && m_pAllDataIO->SpecifiedFileOpen(document, copy) == CEfFileIO::kResultDone;
    if (taken) {
        if (path.empty())
            m_pAllDataIO->ForgetFile();
        else
            m_pAllDataIO->RememberFile(path, identity);
        // No state of its history is the one saved: its changes are what the file lacks.
        if (CT2840UndoHistory* history = GetUndoHistory()) history->Reset(document, false);
        SetModified(true);
        SendSimpleMessage(kMessageDocumentChanged);
    }
    SetFileLock(false);
    return taken;
}
