/*
 * Shows the document's program memories as rows and turns clicks, wheel steps, menu choices, Edit
 * commands and drops into changes of them. The controls hold no data of their own: a handler
 * changes the memory, reports it as modified and has the Update methods reread the document. Copy,
 * paste and drag share one form, a memory's block image under the type kBlockType.
 * m_iSelectedMemory is state of the page alone, and UpdateProgramMemoryNumberButton must follow
 * each change of it. Load, Save, Receive and Transmit run under a CT2840DialogFlag and work on the
 * whole set.
 */
#include "app/screens/T2840ProgramMemoryLayer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840HostState.h"
#include "app/core/T2840PreferencesData.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemoryDataIO.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/midi/T2840DataTransfer.h"
#include "app/screens/T2840BlockTransfer.h"
#include "app/screens/T2840MessageBox.h"
#include "app/screens/T2840PageSupport.h"
#include "app/screens/T2840ProgramMemoryLayout.h"
#include "app/screens/T2840ProgramMemoryMenu.h"
#include "framework/controls/EfControlStaticText.h"
#include "framework/core/EfResourceManager.h"
#include "framework/core/EfStringTable.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcDragFlavor.h"

namespace {

constexpr int kMessageDocumentChanged = 0;
constexpr unsigned kKeyWarningProgramMemory = 30;
constexpr const char* kBlockType = "ProgramMemory";
// A memory's image is 712 bytes; a record far larger is no memory of ours.
constexpr int32_t kMaxBlockSize = 64 * 1024;

// Gives 0 when the string table does not exist. The program list's length comes from here, and
// with it the upper limit of the wheel and the menu.
int CountOf(const char* key) {
    CEfStringTable* table = GetStringTable();
    return table ? table->GetNumStrings(key) : 0;
}

// Never null, so the result can go straight to a %s. An index past the end shows the last string:
// with 10 strings, index 12 reads string 9.
const char* StringOf(const char* key, int index) {
    CEfStringTable* table = GetStringTable();
    const char* text = table ? table->GetString(key, ClipInt(index, 0, CountOf(key) - 1)) : nullptr;
    return text ? text : "";
}

// The source memory's index is read from bytes 4 to 7 of a block, in the machine's byte order. A
// block too short to hold it gives -1, and GetProgramMemoryData turns that, like any other index
// out of range, into null.
int MemoryOfBlock(const std::vector<unsigned char>& block) {
    if (block.size() < 8) return -1;
    int32_t index = 0;
    std::memcpy(&index, block.data() + 4, 4);
    return index;
}

}  // namespace

CT2840ProgramMemoryLayer::CT2840ProgramMemoryLayer() {
    SetMyNameText("CT2840ProgramMemoryLayer");
}

CT2840ProgramMemoryLayer::~CT2840ProgramMemoryLayer() {
    // Destroyed here because in the base destructor virtual calls no longer reach this class's
    // overrides. The call is qualified since dispatch from a destructor goes no further than this
    // class anyway.
    if (IsCreated()) CT2840ProgramMemoryLayer::Destroy();
}

bool CT2840ProgramMemoryLayer::Create(int x, int y, int width, int height, CEfWindowBase* parent,
                                      int dataId) {
    return CreatePageLayer("BG_ProgramMemoryEdit", x, y, width, height, parent, dataId);
}

bool CT2840ProgramMemoryLayer::OnCreate() {
    int id = 0;
    CreateT2840Buttons(g_amMemoryButtons, g_amMemoryButtonInfo, kT2840MemoryButtonCount, id, nullptr);
    CreateT2840PopupStaticTexts(g_amMemoryTexts, g_amMemoryTextInfo, kT2840MemoryTextCount, id, nullptr);
    // Buttons fail the cast and are skipped. All the texts are centred vertically, but only the
    // motion lengths horizontally; the names keep the horizontal alignment they were created with.
    for (int i = 0; i < EfGetControlCount(); ++i) {
        auto* text = dynamic_cast<CEfControlStaticText*>(EfGetControl(i));
        if (!text) continue;
        text->SetVerticalAlignment(CEfControlStaticText::kAlignMiddle, 0);
        if (text->GetControlInformation()->m_iKind == kT2840MemoryKindMotion)
            text->SetHorizontalAlignment(CEfControlStaticText::kAlignCentre, 0);
        text->SetDirty(true);
    }
    // Comes last because the refreshes find the controls by name or by walking the list, so the
    // controls must already exist.
    UpdateAll();
    return true;
}

