// The host's side of the history of changes: the steps taken where the document is marked
// modified, the state saved, and Undo and Redo with their menu items.

#include <string>

#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840UndoHistory.h"
#include "app/screens/T2840MainWindow.h"
#include "app/screens/T2840MessageBox.h"
#include "app/screens/T2840ProgramMemoryLayer.h"
#include "app/shell/T2840Host.h"
#include "app/shell/T2840HostMessages.h"
#include "framework/ui/EfMenuBar.h"
#include "platform/core/HfcFourCC.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcMouse.h"

namespace {

using namespace t2840host;

}  // namespace

CT2840UndoHistory* CT2840Host::GetUndoHistory() {
    if (!m_pHistory) {
        m_pHistory.reset(new (std::nothrow) CT2840UndoHistory);
        if (m_pHistory && m_pPreferences)
            m_pHistory->SetLimits(m_pPreferences->GetUndoHistorySteps(),
                                  size_t(m_pPreferences->GetUndoHistoryMegabytes()) << 20);
    }
    return m_pHistory.get();
}

void CT2840Host::ResetUndoHistory() {
    if (CT2840UndoHistory* history = GetUndoHistory()) {
        history->Reset(GetAllData());
        NoteHistoryShortage();
    }
}

void CT2840Host::NoteHistoryShortage() {
    if (!m_pHistory || !m_pHistory->TakeMemoryShortage()) return;
    HfcNotice("undo history was cleared: not enough memory to keep it");
    // The alert waits for the operation under way and the mouse to be free (ShowHistoryShortage).
    m_bHistoryShortageToShow = true;
}

void CT2840Host::ShowHistoryShortage() {
    if (!m_bHistoryShortageToShow) return;
    const CHfcMouse* mouse = CHfcMouse::GetInstance();
    if (IsTextEditing() || (mouse && mouse->GetCapture())) return;
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    m_bHistoryShortageToShow = false;
    CT2840MessageBox().Execute(CT2840MessageBox::kKeyUndoHistoryCleared, CT2840MessageBox::kStyleError,
                               GetDialogParent());
}

void CT2840Host::MarkChanged(const char* step, const tagT2840Touched& touched) {
    NameNextStep(step);
    NoteChange(touched);
}

bool CT2840Host::NoteModified(bool modified, const tagT2840Touched& touched) {
    if (m_bApplyingHistory) return true;
    CT2840UndoHistory* history = GetUndoHistory();
    if (!history) return true;
    if (modified) {
        CT2840UndoHistory::tagCause cause;
        cause.name = m_pNextStepName;
        cause.touched = touched;
        m_pNextStepName = nullptr;
        // A change while the mouse is held belongs to that press's drag; one without, to a run of
        // wheel turns or keys. A named operation stands alone.
        const CHfcMouse* mouse = CHfcMouse::GetInstance();
        if (!cause.name && mouse && mouse->GetCapture()) {
            cause.join = CT2840UndoHistory::Join::kDrag;
            cause.press = mouse->GetCaptureCount();
        } else if (!cause.name) {
            cause.join = CT2840UndoHistory::Join::kRun;
        }
        CT2840UndoHistory::tagPlace place{GetCurrentPage(), GetCurrentSampleBank(), GetCurrentGlobalPage(),
                                          GetCurrentExtCtrlPage(), GetCurrentExtCtrlController()};
        // The memory selected counts only for a change made on its page.
        const auto* memories =
            GetCurrentPage() == kPageProgramMemory
                ? dynamic_cast<CT2840ProgramMemoryLayer*>(GetPageListener(kPageProgramMemory))
                : nullptr;
        if (memories) place.memory = memories->GetSelectedMemory();
        history->Record(GetAllData(), cause, place);
        NoteHistoryShortage();
        // A change that changed nothing leaves the mark as it was.
        return !history->FoundNothingChanged();
    }
    // What a save converted is a step of its own, before the state saved.
    RecordConversion();
    history->MarkClean();
    return true;
}

