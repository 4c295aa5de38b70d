// The texts of the message keys, apart from the message box itself: a program that shows no
// window (the command-line program) says them without taking in the windows.
#include <string>
#include <vector>

#include "app/screens/T2840MessageBox.h"
#include "platform/core/HfcLocalizedString.h"

// A key is a row's position here, so the order must agree with the constants in the header: row 36
// is MsgFileWarningChangedOnDisk, as kKeyFileChangedOnDisk says, and row 42 is the last. A row
// inserted in the middle would shift the meaning of every key after it. A name may have at most 63
// characters, as the terminator takes the last place.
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
    "MsgFileErrorWriteDamaged",
    "MsgRecoveryOffer",
    "MsgRecoveryCopyFailed",
    "MsgUndoHistoryCleared",
    "MsgFileErrorNoAudio",
};

std::string CT2840MessageBox::GetMessageText(unsigned int key, const std::vector<std::string>& fill) {
    if (key >= kNumKeys) return "";
    std::string text;
    if (!HfcCopyLocalizedString(sm_aiKeyTable[key], &text)) text = sm_aiKeyTable[key];
    return FillText(text, fill);
}

std::string CT2840MessageBox::FillText(const std::string& text, const std::vector<std::string>& fill) {
    // One pass, so that a filled-in text holding "%2" is shown as it is.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The digit becomes an index from 0: '1' gives 0 and '2' gives 1. A character below '1'
        // wraps to a huge number and fails the range test, and a percent sign at the very end gets
        // fill.size(), which fails it too. With two texts, "%3" therefore stays in the output as
        // written. The limit of 9 keeps characters past '9' from counting as digits.
        const size_t n = i + 1 < text.size() ? size_t(text[i + 1] - '1') : fill.size();
        if (text[i] == '%' && n < fill.size() && n < 9) {
            out += fill[n];
            // Steps over the digit as well; only one is read, so "%12" gives the first text
            // followed by "2".
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