bool CT2840ProgramMemoryLayer::OnDestroy() {
    return CT2840LayerBase::OnDestroy();
}

void CT2840ProgramMemoryLayer::OnEfAddLayer(bool) {
    UpdateAll();
}

void CT2840ProgramMemoryLayer::OnEfRemoveLayer(bool) {
    LeaveAllTextEdit();
}

// Answers false whether or not the message was acted on. The selection is set before UpdateAll, so
// the buttons show the new one at once.
bool CT2840ProgramMemoryLayer::OnEfMessageReceived(CEfMessageManager*, tagEfMessage message,
                                                   CEfMessageManagerListener*) {
    if (message.m_iType != kMessageDocumentChanged) return false;
    // A change given back names the memory it was made on, which becomes the one selected.
    if (message.m_iArg1 >= 0 && message.m_iArg1 < kT2840MemoryCount) m_iSelectedMemory = message.m_iArg1;
    UpdateAll();
    return false;
}

// ---- the rows ----

CT2840ProgramMemorySet* CT2840ProgramMemoryLayer::GetProgramMemorySet() const {
    CT2840AllData* document = GetDocument();
    return document ? document->GetProgramMemorySet() : nullptr;
}

// Null without a document or for an index out of range, so callers can pass an index taken from a
// dragged block without checking it first.
CT2840ProgramMemoryData* CT2840ProgramMemoryLayer::GetProgramMemoryData(int index) const {
    CT2840AllData* document = GetDocument();
    return document && index >= 0 && index < kT2840MemoryCount ? document->GetProgramMemoryData(index)
                                                               : nullptr;
}

CHfcWindow* CT2840ProgramMemoryLayer::GetPageWindow() {
    return T2840WindowOf(this);
}

void CT2840ProgramMemoryLayer::UpdateAll() {
    UpdateProgramMemoryName();
    UpdateProgramMemoryNumberButton();
    UpdateProgramMemoryPadMotionLength();
}

// The memory buttons behave as a radio group: the one whose index is selected gets 1 and the
// others 0. Running it again also puts right a button whose look was changed by a press that
// selected nothing.
void CT2840ProgramMemoryLayer::UpdateProgramMemoryNumberButton() {
    for (int i = 0; i < EfGetControlCount(); ++i) {
        CEfControl* control = EfGetControl(i);
        const tagEfControlInformation* info = control->GetControlInformation();
        if (info->m_iKind == kT2840MemoryKindButton && control->GetControlType() == 1)
            control->SetValue(info->m_iIndex == m_iSelectedMemory ? 1 : 0, true);
    }
}

// A program at position 4 of its category, with category text C and name N, becomes "[C-5]  N",
// since places are shown counted from 1. Text longer than the buffer is cut and still terminated;
// a null buffer or a size below 1 is left untouched.
void CT2840ProgramMemoryLayer::FormatProgramName(int program, int category, char* buffer, int size) {
    if (!buffer || size < 1) return;
    const int position = CT2840ProgramMemoryData::NumberToCategoryIndex(program);
    std::snprintf(buffer, size_t(size), "[%s-%d]  %s", StringOf("ProgramCategory", category), position + 1,
                  StringOf("ProgramName", program));
}

void CT2840ProgramMemoryLayer::UpdateProgramMemoryName() {
    for (int i = 0; i < kT2840MemoryCount; ++i) {
        CT2840ProgramMemoryData* memory = GetProgramMemoryData(i);
        // The name of memory i is entry i of g_amMemoryTextInfo; the motion lengths follow from
        // entry kT2840MemoryCount on. Reordering that table would put texts in the wrong rows.
        CEfControl* name = EfGetControlByName(g_amMemoryTextInfo[i].m_szName);
        if (!memory || !name) continue;
        char text[256];
        FormatProgramName(memory->GetProgramNumber(), memory->GetProgramCategory(), text, sizeof text);
        T2840ShowText(name, text);
    }
}

