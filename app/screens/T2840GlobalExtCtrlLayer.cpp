/*
 * Shows what the external controllers send and lets the user select one, move assignments between
 * them and choose the XY pad's pattern. The selection lives in the host state and the assignments
 * in the global data; the buttons hold neither and are refilled from both by UpdateAllParameters.
 * Clipboard and drags share one record: a block read from the global data, turned into a byte
 * image tagged with kBlockType, and parsed again on arrival. An edit writes the data first, then
 * refreshes or announces, and marks the document last.
 */
#include "app/screens/T2840GlobalExtCtrlLayer.h"

#include <cstdio>
#include <vector>

#include "app/core/T2840HostState.h"
#include "app/data/T2840GlobalData.h"
#include "app/screens/T2840BlockTransfer.h"
#include "app/screens/T2840GlobalExtCtrlLayout.h"
#include "framework/controls/EfControlBitmapList.h"
#include "framework/core/EfResourceManager.h"
#include "framework/core/EfStringTable.h"
#include "platform/midi/HfcMidi.h"

namespace {

constexpr int kMessageDocumentChanged = 0;
constexpr int kMessageGlobalChanged = 3;
constexpr int kMessageExtCtrlChanged = 5;
constexpr const char* kBlockType = "ExtCtrlData";
// The pattern pop-up and its picture carry this same parameter number in the layout tables.
constexpr int kPatternParameter = 21;
// Assignments are 12 bytes; a record far larger is none of ours.
constexpr int32_t kMaxBlockSize = 4096;
// The switch controllers carry an assign type and a real-time assignment; the others send
// control changes only.
constexpr int kLastSwitchController = 13;

// Reads one field of a parameter: sub picks the field, and -1 stands in the id parts that are not
// used. The caller must have checked global for null.
int Parameter(CT2840GlobalData* global, int parameter, int sub) {
    return global->GetParameter(EfMakeId(parameter, sub, -1, -1, -1));
}

}  // namespace

CT2840GlobalExtCtrlLayer::CT2840GlobalExtCtrlLayer() {
    SetMyNameText("CT2840GlobalExtCtrlLayer");
}

CT2840GlobalExtCtrlLayer::~CT2840GlobalExtCtrlLayer() {
    // Destroyed here, while this class's overrides still apply; once this body ends, virtual calls
    // would reach only the base versions. The qualified name states which Destroy runs.
    if (IsCreated()) CT2840GlobalExtCtrlLayer::Destroy();
}

bool CT2840GlobalExtCtrlLayer::Create(int x, int y, int width, int height, CEfWindowBase* parent,
                                      int dataId) {
    return CreatePageLayer("BG_ExtCtrlEdit", x, y, width, height, parent, dataId);
}

bool CT2840GlobalExtCtrlLayer::OnCreate() {
    // One running id goes through the three creation calls, so their order fixes the ids: buttons
    // 0 to 16, the pop-up 17, the picture 18.
    int id = 0;
    CreateT2840TextButtons(g_amSelectorButtons, g_amSelectorButtonInfo, kT2840SelectorButtonCount, id,
                           nullptr);
    // The pad's two buttons are laid out with bound 0, so UpdateControllerSelector skips their
    // captions and these texts stay. The casts are there because SetPtrValue takes a non-const
    // pointer.
    if (CEfControl* pad = EfGetControlByName("A.PadXY"))
        pad->GetHfcControl()->SetPtrValue(const_cast<char*>("Pad Assign"), true);
    if (CEfControl* touch = EfGetControlByName("A.PadTouch"))
        touch->GetHfcControl()->SetPtrValue(const_cast<char*>("Pad Touch"), true);
    CreateT2840PopupParameters(g_amSelectorPatternPopup, g_amSelectorPatternPopupInfo, 1, id, nullptr);
    CreateControls<CEfControlBitmapList>(g_amSelectorPatternPicture, g_amSelectorPatternPictureInfo, 1, id,
                                         nullptr, CEfControlBitmapList::kType);
    // Values go in last, since the update walks the controls and looks them up by name.
    UpdateAllParameters(true);
    return true;
}

