/*
 * Runs the strip above the two global sub-pages: a pressed button either changes the host's
 * sub-page or starts one of four commands on the global data. The current sub-page is kept by the
 * host, and the tabs are set from it. Each command first takes the dialog flag and gives up when
 * that is refused. Load and Receive replace the data, then name the change and send a message by
 * which the sub-pages show the new values; Save and Transmit do neither.
 */
#include "app/screens/T2840GlobalLayer.h"

#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840HostState.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840GlobalDataIO.h"
#include "app/midi/T2840DataTransfer.h"
#include "app/screens/T2840BlockTransfer.h"
#include "app/screens/T2840GlobalLayout.h"
#include "app/screens/T2840MessageBox.h"
#include "framework/core/EfResourceManager.h"

namespace {

// The message number the settings page answers by reading all its values again.
constexpr int kMessageGlobalChanged = 3;
constexpr unsigned kKeyWarningGlobal = 31;
constexpr unsigned kKeyWarningSysEx = 33;
// The MIDI filter whose 0 stops the unit from taking System Exclusive data.
constexpr int kParameterSysExFilter = 5;
// The strip's tables hold the commands first and the tabs after them; this is where they divide.
constexpr int kCommandCount = 4;

// Any answer but Yes counts as a refusal.
bool Confirmed(unsigned key, CHfcWindow* window) {
    CT2840MessageBox box;
    return box.Execute(key, CT2840MessageBox::kStyleConfirmation, window) == CT2840MessageBox::kAnswerYes;
}

}  // namespace

CT2840GlobalLayer::CT2840GlobalLayer() {
    SetMyNameText("CT2840GlobalLayer");
}

// Destroyed here because, once the base destructors run, virtual calls no longer reach this class.
CT2840GlobalLayer::~CT2840GlobalLayer() {
    if (IsCreated()) CT2840GlobalLayer::Destroy();
}

bool CT2840GlobalLayer::Create(int x, int y, int width, int height, CEfWindowBase* parent, int dataId) {
    return CreatePageLayer("BG_GlobalEditCommon", x, y, width, height, parent, dataId);
}

bool CT2840GlobalLayer::OnCreate() {
    // One counter serves both calls, so the commands get ids 0 to 3 and the tabs 4 and 5.
    int id = 0;
    CreateT2840Buttons(g_amGlobalStripButtons, g_amGlobalStripButtonInfo, kCommandCount, id, nullptr);
    CreateT2840Buttons(g_amGlobalStripButtons + kCommandCount, g_amGlobalStripButtonInfo + kCommandCount,
                       kT2840GlobalStripCount - kCommandCount, id, nullptr);
    // Has to follow the creation, as the tabs are looked up by name and a missing one is skipped.
    UpdatePageButton();
    return true;
}

bool CT2840GlobalLayer::OnDestroy() {
    return CT2840LayerBase::OnDestroy();
}

// Without a host the page is -1 and the tabs stay as they are. Otherwise one is set and the other
// cleared: page 1 gives PageGlblGlobal 0 and PageGlblExtCtrl 1.
void CT2840GlobalLayer::UpdatePageButton() {
    CT2840HostState* host = GetT2840HostState();
    const int page = host ? host->GetCurrentGlobalPage() : -1;
    if (page < 0 || page > 1) return;
    if (CEfControl* tab = EfGetControlByName("PageGlblGlobal")) tab->SetValue(page == 0 ? 1 : 0, true);
    if (CEfControl* tab = EfGetControlByName("PageGlblExtCtrl")) tab->SetValue(page == 1 ? 1 : 0, true);
}

void CT2840GlobalLayer::OnPageButtonPressed(int page) {
    if (CT2840HostState* host = GetT2840HostState()) host->SetCurrentGlobalPage(page);
    // A refused change leaves the tabs on the sub-page shown.
    UpdatePageButton();
}

void CT2840GlobalLayer::OnButtonPressed(CEfControl* control) {
    T2840ReleaseMouse();
    if (!control) return;
    const tagEfControlInformation* info = control->GetControlInformation();
    // Tabs are told by their kind and carry the sub-page in their index; commands are told by
    // name.
    if (info->m_iKind == kT2840GlobalKindTab) {
        OnPageButtonPressed(info->m_iIndex);
        return;
    }
    if (control->IsName("BtnLoad"))
        ExecuteLoad();
    else if (control->IsName("BtnSave"))
        ExecuteSave();
    else if (control->IsName("BtnReceive"))
        ExecuteReceive();
    else if (control->IsName("BtnTransmit"))
        ExecuteTransmit();
}

void CT2840GlobalLayer::ExecuteLoad() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    CT2840GlobalData* global = GetGlobalData();
    CT2840HostState* host = GetT2840HostState();
    if (!global || !host) return;
    // Taken after the last early return, so that both outcomes of the dialog reach the release
    // below.
    host->SetFileLock(true);
    CT2840GlobalDataIO io;
    // Any other result leaves the document unmarked and sends no message.
    if (io.FileOpen(global, T2840WindowOf(this)) == CEfFileIO::kResultDone) {
        MarkDocumentChanged("Load", tagT2840Touched::Global());
        // Both sub-pages reload, the one not shown when it is shown next.
        T2840SendMessage(kMessageGlobalChanged, this);
    }
    host->SetFileLock(false);
}

void CT2840GlobalLayer::ExecuteSave() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    CT2840GlobalData* global = GetGlobalData();
    CT2840HostState* host = GetT2840HostState();
    if (!global || !host) return;
    host->SetFileLock(true);
    CT2840GlobalDataIO io;
    io.FileSaveAs(global, T2840WindowOf(this));
    host->SetFileLock(false);
}

// Marks and announces the data just when the transfer succeeds. It needs no file lock, as no file
// is involved.
void CT2840GlobalLayer::ExecuteReceive() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    CT2840GlobalData* global = GetGlobalData();
    if (!global || !T2840Receive(*global)) return;
    MarkDocumentChanged("Receive", tagT2840Touched::Global());
    T2840SendMessage(kMessageGlobalChanged, this);
}

// Up to two questions, and both must be answered Yes. The first depends on the user's preference
// and is passed over without a host or preferences; the second depends on the data alone.
void CT2840GlobalLayer::ExecuteTransmit() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    CT2840GlobalData* global = GetGlobalData();
    if (!global) return;
    CT2840HostState* host = GetT2840HostState();
    CT2840PreferencesData* preferences = host ? host->GetPreferencesData() : nullptr;
    if (preferences && preferences->GetWarnBeforeTransmit() &&
        !Confirmed(kKeyWarningGlobal, T2840WindowOf(this)))
        return;
    // With System Exclusive filtered out the unit would not take what it is sent.
    if (global->GetParameter(EfMakeId(kParameterSysExFilter, -1, -1, -1, -1)) == 0 &&
        !Confirmed(kKeyWarningSysEx, T2840WindowOf(this)))
        return;
    T2840Transmit(*global);
}
