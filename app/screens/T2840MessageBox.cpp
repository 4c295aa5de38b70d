#include "app/screens/T2840MessageBox.h"

#include <string>

#include "app/shell/T2840Exception.h"
#include "app/shell/T2840Host.h"
#include "framework/core/EfFileList.h"
#include "framework/ui/EfAlert.h"
#include "platform/core/HfcLocalizedString.h"
#include "platform/ui/HfcDialogBackend.h"
#include "platform/ui/HfcWindow.h"

const char CT2840MessageBox::sm_aiKeyTable[kNumKeys][kKeySize] = {
    "MsgUnknownError",
    "MsgFileErrorOpenFailed",
    "MsgFileErrorUnsupportedFile",
    "MsgFileErrorReadData",
    "MsgFileErrorWriteData",
    "MsgFileErrorUnknownId",
    "MsgFileErrorRealloc",
    "MsgFileErrorCheckSum",
    "MsgFileErrorSamplingRate",
    "MsgFileErrorNumBits",
    "MsgFileErrorNumChannels",
    "MsgFileErrorWaveUnsupportFormat",
    "MsgFileErrorAiffUnsupportCompressedFile",
    "MsgFileErrorSampleSetDataFailed",
    "MsgFileErrorNotEnoughChunks",
    "MsgFileErrorQuickTimeError",
    "MsgMidiErrorDeviceNotSpecified",
    "MsgMidiErrorDeviceNotFound",
    "MsgMidiErrorOpenDeviceFailed",
    "MsgMidiErrorReceiveError",
    "MsgMidiErrorTimeout",
    "MsgMidiErrorDeviceIsNotCorrect",
    "MsgMidiErrorDeviceInquiry",
    "MsgMidiErrorMemoryAllocFailed",
    "MsgMidiErrorSendMessageFailed",
    "MsgMidiErrorMessageBroken",
    "MsgMidiErrorDriverIsNotVrellDriver",
    "MsgMidiErrorInUsbMode",
    "MsgMidiErrorWhileSampling",
    "MsgDumpWarningTransmitSampleData",
    "MsgDumpWarningTransmitProgramMemory",
    "MsgDumpWarningTransmitGlobalData",
    "MsgDumpWarningTransmitAllData",
    "MsgSysExWarningTransmitAllData",
    "MsgDumpWarningTransmitMacOSX7",
    "MsgWin32SaveAlert",
    "MsgFileWarningChangedOnDisk",
    "MsgPreferencesErrorSaveFailed",
};

std::string CT2840MessageBox::GetMessageText(unsigned int key, const std::vector<std::string>& fill) {
    if (key >= kNumKeys) return "";
    std::string text;
    if (!HfcCopyLocalizedString(sm_aiKeyTable[key], &text)) text = sm_aiKeyTable[key];
    // One pass, so that a filled-in text holding "%2" is shown as it is.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t n = i + 1 < text.size() ? size_t(text[i + 1] - '1') : fill.size();
        if (text[i] == '%' && n < fill.size() && n < 9) {
            out += fill[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

int CT2840MessageBox::Execute(unsigned int key, unsigned int style, CHfcWindow* parent) {
    return Execute(key, style, parent, {});
}

int CT2840MessageBox::Execute(unsigned int key, unsigned int style, CHfcWindow* parent,
                              const std::vector<std::string>& fill) {
    if (key >= kNumKeys) return -1;
    const std::string text = GetMessageText(key, fill);
    // An error while a list of files opens is that file's reason, and is shown once for the list.
    constexpr unsigned kButtonsOk = 2;
    if ((style & 0xF) == kButtonsOk) {
        CEfFileList::Refuse("not opened: " + text.substr(0, text.find('\n')));
        if (!CEfFileList::ShowError(int(key)))
            return CEfAlert::AnswerForButton(int(style), CHfcDialogBackend::kAlertDefault, -1);
    }
    tagHfcAlertParam alert;
    CEfAlert::MakeAlertParam(int(style), &alert);
    alert.parentWindow = HfcToolkitWindowOf(parent);
    alert.message = "ZQ7+ Editor";
    alert.informative = text.c_str();
    CHfcDialogBackend* backend = HfcGetDialogBackend();
    int button = CHfcDialogBackend::kAlertNotShown;
    if (backend) {
        backend->Beep();
        button = backend->RunAlert(alert);
    }
    return CEfAlert::AnswerForButton(int(style), button, -1);
}

namespace {
void ShowExceptionMessage(int key, int style) {
    CT2840Host* host = GetT2840Host();
    CT2840MessageBox box;
    box.Execute(unsigned(key), unsigned(style), host ? host->GetDialogParent() : nullptr);
}
}  // namespace

void CT2840MessageBox::InstallExceptionDisplay() {
    CT2840Exception::SetDisplayHook(ShowExceptionMessage);
}