bool CT2840GlobalExtCtrlLayer::OnDestroy() {
    return CT2840LayerBase::OnDestroy();
}

int CT2840GlobalExtCtrlLayer::SelectedController() const {
    CT2840HostState* host = GetT2840HostState();
    // -1 matches no button's index (0 to 16), so without a host state no button is lit.
    return host ? host->GetCurrentExtCtrlController() : -1;
}

void CT2840GlobalExtCtrlLayer::OnEfAddLayer(bool) {
    // The data or the selection may have changed while the layer was away, so the controls are
    // filled again when it is added.
    UpdateAllParameters(false);
}

void CT2840GlobalExtCtrlLayer::OnEfRemoveLayer(bool) {
    LeaveAllTextEdit();
}

bool CT2840GlobalExtCtrlLayer::OnEfMessageReceived(CEfMessageManager*, tagEfMessage message,
                                                   CEfMessageManagerListener*) {
    if (message.m_iType == kMessageDocumentChanged || message.m_iType == kMessageGlobalChanged ||
        message.m_iType == kMessageExtCtrlChanged)
        UpdateAllParameters(true);
    return false;
}

void CT2840GlobalExtCtrlLayer::UpdateAllParameters(bool force) {
    UpdateControllerSelector(force);
    UpdateXyPadPattern(force);
}

void CT2840GlobalExtCtrlLayer::FormatAssignment(int controller, int parameter, char* buffer, int size) {
    CT2840GlobalData* global = GetGlobalData();
    if (!buffer || size < 1) return;
    // The caption is ended before the data is looked up, so without global data the caller gets an
    // empty string and not an unset buffer.
    buffer[0] = 0;
    if (!global) return;
    const int on = Parameter(global, parameter, 0);
    const int number = Parameter(global, parameter, 1);
    // These defaults make controllers 14 and up show either "---" or a control change number,
    // because their real-time and assign type fields are not read.
    int controlChange = 1, realTime = 0;
    if (controller <= kLastSwitchController) {
        controlChange = Parameter(global, parameter, 4);
        realTime = Parameter(global, parameter, 7);
    }
    // The order of the tests is the order of precedence: off hides everything, a real-time
    // assignment hides the number, and only then does the assign type decide how the number reads.
    // With number 7, a control change gives "#007", while assign type 0 gives a note name.
    if (!on) {
        std::snprintf(buffer, size_t(size), "---");
    } else if (realTime) {
        CEfStringTable* table = GetStringTable();
        const char* name = table ? table->GetString("ExtRealTimeAssign", realTime) : nullptr;
        // A missing table or entry leaves the caption empty; a null pointer must not reach "%s".
        std::snprintf(buffer, size_t(size), "%s", name ? name : "");
    } else if (controlChange) {
        std::snprintf(buffer, size_t(size), "#%03d", number);
    } else {
        NoteNumberToStr(buffer, number, size);
    }
}

void CT2840GlobalExtCtrlLayer::UpdateControllerSelector(bool) {
    const int selected = SelectedController();
    for (int i = 0; i < EfGetControlCount(); ++i) {
        CEfControl* button = EfGetControl(i);
        const tagEfControlInformation* info = button->GetControlInformation();
        // The loop runs over all controls of the layer, so the pattern's pop-up and picture, which
        // are of another kind and have index -1, are passed over here.
        if (info->m_iKind != kT2840SelectorKindController) continue;
        if (info->m_abFlags[kBoundFlag]) {
            char text[256];
            FormatAssignment(info->m_iIndex, info->m_iParameterNumber, text, sizeof text);
            button->GetHfcControl()->SetPtrValue(text, true);
        }
        // Set on every controller button, not just the new one, so the button selected before goes
        // dark in the same pass.
        button->SetValue(info->m_iIndex == selected ? 1 : 0, true);
    }
}