void CT2840ProgramMemoryLayer::UpdateProgramMemoryPadMotionLength() {
    for (int i = 0; i < kT2840MemoryCount; ++i) {
        CT2840ProgramMemoryData* memory = GetProgramMemoryData(i);
        CEfControl* motion = EfGetControlByName(g_amMemoryTextInfo[kT2840MemoryCount + i].m_szName);
        if (!memory || !motion) continue;
        char text[64];
        // Milliseconds become seconds with one decimal: 1530 shows as "1.5 sec" and 1960 as "2.0
        // sec".
        std::snprintf(text, sizeof text, "%.1f sec",
                      double(float(memory->GetPadMotionLengthByMSec()) / 1000.0f));
        T2840ShowText(motion, text);
    }
}

// Selecting changes only the page, so the document is not marked modified. The clip keeps
// m_iSelectedMemory a valid index for the Edit commands.
void CT2840ProgramMemoryLayer::SelectMemory(int memory) {
    m_iSelectedMemory = ClipInt(memory, 0, kT2840MemoryCount - 1);
    UpdateProgramMemoryNumberButton();
}

// The shared end of both kinds of drop. Every row is refreshed because an exchange changes the
// source's row as well as the target's.
void CT2840ProgramMemoryLayer::MemoryReplaced(int memory, const tagT2840Touched& touched) {
    SetDocumentModified(touched);
    m_iSelectedMemory = ClipInt(memory, 0, kT2840MemoryCount - 1);
    UpdateAll();
}

// ---- the controls ----

void CT2840ProgramMemoryLayer::OnButtonPressed(CEfControl* control) {
    T2840ReleaseMouse();
    if (!control) return;
    const tagEfControlInformation* info = control->GetControlInformation();
    if (info->m_iKind == kT2840MemoryKindButton) {
        // The release that ended a drag from the button chooses nothing.
        if (T2840IsButtonDragTracking(control))
            T2840SetButtonDragTracking(control, false);
        else
            SelectMemory(info->m_iIndex);
        return;
    }
    // The other buttons are told apart by control name, so these strings must match the names in
    // g_amMemoryButtonInfo; a button with another name does nothing.
    if (control->IsName("BtnLoad"))
        ExecuteLoad();
    else if (control->IsName("BtnSave"))
        ExecuteSave();
    else if (control->IsName("BtnReceive"))
        ExecuteReceive();
    else if (control->IsName("BtnTransmit"))
        ExecuteTransmit();
}

// For names and motion lengths the base class handles the press first, then the page acts and
// answers true whatever the base answered. Pressing a name opens its menu without selecting that
// memory; pressing a motion length selects it.
bool CT2840ProgramMemoryLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
    CEfControl* pressed = ControlOf(control);
    if (pressed) {
        const tagEfControlInformation* info = pressed->GetControlInformation();
        if (info->m_iKind == kT2840MemoryKindName) {
            CT2840LayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
            OpenProgramMenu(pressed, info->m_iIndex);
            return true;
        }
        if (info->m_iKind == kT2840MemoryKindMotion) {
            CT2840LayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
            SelectMemory(info->m_iIndex);
            return true;
        }
    }
    return CT2840LayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
}

void CT2840ProgramMemoryLayer::OpenProgramMenu(CEfControl* name, int memory) {
    CT2840ProgramMemoryData* data = GetProgramMemoryData(memory);
    if (!data) return;
    const tagHfcRect& r = name->GetHfcControl()->GetRect();
    const int current = data->GetProgramNumber();
    CT2840ProgramMemoryMenu menu;
    menu.SetSelectedItem(current);
    // The name's rectangle is relative to the layer, so the layer's origin is added: a layer at
    // left 20 and a name at left 100 open the menu at x = 120.
    const int chosen = menu.Execute(GetRect().left + r.left, GetRect().top + r.top, GetPageWindow());
    // A stored number outside the list is shown as its nearest entry; choosing that entry is no
    // change.
    if (chosen < 0 || chosen == ClipInt(current, 0, CountOf("ProgramName") - 1)) return;
    data->SetParameter(EfMakeId(0, -1, -1, -1, -1), chosen);
    SetDocumentModified(tagT2840Touched::Memory(memory));
    UpdateProgramMemoryName();
}

