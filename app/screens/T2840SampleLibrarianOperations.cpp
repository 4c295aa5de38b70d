// The Sample Librarian's operations on whole samples: import, export, Normalize, receive and
// transmit of one bank, the clipboard, banks dragged onto banks and files dropped on them.
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/audio/T2840AiffExporter.h"
#include "app/audio/T2840AudioEngine.h"
#include "app/audio/T2840ExternalSampleImporter.h"
#include "app/audio/T2840TapTempoQueue.h"
#include "app/audio/T2840WaveExporter.h"
#include "app/audio/T2840ZQ7SampleExporter.h"
#include "app/core/T2840DialogFlag.h"
#include "app/core/T2840HostState.h"
#include "app/core/T2840PreferencesData.h"
#include "app/core/T2840StringTable.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840DataTransfer.h"
#include "app/screens/T2840Button.h"
#include "app/screens/T2840MainWindow.h"
#include "app/screens/T2840MessageBox.h"
#include "app/screens/T2840SampleLibrarianLayer.h"
#include "app/screens/T2840SampleLibrarianLayout.h"
#include "framework/controls/EfControlButton.h"
#include "framework/core/EfFileList.h"
#include "framework/data/EfClipboardTypeManager.h"
#include "framework/data/EfFileIO.h"
#include "framework/ui/EfPopupMenu.h"
#include "platform/core/HfcFile.h"
#include "platform/core/HfcUtil.h"
#include "platform/ui/HfcBmp.h"
#include "platform/ui/HfcClipboard.h"
#include "platform/ui/HfcDragFlavor.h"
#include "platform/ui/HfcMouse.h"
#include "platform/ui/HfcOffscreenContext.h"

namespace {

constexpr int kMessageFileDropped = 6;
constexpr int kMessageStopPreview = 7;

// The questions before a bank is sent.
constexpr unsigned kKeyWarningSample = 29;
constexpr unsigned kKeyWarningSystem = 34;

// A bank's image is a few megabytes; more than this is no image of ours.
constexpr int32_t kMaxBlockSize = 32 * 1024 * 1024;

// The drag effects.
constexpr int kEffectNone = 0;
constexpr int kEffectMove = 1;
constexpr int kEffectCopy = 2;

int32_t SampleType() {
    return GetClipboardType("SampleData");
}

// Ctrl (the habit here) or Alt (the unit's own) copies a dragged bank instead of moving it.
bool CopyModifier(int modifiers) {
    return (modifiers & (2 | 4)) != 0;
}

void SendPageMessage(tagEfMessage message, CEfMessageManagerListener* sender) {
    if (CEfMessageManager* manager = GetMessageManager()) manager->SendMessage(message, sender);
}

CHfcWindow* MainWindow() {
    CT2840HostState* host = GetT2840HostState();
    return host ? host->GetDialogParent() : nullptr;
}

// A sample made from a bank image, ready to be handed to a bank; null when the image is refused
// or there is no room for its audio. Nothing of the document is touched.
std::unique_ptr<CT2840SampleData, void (*)(CT2840SampleData*)> SampleFromImage(const void* image, int size) {
    auto release = [](CT2840SampleData* sample) { EfRelease(sample); };
    std::unique_ptr<CT2840SampleData, void (*)(CT2840SampleData*)> sample(new (std::nothrow) CT2840SampleData,
                                                                          release);
    if (sample && !sample->SetBlockData(image, size)) sample.reset();
    return sample;
}

// A copy of a bank; null without room.
std::unique_ptr<CT2840SampleData, void (*)(CT2840SampleData*)> CopyOf(CT2840SampleData* bank) {
    auto release = [](CT2840SampleData* sample) { EfRelease(sample); };
    std::unique_ptr<CT2840SampleData, void (*)(CT2840SampleData*)> sample(new (std::nothrow) CT2840SampleData,
                                                                          release);
    if (sample && !sample->Assign(bank)) sample.reset();
    return sample;
}

// The data of a flavor record, or empty when it is no image size of ours.
std::vector<unsigned char> RecordData(CHfcDragFlavor* flavor, int index) {
    const int32_t size = flavor->GetDataSize(index);
    std::vector<unsigned char> data;
    if (size <= 0 || size > kMaxBlockSize) return data;
    try {
        data.resize(size_t(size));
    } catch (...) {
        return {};
    }
    if (!flavor->GetData(index, data.data(), size)) data.clear();
    return data;
}

// A bank's image, its second word naming the bank; empty when it cannot be made.
std::vector<unsigned char> ImageOf(CT2840SampleData* sample, int bank) {
    std::vector<unsigned char> image;
    if (!sample) return image;
    try {
        image.resize(size_t(sample->GetBlockSize()));
    } catch (...) {
        return {};
    }
    if (!sample->GetBlockData(image.data(), int(image.size()), bank)) image.clear();
    return image;
}

// One question with Yes and No; Yes without asking when its warning is switched off.
bool Confirm(unsigned key, bool ask) {
    if (!ask) return true;
    CT2840MessageBox box;
    return box.Execute(key, CT2840MessageBox::kStyleConfirmation, MainWindow()) ==
           CT2840MessageBox::kAnswerYes;
}

}  // namespace