void CT2840GlobalExtCtrlLayer::UpdateXyPadPattern(bool) {
    CT2840GlobalData* global = GetGlobalData();
    if (!global) return;
    // The pattern has no sub-fields, hence -1 for sub. The pop-up and the picture take the same
    // value, so the two cannot show different patterns.
    const int pattern = Parameter(global, kPatternParameter, -1);
    if (CEfControl* popup = EfGetControlByName("P.PadPattern")) popup->SetValue(pattern, true);
    if (CEfControl* picture = EfGetControlByName("B.PadPattern")) picture->SetValue(pattern, true);
}

void CT2840GlobalExtCtrlLayer::OnButtonPressed(CEfControl* control) {
    // The mouse is released before any early return, so it also happens for other kinds of control
    // and after a drag.
    T2840ReleaseMouse();
    if (!control || control->GetControlInformation()->m_iKind != kT2840SelectorKindController) return;
    // The release that ended a drag from the button chooses nothing.
    if (T2840IsButtonDragTracking(control)) {
        // The mark is cleared here, so the next plain click on this button selects again.
        T2840SetButtonDragTracking(control, false);
        return;
    }
    OnControllerSelected(control->GetControlInformation()->m_iIndex);
}

void CT2840GlobalExtCtrlLayer::OnControllerSelected(int controller) {
    // The host shows the controller's page first, then stores it.
    if (CT2840HostState* host = GetT2840HostState()) host->SetCurrentExtCtrlController(controller);
    // Sent even without a host state. The buttons are not touched here: message 5 makes the
    // listening layers reload, and the drop handlers also refresh directly.
    T2840SendMessage(kMessageExtCtrlChanged, this);
}

void CT2840GlobalExtCtrlLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
    CEfControl* reporting = ControlOf(control);
    // Pattern changes end here and do not reach the base class; other controls are left to it.
    if (reporting && reporting->GetControlInformation()->m_iKind == kT2840SelectorKindPattern) {
        OnXyPadPatternSelected(value);
        return;
    }
    CT2840LayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void CT2840GlobalExtCtrlLayer::OnXyPadPatternSelected(int pattern) {
    CT2840GlobalData* global = GetGlobalData();
    if (!global) return;
    // An open text edit is ended before the data changes, as the other edits in this layer do.
    LeaveAllTextEdit();
    global->SetParameter(EfMakeId(kPatternParameter, -1, -1, -1, -1), pattern);
    // Choosing a pattern also selects the XY pad. This comes before the message, so that listeners
    // reloading on it find the pad as the current controller.
    if (CT2840HostState* host = GetT2840HostState())
        host->SetCurrentExtCtrlController(CT2840GlobalData::kControllerXyPad);
    T2840SendMessage(kMessageExtCtrlChanged, this);
    SetDocumentModified(tagT2840Touched::Global());
}

void CT2840GlobalExtCtrlLayer::AssignmentChanged() {
    UpdateAllParameters(false);
    T2840SendMessage(kMessageExtCtrlChanged, this);
    SetDocumentModified(tagT2840Touched::Global());
}

// ---- clipboard ----

bool CT2840GlobalExtCtrlLayer::CopyToClipboard(int controller) {
    CT2840GlobalData* global = GetGlobalData();
    tagT2840ExtAssignBlock block;
    unsigned char image[tagT2840ExtAssignBlock::kImageSize];
    // Each step needs the one before it, and the clipboard is touched only when the block was read
    // and turned into a full image. A failure at any step gives false and leaves the clipboard as
    // it was.
    return global && global->GetExtCtrlData(&block, controller) && block.ToImage(image, sizeof image) &&
           T2840PutOnClipboard(kBlockType, image, sizeof image);
}

void CT2840GlobalExtCtrlLayer::OnHostMenuEditCopy() {
    CopyToClipboard(SelectedController());
}

void CT2840GlobalExtCtrlLayer::OnHostMenuEditCut() {
    CT2840GlobalData* global = GetGlobalData();
    if (!global) return;
    LeaveAllTextEdit();
    // The assignment goes back to its default only once it is safe on the clipboard (the XY pad's
    // is never copied, so it is never cut either).
    if (!CopyToClipboard(SelectedController())) return;
    // Cut and clear share this reset; cut reaches it only after the copy has succeeded.
    global->InitExtCtrlData(SelectedController());
    AssignmentChanged();
}