// For a name the value is the wheel's raw delta, not a program number. The base class is told of
// the change as well, whichever control sent it.
void CT2840ProgramMemoryLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
    CEfControl* reporting = ControlOf(control);
    if (reporting && reporting->GetControlInformation()->m_iKind == kT2840MemoryKindName)
        OnProgramMemoryNameMouseWheel(reporting, reporting->GetControlInformation()->m_iIndex, value);
    CT2840LayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void CT2840ProgramMemoryLayer::OnProgramMemoryNameMouseWheel(CEfControl*, int memory, int delta) {
    CT2840ProgramMemoryData* data = GetProgramMemoryData(memory);
    if (!data) return;
    const int program = data->GetParameter(EfMakeId(0, -1, -1, -1, -1));
    // A step is one program whatever the size of the delta, and a delta of 0 counts as down. With
    // 100 programs, stepping up from 99 gives 100, clipped back to 99; stepping down from 0 gives
    // -1, clipped to 0.
    const int stepped = delta < 1 ? program - 1 : program + 1;
    data->SetParameter(EfMakeId(0, -1, -1, -1, -1), ClipInt(stepped, 0, CountOf("ProgramName") - 1));
    SetDocumentModified(tagT2840Touched::Memory(memory));
    UpdateProgramMemoryName();
}

// ---- the operations on all eight ----

void CT2840ProgramMemoryLayer::ExecuteLoad() {
    // The guard is a local, so it lasts for the whole operation, dialogs included. When Show
    // answers false, the operation ends before anything is touched.
    CT2840DialogFlag guard;
    CT2840ProgramMemorySet* set = GetProgramMemorySet();
    CT2840HostState* host = GetT2840HostState();
    if (!guard.Show() || !set || !host) return;
    // No path returns between this and the unlocking below, so a cancelled or failed load releases
    // the lock too. A step added in between must keep to that.
    host->SetFileLock(true);
    CT2840ProgramMemoryDataIO io;
    // Only a completed load marks the document changed and redraws names and lengths. The memory
    // buttons need no refresh, as the selection stays where it was.
    if (io.FileOpen(set, GetPageWindow()) == CEfFileIO::kResultDone) {
        MarkDocumentChanged("Load", tagT2840Touched::Memories());
        UpdateProgramMemoryName();
        UpdateProgramMemoryPadMotionLength();
    }
    host->SetFileLock(false);
}

void CT2840ProgramMemoryLayer::ExecuteSave() {
    CT2840DialogFlag guard;
    CT2840ProgramMemorySet* set = GetProgramMemorySet();
    CT2840HostState* host = GetT2840HostState();
    if (!guard.Show() || !set || !host) return;
    host->SetFileLock(true);
    CT2840ProgramMemoryDataIO io;
    // Saving alters no memory, so nothing is marked or redrawn, whatever the outcome.
    io.FileSaveAs(set, GetPageWindow());
    host->SetFileLock(false);
}

void CT2840ProgramMemoryLayer::ExecuteReceive() {
    CT2840DialogFlag guard;
    CT2840ProgramMemorySet* set = GetProgramMemorySet();
    if (!guard.Show() || !set) return;
    // The memories are marked as changed and their rows reread only when the transfer reports
    // success. No file is involved, so the host's file lock is not taken.
    if (T2840Receive(*set)) {
        MarkDocumentChanged("Receive", tagT2840Touched::Memories());
        UpdateProgramMemoryName();
        UpdateProgramMemoryPadMotionLength();
    }
}