bool CT2840SampleLibrarianLayer::IsBusy() {
    CT2840HostState* host = GetT2840HostState();
    return !host || host->IsDialogShown() || host->GetFileLock();
}

// ---- import and export ----

void CT2840SampleLibrarianLayer::ExecuteImport() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    CT2840SampleData* sample = CurrentSample();
    CT2840HostState* host = GetT2840HostState();
    if (!sample || !host) return;
    host->SetFileLock(true);
    CT2840ExternalSampleImporter importer;
    if (importer.Import(sample, GetParentWindow()) == CEfFileIO::kResultDone) {
        host->MarkChanged("Import", tagT2840Touched::Bank(GetSampleBankNumber()));
        RefreshBank(sample);
    }
    host->SetFileLock(false);
}

void CT2840SampleLibrarianLayer::ExecuteExport() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    CT2840SampleData* sample = CurrentSample();
    CT2840HostState* host = GetT2840HostState();
    CT2840StringTable* strings = GetT2840StringTable();
    CEfControl* button = EfGetControlByName("BtnWaveExport");
    if (!sample || !host || !button) return;
    CEfPopupMenu menu;
    if (!menu.Create(0)) return;
    for (int i = 0; i < 3; ++i) {
        const char* text = strings ? strings->GetString("IF-ExportButtonMenu", i) : nullptr;
        menu.InsertItem(i, text ? text : "", 0);
    }
    // The menu's top-left corner on the button's.
    const tagHfcRect& r = button->GetHfcControl()->GetRect();
    const int chosen = menu.TrackPopup(r.left + GetRect().left, r.top + GetRect().top, GetParentWindow(), 0);
    menu.Destroy();
    host->SetFileLock(true);
    switch (chosen) {
        case 0: {
            CT2840ZQ7SampleExporter exporter;
            exporter.Export(sample, GetParentWindow());
            // The device's form is 48 kHz: a bank converted for it stays so, a step of its own.
            host->RecordConversion();
            break;
        }
        case 1: {
            CT2840WaveExporter exporter;
            exporter.Export(sample, GetParentWindow());
            break;
        }
        case 2: {
            CT2840AiffExporter exporter;
            exporter.Export(sample, GetParentWindow());
            break;
        }
        default:
            break;
    }
    host->SetFileLock(false);
}

void CT2840SampleLibrarianLayer::ExecuteWaveEdit(int x, int y) {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    CEfControl* graph = EfGetControlByName("WaveGraph");
    CT2840StringTable* strings = GetT2840StringTable();
    if (!CurrentSample() || !graph) return;
    CEfPopupMenu menu;
    if (!menu.Create(0)) return;
    const char* text = strings ? strings->GetString("WE-Normalize", 0) : nullptr;
    menu.InsertItem(0, text ? text : "", 0);
    const tagHfcRect& r = graph->GetHfcControl()->GetRect();
    const int chosen =
        menu.TrackPopup(r.left + GetRect().left + x, r.top + GetRect().top + y, GetParentWindow(), 0);
    menu.Destroy();
    if (chosen == 0) ExecuteNormalize();
}

