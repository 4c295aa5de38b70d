#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/midi/T2840MidiManager.h"
#include "app/midi/T2840ProgressDialog.h"
#include "app/shell/T2840Exception.h"
#include "framework/core/EfMessageManager.h"
#include "platform/midi/HfcMidi.h"

namespace {

const char kTransmitting[] = "Transmitting...";
const int kNumPrograms = 8;

}  // namespace

bool CT2840MidiManager::DumpProgramSet(CT2840ProgramMemorySet* set) {
    if (!set) return false;
    return RunTransfer([&] {
        OpenPortsForTransfer();
        OpenTransferWindow(kNumPrograms, "Transmit Program Memory Data", kTransmitting, true);
        IdentifyForTransfer();
        int progress = 0;
        for (int program = 0; program < kNumPrograms && !IsProgressDialogCanceled(); ++program) {
            DumpProgramDataProcess(set->GetProgramMemory(program), program, progress);
            ProcessMessage();
        }
    });
}

bool CT2840MidiManager::DumpGlobalData(CT2840GlobalData* data) {
    if (!data) return false;
    return RunTransfer([&] {
        OpenPortsForTransfer();
        OpenTransferWindow(1, "Transmit Global Data", kTransmitting, true);
        IdentifyForTransfer();
        int progress = 0;
        DumpGlobalDataProcess(data, progress);
    });
}

bool CT2840MidiManager::DumpGlobalDataProcess(CT2840GlobalData* data, int& progress) {
    SendGlobalDataDump(data);
    AwaitReply(kReplyAck, true);
    IncrementProgressDialog(progress);
    return true;
}

bool CT2840MidiManager::DumpProgramDataProcess(CT2840ProgramMemoryData* data, int program, int& progress) {
    SendProgramDataDump(program, data);
    AwaitReply(kReplyAck, true);
    IncrementProgressDialog(progress);
    return true;
}