void CT2840ProgramMemoryLayer::ExecuteTransmit() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    CT2840HostState* host = GetT2840HostState();
    CT2840PreferencesData* preferences = host ? host->GetPreferencesData() : nullptr;
    // The question is asked only when the preference is on, and any answer but yes ends the
    // operation before data is sent.
    if (preferences && preferences->GetWarnBeforeTransmit()) {
        CT2840MessageBox box;
        if (box.Execute(kKeyWarningProgramMemory, CT2840MessageBox::kStyleConfirmation, GetPageWindow()) !=
            CT2840MessageBox::kAnswerYes)
            return;
    }
    // The set is looked up only now, after the box has closed, so it is the one the document holds
    // at the moment of sending.
    if (CT2840ProgramMemorySet* set = GetProgramMemorySet()) T2840Transmit(*set);
}

// ---- clipboard ----

bool CT2840ProgramMemoryLayer::CopyToClipboard() {
    CT2840ProgramMemoryData* memory = GetProgramMemoryData(m_iSelectedMemory);
    if (!memory) return false;
    std::vector<unsigned char> image(size_t(memory->GetBlockSize()));
    // The image must be complete before the clipboard is touched: when GetBlockData fails, the
    // second call is not made and the clipboard keeps its contents.
    return memory->GetBlockData(image.data(), int(image.size()), m_iSelectedMemory) &&
           T2840PutOnClipboard(kBlockType, image.data(), int32_t(image.size()));
}

void CT2840ProgramMemoryLayer::OnHostMenuEditCopy() {
    CopyToClipboard();
}

void CT2840ProgramMemoryLayer::OnHostMenuEditCut() {
    // The memory is cleared only once its image is safe on the clipboard.
    if (CopyToClipboard()) OnHostMenuEditClear();
}

// Also the second half of Cut. The memory returns to the state Init gives it, so its row shows
// that program and length rather than going blank; the selection does not move.
void CT2840ProgramMemoryLayer::OnHostMenuEditClear() {
    CT2840ProgramMemoryData* memory = GetProgramMemoryData(m_iSelectedMemory);
    if (!memory) return;
    memory->Init(m_iSelectedMemory);
    UpdateAll();
    SetDocumentModified(tagT2840Touched::Memory(m_iSelectedMemory));
}

void CT2840ProgramMemoryLayer::OnHostMenuEditPaste() {
    CT2840ProgramMemoryData* memory = GetProgramMemoryData(m_iSelectedMemory);
    std::vector<unsigned char> image;
    // The image goes into the memory selected now, whichever one it was copied from. If it cannot
    // be read or SetBlockData refuses it, the page neither redraws nor marks anything.
    if (!memory || !T2840ReadClipboard(kBlockType, kMaxBlockSize, &image)) return;
    if (!memory->SetBlockData(image.data(), int(image.size()))) return;
    UpdateAll();
    SetDocumentModified(tagT2840Touched::Memory(m_iSelectedMemory));
}

// ---- drags ----

bool CT2840ProgramMemoryLayer::OnControlTrackDrag(CEfControl* control, int x, int y) {
    if (!control || control->GetControlType() != 1 ||
        control->GetControlInformation()->m_iKind != kT2840MemoryKindButton)
        return false;
    // The drag carries the memory of the button pressed, which need not be the selected one. Its
    // index is given to GetBlockData because OnDropSwap later reads the source memory from the
    // block.
    const int index = control->GetControlInformation()->m_iIndex;
    CT2840ProgramMemoryData* memory = GetProgramMemoryData(index);
    if (!memory) return false;
    std::vector<unsigned char> image(size_t(memory->GetBlockSize()));
    if (!memory->GetBlockData(image.data(), int(image.size()), index)) return false;
    T2840TrackButtonDrag(this, control, kBlockType, image.data(), int32_t(image.size()), x, y);
    // A drag selects nothing by itself, so the buttons are set back to the selection once the
    // tracking call returns.
    UpdateProgramMemoryNumberButton();
    return true;
}