void CT2840SampleLibrarianLayer::ExecuteNormalize() {
    CT2840AudioEngine* engine = GetAudioEngine();
    CT2840SampleData* sample = CurrentSample();
    if (!engine || !sample) return;
    sample->ExecuteNormalize();
    if (CT2840HostState* host = GetT2840HostState())
        host->MarkChanged("Normalize", tagT2840Touched::Bank(GetSampleBankNumber()));
    engine->SetEfAudioData(sample);
    UpdateSampleGraph();
}

// ---- the bank over MIDI ----

void CT2840SampleLibrarianLayer::ExecuteSampleReceive() {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    CT2840SampleData* sample = CurrentSample();
    if (!sample) return;
    // Delivered once the transfer dispatches events.
    SendPageMessage(EfMakeMessage(kMessageStopPreview, -1, -1, -1, -1), this);
    if (T2840Receive(*sample, GetSampleBankNumber()))
        if (CT2840HostState* host = GetT2840HostState())
            host->MarkChanged("Receive", tagT2840Touched::Bank(GetSampleBankNumber()));
    RefreshBank(sample);
}

void CT2840SampleLibrarianLayer::ExecuteSampleTransmit() {
    // One guard from the first question to the end of the transfer, as for all data, so that
    // nothing (a drop, an open, a quit) can change the bank between the answer and its sending.
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    CT2840HostState* host = GetT2840HostState();
    const CT2840PreferencesData* preferences = host ? host->GetPreferencesData() : nullptr;
    const uint32_t version = HfcGetSystemVersion();
    if (version >= 0x1070 && version <= 0x107F &&
        !Confirm(kKeyWarningSystem, !preferences || preferences->GetWarnBeforeTransmitMacOSX7()))
        return;
    if (!Confirm(kKeyWarningSample, !preferences || preferences->GetWarnBeforeTransmit())) return;
    CT2840SampleData* sample = CurrentSample();
    if (!sample) return;
    SendPageMessage(EfMakeMessage(kMessageStopPreview, -1, -1, -1, -1), this);
    // A 44.1 kHz bank is converted first; the engine then plays what was sent.
    const bool sent = T2840Transmit(*sample, GetSampleBankNumber());
    // The conversion stays in the document, sent or not: a step of its own.
    if (host) host->RecordConversion();
    if (sent)
        if (CT2840AudioEngine* engine = GetAudioEngine()) engine->SetEfAudioData(sample);
}

// ---- the clipboard ----

bool CT2840SampleLibrarianLayer::CopyToClipboard() {
    const int32_t type = SampleType();
    const std::vector<unsigned char> image = ImageOf(CurrentSample(), GetSampleBankNumber());
    if (image.empty() || type == -1) return false;
    CHfcClipboard clipboard;
    clipboard.Open(nullptr);
    const bool put = clipboard.SetData(uint32_t(type), image.data(), int32_t(image.size()));
    clipboard.Close();
    return put;
}

void CT2840SampleLibrarianLayer::OnHostMenuEditCopy() {
    CopyToClipboard();
}

void CT2840SampleLibrarianLayer::OnHostMenuEditCut() {
    // The bank is cleared only once its image is safe on the clipboard.
    if (CopyToClipboard()) OnHostMenuEditClear();
}

void CT2840SampleLibrarianLayer::OnHostMenuEditClear() {
    CT2840SampleData* sample = CurrentSample();
    if (!sample) return;
    sample->Clear();
    UpdateBank();
    if (CT2840AudioEngine* engine = GetAudioEngine()) engine->SetEfAudioData(sample);
    if (CT2840HostState* host = GetT2840HostState())
        host->NoteChange(tagT2840Touched::Bank(GetSampleBankNumber()));
}