void CT2840GlobalExtCtrlLayer::OnHostMenuEditPaste() {
    CT2840GlobalData* global = GetGlobalData();
    if (!global) return;
    LeaveAllTextEdit();
    std::vector<unsigned char> image;
    tagT2840ExtAssignBlock block;
    // The record must be of this type and within the size limit, then parse as a block, then be
    // accepted for the selected controller. If one step fails, nothing is announced and the
    // document is not marked.
    if (!T2840ReadClipboard(kBlockType, kMaxBlockSize, &image) ||
        !tagT2840ExtAssignBlock::FromImage(image.data(), int(image.size()), &block) ||
        !global->SetExtCtrlData(SelectedController(), &block))
        return;
    AssignmentChanged();
}

void CT2840GlobalExtCtrlLayer::OnHostMenuEditClear() {
    CT2840GlobalData* global = GetGlobalData();
    if (!global) return;
    LeaveAllTextEdit();
    // No type test and no copy come first, so clearing also applies to controllers whose
    // assignment cannot be copied.
    global->InitExtCtrlData(SelectedController());
    AssignmentChanged();
}

// ---- drags ----

bool CT2840GlobalExtCtrlLayer::OnControlTrackDrag(CEfControl* control, int x, int y) {
    if (!control || control->GetControlInformation()->m_iKind != kT2840SelectorKindController) return false;
    const int index = control->GetControlInformation()->m_iIndex;
    const int type = CT2840GlobalData::GetControllerType(index);
    // Only switches and sliders take part in drags. False leaves the movement unhandled; true
    // claims it even when OnTrackDragExtCtrlData finds no data to send.
    if (type != CT2840GlobalData::kTypeSwitch && type != CT2840GlobalData::kTypeSlider) return false;
    OnTrackDragExtCtrlData(control, index, x, y);
    return true;
}

void CT2840GlobalExtCtrlLayer::OnTrackDragExtCtrlData(CEfControl* control, int index, int x, int y) {
    CT2840GlobalData* global = GetGlobalData();
    tagT2840ExtAssignBlock block;
    unsigned char image[tagT2840ExtAssignBlock::kImageSize];
    // The image is built from the data at this moment, so the drag carries the stored assignment
    // and not the button's caption.
    if (!global || !global->GetExtCtrlData(&block, index) || !block.ToImage(image, sizeof image)) return;
    T2840TrackButtonDrag(this, control, kBlockType, image, sizeof image, x, y);
    // Captions and lit states are set again from the data and the host's selection once the
    // tracking call returns.
    UpdateControllerSelector(false);
}

bool CT2840GlobalExtCtrlLayer::ReadDragBlock(CHfcDragFlavor* flavor, tagT2840ExtAssignBlock* block) {
    std::vector<unsigned char> image;
    // Finding a record of the right type and size is not enough: it must also parse. The block is
    // meaningful only when this returns true.
    return T2840ReadDragRecord(flavor, kBlockType, kMaxBlockSize, &image) &&
           tagT2840ExtAssignBlock::FromImage(image.data(), int(image.size()), block);
}

bool CT2840GlobalExtCtrlLayer::IsFlavorGlobalData(CHfcControl* control, CHfcDragFlavor* flavor) {
    CEfControl* target = ControlOf(control);
    // This only finds a record by type, without parsing it; AcceptsDrag reads its contents
    // afterwards.
    return target && target->GetControlInformation()->m_iKind == kT2840SelectorKindController &&
           T2840FindDragRecord(flavor, kBlockType) >= 0;
}

int CT2840GlobalExtCtrlLayer::GetFlavorControllerType(CHfcDragFlavor* flavor) {
    tagT2840ExtAssignBlock block;
    return ReadDragBlock(flavor, &block) ? block.iType : -1;
}