// Enter, move and drop all ask here, so a button that signals acceptance during the drag also
// takes the drop. The effect pointer may be null when only the answer matters.
bool CT2840ProgramMemoryLayer::AcceptsDrag(CHfcControl* control, CHfcDragFlavor* flavor, int modifiers,
                                           int* effect) {
    CEfControl* target = ControlOf(control);
    if (!target || target->GetControlType() != 1 ||
        target->GetControlInformation()->m_iKind != kT2840MemoryKindButton ||
        T2840FindDragRecord(flavor, kBlockType) < 0)
        return false;
    if (effect) *effect = T2840IsCopyDrag(modifiers) ? kT2840DragCopy : kT2840DragMove;
    return true;
}

bool CT2840ProgramMemoryLayer::OnHfcCtrlDragTrackingEnterControl(CHfcControl* control, CHfcDragFlavor* flavor,
                                                                 int, int, int modifiers, int* effect) {
    return AcceptsDrag(control, flavor, modifiers, effect);
}

bool CT2840ProgramMemoryLayer::OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor,
                                                              int, int, int modifiers, int* effect) {
    return AcceptsDrag(control, flavor, modifiers, effect);
}

bool CT2840ProgramMemoryLayer::OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int, int,
                                                    int modifiers, int* effect) {
    // No effect is asked for, because the one reported below follows from what was really done. A
    // true answer also guarantees that ControlOf gives a memory button on the next line.
    if (!AcceptsDrag(control, flavor, modifiers, nullptr)) return false;
    const int target = ControlOf(control)->GetControlInformation()->m_iIndex;
    // Exchanged when the drag began on this page, else copied.
    if (GetPressedControlIndex() != -1 && !T2840IsCopyDrag(modifiers)) {
        OnDropSwap(target, flavor);
        if (effect) *effect = kT2840DragMove;
    } else {
        OnDropCopy(target, flavor);
        if (effect) *effect = kT2840DragCopy;
    }
    return true;
}

void CT2840ProgramMemoryLayer::OnDropSwap(int target, CHfcDragFlavor* flavor) {
    CT2840ProgramMemoryData* to = GetProgramMemoryData(target);
    std::vector<unsigned char> image;
    // Both memories change, or neither: the dragged block is checked before the source takes
    // the target's program.
    if (!to || !T2840ReadDragRecord(flavor, kBlockType, kMaxBlockSize, &image) ||
        !to->IsBlockDataValid(image.data(), int(image.size())))
        return;
    const int source = MemoryOfBlock(image);
    CT2840ProgramMemoryData* from = GetProgramMemoryData(source);
    // The source must take the target's data before the target is overwritten; in the other order
    // it would only get its own data back. A memory dropped on itself, or a block whose index
    // names no memory, has nothing to exchange.
    if (from && from != to) from->Assign(to);
    to->SetBlockData(image.data(), int(image.size()));
    // The name is given before MemoryReplaced reports the change, so it is in place for that step.
    // It is "Swap" only when two memories took part.
    if (CT2840HostState* host = GetT2840HostState()) host->NameNextStep(from && from != to ? "Swap" : "Drop");
    tagT2840Touched touched = tagT2840Touched::Memory(target);
    // Both memories are reported when both changed: dropping memory 5 on memory 2 marks 2 and 5.
    if (from && from != to) touched = touched | tagT2840Touched::Memory(source);
    MemoryReplaced(target, touched);
}

void CT2840ProgramMemoryLayer::OnDropCopy(int target, CHfcDragFlavor* flavor) {
    CT2840ProgramMemoryData* to = GetProgramMemoryData(target);
    std::vector<unsigned char> image;
    // No separate validity check is needed as in OnDropSwap, since no other memory is altered
    // before SetBlockData answers. The index inside the block is not used, and the source keeps
    // its program.
    if (!to || !T2840ReadDragRecord(flavor, kBlockType, kMaxBlockSize, &image) ||
        !to->SetBlockData(image.data(), int(image.size())))
        return;
    if (CT2840HostState* host = GetT2840HostState()) host->NameNextStep("Drop");
    MemoryReplaced(target, tagT2840Touched::Memory(target));
}