void CT2840Host::RecordConversion() {
    CT2840UndoHistory* history = GetUndoHistory();
    if (!history || m_bApplyingHistory) return;
    CT2840UndoHistory::tagCause cause;
    cause.name = "Convert to 48 kHz";
    const CT2840UndoHistory::tagPlace place{kPageSampleLibrarian, GetCurrentSampleBank(),
                                            GetCurrentGlobalPage(), GetCurrentExtCtrlPage(),
                                            GetCurrentExtCtrlController()};
    history->Record(GetAllData(), cause, place);
    NoteHistoryShortage();
}

bool CT2840Host::IsUndoEnabled(bool redo) {
    CT2840UndoHistory* history = GetUndoHistory();
    if (!history || !(redo ? history->CanRedo() : history->CanUndo())) return false;
    const CHfcMouse* mouse = CHfcMouse::GetInstance();
    return !IsDialogShown() && !GetFileLock() && !IsTextEditing() && !(mouse && mouse->GetCapture());
}

void CT2840Host::UpdateUndoItems() {
    if (!m_pMenuBar) return;
    CT2840UndoHistory* history = GetUndoHistory();
    const std::string undo = history ? history->GetUndoName() : std::string();
    const std::string redo = history ? history->GetRedoName() : std::string();
    // Named after the step they would take, where it has a name.
    m_pMenuBar->RenameItem(HfcFourCC("undo"), 0, undo.empty() ? "_Undo" : ("_Undo " + undo).c_str());
    m_pMenuBar->RenameItem(HfcFourCC("redo"), 0, redo.empty() ? "_Redo" : ("_Redo " + redo).c_str());
    m_pMenuBar->EnableItem(HfcFourCC("undo"), 0, IsUndoEnabled(false));
    m_pMenuBar->EnableItem(HfcFourCC("redo"), 0, IsUndoEnabled(true));
}

void CT2840Host::OnMenuEditUndo() {
    UndoOrRedo(false);
}

void CT2840Host::OnMenuEditRedo() {
    UndoOrRedo(true);
}

void CT2840Host::UndoOrRedo(bool redo) {
    if (!IsUndoEnabled(redo)) return;
    CT2840UndoHistory* history = GetUndoHistory();
    CT2840AllData* document = GetAllData();
    if (!document) return;
    // A preview of a bank given back must not play on while its audio is exchanged.
    SendSimpleMessage(kMessageStopPreview);
    CT2840UndoHistory::tagPlace place;
    uint32_t parts = 0;
    if (!(redo ? history->Redo(document, &place, &parts) : history->Undo(document, &place, &parts))) return;

    // Where the change happened becomes the one shown: a page of the kind of part it changed,
    // or the page it was made on when it changed several kinds.
    int page = place.page;
    if ((parts & ~tagT2840Part::kBanks) == 0) page = kPageSampleLibrarian;
    if ((parts & ~tagT2840Part::kMemories) == 0) page = kPageProgramMemory;
    if ((parts & ~tagT2840Part::kGlobalBlock) == 0) page = kPageGlobal;
    SetCurrentPage(page);
    if (parts & tagT2840Part::kBanks) {
        // The bank the step was made on, or else the first it changed.
        int bank = place.bank;
        if (bank < 0 || bank >= tagT2840Part::kNumBanks || !(parts & tagT2840Part::Bank(bank))) {
            bank = 0;
            while (!(parts & tagT2840Part::Bank(bank))) ++bank;
        }
        SetCurrentSampleBank(bank);
    }
    if (page == kPageGlobal && place.page == kPageGlobal) {
        SetCurrentGlobalPage(place.globalPage);
        SetCurrentExtCtrlPage(place.extCtrlPage);
        SetCurrentExtCtrlController(place.controller);
    }
    // The memory the step was made on, or else the first it changed, is the one the page selects.
    int memory = -1;
    if (parts & tagT2840Part::kMemories) {
        memory = place.memory;
        if (memory < 0 || memory >= tagT2840Part::kNumMemories || !(parts & tagT2840Part::Memory(memory))) {
            memory = 0;
            while (!(parts & tagT2840Part::Memory(memory))) ++memory;
        }
    }
    m_bApplyingHistory = true;
    SetModified(!history->IsClean());
    m_bApplyingHistory = false;
    SendMessage(EfMakeMessage(kMessageDocumentChanged, memory, -1, -1, -1));
}
