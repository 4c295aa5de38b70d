#include <memory>

#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/midi/T2840MidiManager.h"
#include "app/shell/T2840Exception.h"

namespace {

const char kReceiving[] = "Receiving...";
const int kNumPrograms = 8;

}  // namespace

bool CT2840MidiManager::ReceiveProgramSet(CT2840ProgramMemorySet* set) {
    if (!set) return false;
    return RunTransfer([&] {
        OpenPortsForTransfer();
        OpenTransferWindow(kNumPrograms, "Receive Program Memory Data", kReceiving, false);
        IdentifyForTransfer();
        // A partial receive never reaches the document.
        auto received = std::make_unique<CT2840ProgramMemorySet>();
        received->Assign(set);
        int progress = 0;
        for (int program = 0; program < kNumPrograms && !IsProgressDialogCanceled(); ++program)
            ReceiveProgramDataProcess(received->GetProgramMemory(program), program, progress);
        set->Assign(received.get());
    });
}

bool CT2840MidiManager::ReceiveGlobalData(CT2840GlobalData* data) {
    if (!data) return false;
    return RunTransfer([&] {
        OpenPortsForTransfer();
        OpenTransferWindow(1, "Receive Global Data", kReceiving, false);
        IdentifyForTransfer();
        int progress = 0;
        // Written in place: the block changes only once its whole dump has arrived.
        ReceiveGlobalDataProcess(data, progress);
    });
}

bool CT2840MidiManager::ReceiveGlobalDataProcess(CT2840GlobalData* data, int& progress) {
    SendTemplate(sm_abGlobalDumpRequest, sizeof(sm_abGlobalDumpRequest), -1, true);
    AwaitReply(kReplyGlobalDump, true);
    tagT2840GlobalData block;
    // The reply's length was checked, so its payload holds the whole block.
    if (!UnpackPayload(block.aucData, kGlobalBlockSize)) Fail(CT2840MidiException::kReceiveError);
    data->SetGlobalData(&block);
    IncrementProgressDialog(progress);
    return true;
}

bool CT2840MidiManager::ReceiveProgramDataProcess(CT2840ProgramMemoryData* data, int program, int& progress) {
    // The program number of the reply is not compared with the request's.
    SendTemplate(sm_abProgramDumpRequest, sizeof(sm_abProgramDumpRequest), program & 0x7F, true);
    AwaitReply(kReplyProgramDump, true);
    tagT2840ProgramMemoryData block;
    if (!UnpackPayload(block.aucData, kProgramBlockSize)) Fail(CT2840MidiException::kReceiveError);
    data->SetProgramMemoryData(&block);
    IncrementProgressDialog(progress);
    return true;
}