void CT2840SampleLibrarianLayer::OnHostMenuEditPaste() {
    CT2840SampleData* sample = CurrentSample();
    const int32_t type = SampleType();
    if (!sample || type == -1) return;
    CHfcClipboard clipboard;
    clipboard.Open(nullptr);
    const int32_t size = clipboard.GetSize(uint32_t(type));
    std::vector<unsigned char> image;
    bool read = size > 0 && size <= kMaxBlockSize;
    if (read) {
        try {
            image.resize(size_t(size));
        } catch (...) {
            read = false;
        }
    }
    read = read && clipboard.GetData(uint32_t(type), image.data(), size);
    clipboard.Close();
    if (!read) return;
    // The bank's own image, as it stands, changes nothing: taken in, its play end would be
    // computed afresh, which a cleared bank does not hold.
    int32_t from = 0;  // the bank the image names, in the machine's order
    if (image.size() >= 8) std::memcpy(&from, image.data() + 4, 4);
    if (image == ImageOf(sample, from)) return;
    // The image becomes a sample on its own first: a refused or too large one leaves the bank
    // exactly as it was.
    auto pasted = SampleFromImage(image.data(), size);
    if (!pasted) return;
    sample->TakeOver(pasted.get());
    UpdateBank();
    if (CT2840AudioEngine* engine = GetAudioEngine()) engine->SetEfAudioData(sample);
    if (CT2840HostState* host = GetT2840HostState())
        host->NoteChange(tagT2840Touched::Bank(GetSampleBankNumber()));
}

// ---- dragging banks ----

bool CT2840SampleLibrarianLayer::IsBankButton(CHfcControl* control) {
    CEfControl* button = ControlOf(control);
    return button && button->GetControlType() == CEfControlButton::kType &&
           button->GetControlInformation()->m_iKind == kT2840SampleKindBank;
}

int CT2840SampleLibrarianLayer::FindSampleBlock(CHfcDragFlavor* flavor) {
    const int32_t type = SampleType();
    if (!flavor || type == -1) return -1;
    for (int i = 0; i < flavor->GetCount(); ++i)
        if (flavor->GetType(i) == uint32_t(type)) return i;
    return -1;
}

namespace {

// Why a dropped file is no sample to import, or null when it is one: a file of a kind the importer
// takes, there to read.
const char* SampleFileRefusal(const std::string& file) {
    if (CT2840ExternalSampleImporter::CheckExtension(ExtractFileName(file.c_str()).c_str()) ==
        CT2840ExternalSampleImporter::kKindUnknown)
        return "left alone: not a sample file";
    return CHfcFile::IsReadable(file.c_str()) ? nullptr : "could not be opened";
}

// The path of a drag's record when it is a sample to import; empty otherwise. One that is not
// there is not taken, so the drag's source hears that nothing was.
std::string ImportableFile(CHfcDragFlavor* flavor, int index) {
    std::string file;
    if (flavor->GetType(index) != CHfcDragFlavor::kTypeFile || !flavor->GetMacFSRef(index, &file)) return "";
    return SampleFileRefusal(file) ? "" : file;
}

}  // namespace

int CT2840SampleLibrarianLayer::FindSampleFile(CHfcDragFlavor* flavor, std::string* path) {
    if (!flavor) return -1;
    for (int i = 0; i < flavor->GetCount(); ++i) {
        const std::string file = ImportableFile(flavor, i);
        if (file.empty()) continue;
        if (path) *path = file;
        return i;
    }
    return -1;
}

int CT2840SampleLibrarianLayer::BankDropEffect(CHfcDragFlavor* flavor, int modifiers) {
    const int32_t type = SampleType();
    if (!flavor) return kEffectNone;
    // The first record that means something here decides.
    for (int i = 0; i < flavor->GetCount(); ++i) {
        if (type != -1 && flavor->GetType(i) == uint32_t(type))
            return CopyModifier(modifiers) ? kEffectCopy : kEffectMove;
        if (!ImportableFile(flavor, i).empty()) return kEffectCopy;
    }
    return kEffectNone;
}

