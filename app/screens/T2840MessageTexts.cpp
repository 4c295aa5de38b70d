// The texts of the message keys, apart from the message box itself: a program that shows no
// window (the command-line program) says them without taking in the windows.
#include <string>

#include "app/screens/T2840MessageBox.h"
#include "platform/core/HfcLocalizedString.h"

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
};

std::string CT2840MessageBox::GetMessageText(unsigned int key) {
    if (key >= kNumKeys) return "";
    std::string text;
    if (!HfcCopyLocalizedString(sm_aiKeyTable[key], &text)) text = sm_aiKeyTable[key];
    return text;
}