bool CT2840GlobalExtCtrlLayer::AcceptsDrag(CHfcControl* control, CHfcDragFlavor* flavor, int modifiers,
                                           int* effect) {
    if (!IsFlavorGlobalData(control, flavor)) return false;
    // ControlOf can be dereferenced here because IsFlavorGlobalData has already ruled out null.
    const int type =
        CT2840GlobalData::GetControllerType(ControlOf(control)->GetControlInformation()->m_iIndex);
    // Kinds must match exactly: a slider's assignment is refused over a switch and the reverse. A
    // record that does not parse yields -1 as its kind.
    if ((type != CT2840GlobalData::kTypeSwitch && type != CT2840GlobalData::kTypeSlider) ||
        type != GetFlavorControllerType(flavor))
        return false;
    if (effect) *effect = T2840IsCopyDrag(modifiers) ? kT2840DragCopy : kT2840DragMove;
    return true;
}

bool CT2840GlobalExtCtrlLayer::OnHfcCtrlDragTrackingEnterControl(CHfcControl* control, CHfcDragFlavor* flavor,
                                                                 int, int, int modifiers, int* effect) {
    // Entering and moving ask the same question, with the modifiers passed each time, so the
    // effect follows a key pressed or let go in mid-drag.
    return AcceptsDrag(control, flavor, modifiers, effect);
}

bool CT2840GlobalExtCtrlLayer::OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor,
                                                              int, int, int modifiers, int* effect) {
    return AcceptsDrag(control, flavor, modifiers, effect);
}

bool CT2840GlobalExtCtrlLayer::OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int, int,
                                                    int modifiers, int* effect) {
    // Tested again at the drop, with no effect requested: it is set below from the action taken,
    // whereas AcceptsDrag goes by the modifiers alone.
    if (!AcceptsDrag(control, flavor, modifiers, nullptr)) return false;
    const int target = ControlOf(control)->GetControlInformation()->m_iIndex;
    // Exchanged when the drag began on one of this layer's buttons, else copied.
    if (GetPressedControlIndex() != -1 && !T2840IsCopyDrag(modifiers)) {
        OnDropSwapExtCtrlData(target, flavor);
        if (effect) *effect = kT2840DragMove;
    } else {
        OnDropCopyExtCtrlData(target, flavor);
        if (effect) *effect = kT2840DragCopy;
    }
    return true;
}

void CT2840GlobalExtCtrlLayer::OnDropSwapExtCtrlData(int target, CHfcDragFlavor* flavor) {
    CT2840GlobalData* global = GetGlobalData();
    tagT2840ExtAssignBlock dropped, replaced;
    // The target's own assignment is read before anything is written, because the second write
    // below replaces it.
    if (!global || !ReadDragBlock(flavor, &dropped) || !global->GetExtCtrlData(&replaced, target)) return;
    // Both controllers change, or neither: each must take the other's kind of assignment before
    // either is written.
    const int source = dropped.iIndex;
    if (CT2840GlobalData::GetControllerType(source) != replaced.iType ||
        CT2840GlobalData::GetControllerType(target) != dropped.iType)
        return;
    // Dragging controller 4 onto 6: dropped holds 4's assignment and iIndex 4, replaced holds 6's.
    // Controller 4 is given replaced, then 6 is given dropped.
    global->SetExtCtrlData(source, &replaced);
    global->SetExtCtrlData(target, &dropped);
    // The target becomes the selected controller, so the layers that reload show the assignment
    // that has just arrived.
    OnControllerSelected(target);
    UpdateAllParameters(false);
    MarkDocumentChanged("Swap", tagT2840Touched::Global());
}

void CT2840GlobalExtCtrlLayer::OnDropCopyExtCtrlData(int target, CHfcDragFlavor* flavor) {
    CT2840GlobalData* global = GetGlobalData();
    tagT2840ExtAssignBlock dropped;
    // Unlike the swap, a copy ignores the index inside the record, so the source may be a
    // controller elsewhere. SetExtCtrlData decides whether the target takes it; a refusal ends the
    // drop before the selection moves.
    if (!global || !ReadDragBlock(flavor, &dropped) || !global->SetExtCtrlData(target, &dropped)) return;
    OnControllerSelected(target);
    UpdateAllParameters(false);
    MarkDocumentChanged("Drop", tagT2840Touched::Global());
}