bool CT2840SampleLibrarianLayer::OnControlTrackDrag(CEfControl* control, int x, int y) {
    if (!control || control->GetControlType() != CEfControlButton::kType ||
        control->GetControlInformation()->m_iKind != kT2840SampleKindBank)
        return false;
    const int bank = control->GetControlInformation()->m_iIndex;
    const int32_t type = SampleType();
    if (type == -1 || IsBusy()) return false;
    const std::vector<unsigned char> image = ImageOf(GetSampleData(bank), bank);
    if (image.empty()) return false;
    auto* button = dynamic_cast<CT2840Button*>(control);
    if (button) button->SetButtonDragTracking(true);

    // The drag shows the bank's button as it is pressed.
    CHfcControl* platform = control->GetHfcControl();
    const tagHfcRect r = platform->GetRect();
    const int width = r.right - r.left, height = r.bottom - r.top;
    CHfcDragFlavor flavor;
    // The image at the page's scale, which its pixels are copied from.
    const CHfcBmp* drawn = GetOffscreen() ? GetOffscreen()->GetBitmap() : nullptr;
    flavor.Create(width, height, drawn ? drawn->GetScale() : tagHfcScale{});
    if (CHfcOffscreenContext* picture = flavor.GetDragImage()) {
        picture->SetBrushColor(0xFFFFFFFF);
        picture->FillRect(0, 0, width, height);
        if (CHfcOffscreenContext* page = GetOffscreen())
            picture->CopyBmp(0, 0, width, height, page->GetBitmap(), r.left, r.top);
    }
    flavor.AddData(uint32_t(type), image.data(), int32_t(image.size()), -1);
    flavor.TrackDrag(-x, -y);

    // The drag has ended, whatever became of the button's own release (a toolkit's drag may take
    // the pointer and never give the release back): the button lets go of the mouse, so that no
    // late release is taken for a click, the next click is a click again, and the page shows what
    // the drop did.
    if (CHfcMouse* mouse = CHfcMouse::GetInstance())
        if (mouse->GetCapture() == static_cast<CHfcMouseListener*>(platform)) mouse->ReleaseCapture();
    if (button) button->SetButtonDragTracking(false);
    UpdateAll();
    return true;
}

bool CT2840SampleLibrarianLayer::OnHfcCtrlDragTrackingEnterControl(CHfcControl* control,
                                                                   CHfcDragFlavor* flavor, int, int,
                                                                   int modifiers, int* effect) {
    if (effect) *effect = kEffectNone;
    if (!IsBankButton(control) || IsBusy()) return false;
    const int answer = BankDropEffect(flavor, modifiers);
    if (effect) *effect = answer;
    return answer != kEffectNone;
}

bool CT2840SampleLibrarianLayer::OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor,
                                                                int x, int y, int modifiers, int* effect) {
    return OnHfcCtrlDragTrackingEnterControl(control, flavor, x, y, modifiers, effect);
}

bool CT2840SampleLibrarianLayer::OnHfcCtrlDragTrackingLeaveControl(CHfcControl*) {
    return true;
}

bool CT2840SampleLibrarianLayer::OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int, int,
                                                      int modifiers, int* effect) {
    if (effect) *effect = kEffectNone;
    if (!IsBankButton(control) || IsBusy()) return false;
    const int bank = ControlOf(control)->GetControlInformation()->m_iIndex;
    const int kind = BankDropEffect(flavor, modifiers);
    if (kind == kEffectNone) return false;
    if (FindSampleBlock(flavor) >= 0 &&
        (FindSampleFile(flavor, nullptr) < 0 || FindSampleBlock(flavor) < FindSampleFile(flavor, nullptr))) {
        // A bank dragged from this page moves; with Ctrl or Alt, or from elsewhere, it is copied.
        const bool swap = GetPressedControlIndex() >= 0 && !CopyModifier(modifiers);
        if (swap)
            SwapSampleData(bank, flavor);
        else
            CopySampleData(bank, flavor);
        if (effect) *effect = swap ? kEffectMove : kEffectCopy;
        return true;
    }
    if (!OnDropFile(bank, flavor)) return false;
    if (effect) *effect = kEffectCopy;
    return true;
}

void CT2840SampleLibrarianLayer::SwapSampleData(int target, CHfcDragFlavor* flavor) {
    TakeDraggedBank(target, flavor, true);
}

void CT2840SampleLibrarianLayer::CopySampleData(int target, CHfcDragFlavor* flavor) {
    TakeDraggedBank(target, flavor, false);
}

