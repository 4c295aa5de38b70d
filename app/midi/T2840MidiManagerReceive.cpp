#include <memory>

#include "app/core/T2840Exception.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840NativeSampleInfo.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840DumpProgressDialog.h"
#include "app/midi/T2840MidiManager.h"
#include "platform/midi/HfcMidi.h"

namespace {

const char kReceiving[] = "Receiving...";
const int kNumPrograms = 8;
const int kNumBanks = 4;
const int kStepsPerBank = 100;
const int kAllDataProgress = kNumBanks * kStepsPerBank + kNumPrograms + 1;  // 409

int32_t EndValueOf(const tagT2840NativeSampleInfo& header) {
    const unsigned char* b = header.aucData + tagT2840NativeSampleInfo::kOffEnd;
    return static_cast<int32_t>(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 |
                                uint32_t(b[3]));
}

}  // namespace

bool CT2840MidiManager::ReceiveAllData(CT2840AllData* data) {
    if (!data) return false;
    return RunTransfer([&] {
        OpenPortsForTransfer();
        IdentifyForTransfer();
        // Everything arrives in a document of its own, which the document takes over only when all
        // of it is there. It need not start as a copy: every bank, memory and the global data is
        // replaced whole by what arrives, and nothing can stop the receive half-way but a failure.
        auto received = std::make_unique<CT2840AllData>();
        if (!data->IsComplete() || !received->IsComplete()) Fail(CT2840MidiException::kReceiveError);
        SetProgressDialogCanceled(false);
        int progress = 0;
        m_iMaxProgress = kAllDataProgress;
        for (int bank = 0; bank < kNumBanks && !IsProgressDialogCanceled(); ++bank)
            ReceiveSampleDataProcess(received->GetSampleData(bank), bank, progress, true);
        OpenTransferWindow(kAllDataProgress, "Receive All Data", kReceiving, false, progress);
        for (int program = 0; program < kNumPrograms && !IsProgressDialogCanceled(); ++program)
            ReceiveProgramDataProcess(received->GetProgramMemoryData(program), program, progress);
        ReceiveGlobalDataProcess(received->GetGlobalData(), progress);
        // The received document did not start as a copy, so a receive stopped part-way must never
        // reach the document: it keeps what it has.
        if (IsProgressDialogCanceled()) return;
        data->TakeOver(received.get());
    });
}

bool CT2840MidiManager::ReceiveSampleData(int bank, CT2840SampleData* sample) {
    if (!sample) return false;
    return RunTransfer([&] {
        OpenPortsForTransfer();
        m_iMaxProgress = kStepsPerBank;
        IdentifyForTransfer();
        // The dump replaces every setting of the bank, so the copy need not start from it.
        auto received = std::make_unique<CT2840SampleData>();
        int progress = 0;
        ReceiveSampleDataProcess(received.get(), bank, progress, false);
        sample->TakeOver(received.get());
    });
}

bool CT2840MidiManager::ReceiveProgramSet(CT2840ProgramMemorySet* set) {
    if (!set) return false;
    return RunWindowedTransfer(kNumPrograms, "Receive Program Memory Data", kReceiving, false, [&] {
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
    return RunWindowedTransfer(1, "Receive Global Data", kReceiving, false, [&] {
        int progress = 0;
        // Written in place: the block changes only once its whole dump has arrived.
        ReceiveGlobalDataProcess(data, progress);
    });
}

bool CT2840MidiManager::ReceiveGlobalDataProcess(CT2840GlobalData* data, int& progress) {
    if (!data) Fail(CT2840MidiException::kReceiveError);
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
    if (!data) Fail(CT2840MidiException::kReceiveError);
    // The program number of the reply is not compared with the request's.
    SendTemplate(sm_abProgramDumpRequest, sizeof(sm_abProgramDumpRequest), program & 0x7F, true);
    AwaitReply(kReplyProgramDump, true);
    tagT2840ProgramMemoryData block;
    if (!UnpackPayload(block.aucData, kProgramBlockSize)) Fail(CT2840MidiException::kReceiveError);
    data->SetProgramMemoryData(&block);
    IncrementProgressDialog(progress);
    return true;
}

bool CT2840MidiManager::ReceiveSampleDataProcess(CT2840SampleData* sample, int bank, int& progress,
                                                 bool allData) {
    if (!sample) Fail(CT2840MidiException::kReceiveError);
    SendTemplate(sm_abSampleDumpRequest, sizeof(sm_abSampleDumpRequest), bank & 0x7F, true);
    AwaitReply(kReplySampleHeaderDump, true);
    tagT2840NativeSampleInfo header;
    if (!UnpackPayload(header.aucData, tagT2840NativeSampleInfo::kSize))
        Fail(CT2840MidiException::kReceiveError);
    if (EndValueOf(header) < 1) {
        // An empty bank: no data follows.
        if (!sample->SetNativeSampleData(&header, nullptr, 0)) Fail(CT2840MidiException::kReceiveError);
        progress += kStepsPerBank;
        return true;
    }

    // The one long message of the protocol is taken in by the dump window, which is the port's
    // only listener meanwhile and hands the manager its send completions.
    std::unique_ptr<CT2840DumpProgressDialog> dialog;
    try {
        dialog = std::make_unique<CT2840DumpProgressDialog>(allData ? 1 : 0);
        dialog->SetSendCompleteListener(this);
        dialog->SetSampleData(sample, &header);
        dialog->SetMaxProgress(m_iMaxProgress);
        dialog->SetSampleDumpProgress(progress);
        m_pMidi->SetListener(dialog.get());
        SendTemplate(sm_abSampleReady, sizeof(sm_abSampleReady), -1, true);
        dialog->SetTickPeriod(m_iDumpTickPeriodMs);
        const int result = dialog->Execute(T2840GetDialogParent(), nullptr);
        // Waits for a notification still running on the MIDI thread, so nothing touches the
        // sample or the window after this.
        m_pMidi->SetListener(this);
        switch (result) {
            case CT2840DumpProgressDialog::kResultDone:
                progress = dialog->GetSampleDumpProgress();
                break;
            case CT2840DumpProgressDialog::kResultTimeout:
                Fail(CT2840MidiException::kTimeout);
            case CT2840DumpProgressDialog::kResultWrongSize:
                Fail(CT2840MidiException::kMessageBroken);
            default:
                Fail(CT2840MidiException::kReceiveError);
        }
        dialog->Destroy();
    } catch (...) {
        m_pMidi->SetListener(this);
        if (dialog) dialog->Destroy();
        MidiPortClose();
        throw;
    }
    return true;
}