void CT2840SampleLibrarianLayer::TakeDraggedBank(int target, CHfcDragFlavor* flavor, bool swap) {
    const int index = FindSampleBlock(flavor);
    CT2840SampleData* targetSample = GetSampleData(target);
    if (index < 0 || !targetSample) return;
    const std::vector<unsigned char> image = RecordData(flavor, index);
    // Everything the exchange needs is made before either bank changes: a refused image or a
    // lack of room leaves both banks as they were.
    auto dropped = SampleFromImage(image.data(), int(image.size()));
    if (!dropped) return;
    // The image's second word, in the machine's order, is the bank it was taken from.
    int32_t source = -1;
    std::memcpy(&source, image.data() + 4, 4);
    CT2840SampleData* sourceSample = swap ? GetSampleData(source) : nullptr;
    if (sourceSample && sourceSample != targetSample) {
        auto former = CopyOf(targetSample);
        if (!former) return;
        sourceSample->TakeOver(former.get());
        targetSample->TakeOver(dropped.get());
    } else if (!sourceSample) {
        targetSample->TakeOver(dropped.get());
    }
    if (m_pTapTempo) m_pTapTempo->AdjustQueueSize(targetSample->GetBeatDirect());
    if (CT2840HostState* host = GetT2840HostState())
        host->MarkChanged(sourceSample ? "Swap" : "Copy Bank",
                          sourceSample ? tagT2840Touched::Bank(target) | tagT2840Touched::Bank(source)
                                       : tagT2840Touched::Bank(target));
    SetSampleBankNumber(target);
}

// ---- files dropped on the page or on a bank ----

bool CT2840SampleLibrarianLayer::IsInside(int x, int y) const {
    const tagHfcRect& r = GetRect();
    return x >= 0 && y >= 0 && x < r.right - r.left && y < r.bottom - r.top;
}

bool CT2840SampleLibrarianLayer::OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y,
                                                              int, int* effect) {
    if (effect) *effect = kEffectNone;
    if (!IsInside(x, y) || IsBusy() || FindSampleFile(flavor, nullptr) < 0) return false;
    if (effect) *effect = kEffectMove;
    return true;
}

bool CT2840SampleLibrarianLayer::OnHfcDragTrackingInWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x,
                                                           int y, int modifiers, int* effect) {
    return OnHfcDragTrackingEnterWindow(drag, flavor, x, y, modifiers, effect);
}

bool CT2840SampleLibrarianLayer::OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int,
                                                  int* effect) {
    if (effect) *effect = kEffectNone;
    if (!IsInside(x, y) || IsBusy() || !OnDropFile(GetSampleBankNumber(), flavor)) return false;
    if (effect) *effect = kEffectMove;
    return true;
}

bool CT2840SampleLibrarianLayer::OnDropFile(int bank, CHfcDragFlavor* flavor) {
    if (FindSampleFile(flavor, nullptr) < 0) return false;
    // All of the drop's files: the first sample that imports is taken, the others are named.
    m_aDroppedFiles = flavor->GetFilePaths();
    m_bDropPending = true;
    // Opened once the drop has ended, outside the drag's own handling.
    SendPageMessage(EfMakeMessage(kMessageFileDropped, 1, bank, -1, -1), this);
    return true;
}

void CT2840SampleLibrarianLayer::OnDropFileProcess(int bank) {
    CT2840DialogFlag guard;
    if (!guard.Show()) return;
    CT2840HostState* host = GetT2840HostState();
    if (!host || host->GetFileLock()) return;
    CT2840SampleData* sample = GetSampleData(bank);
    if (sample && m_bDropPending) {
        host->SetFileLock(true);
        const bool imported =
            CEfFileList::OpenFirst(m_aDroppedFiles, SampleFileRefusal, [sample](const std::string& file) {
                CT2840ExternalSampleImporter importer;
                return importer.SpecifiedFileOpen(sample, file.c_str()) == CEfFileIO::kResultDone;
            });
        host->SetFileLock(false);
        if (imported) {
            host->MarkChanged("Import", tagT2840Touched::Bank(bank));
            if (m_pTapTempo) m_pTapTempo->AdjustQueueSize(sample->GetBeatDirect());
            SetSampleBankNumber(ClipInt(bank, 0, 3));
            UpdateSampleBankButton();
            UpdateBank();
            if (CT2840AudioEngine* engine = GetAudioEngine()) engine->SetEfAudioData(sample);
        }
    }
    m_bDropPending = false;
    m_aDroppedFiles.clear();
}
