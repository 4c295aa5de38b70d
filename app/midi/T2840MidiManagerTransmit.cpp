#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "app/core/T2840Exception.h"
#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemoryData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840MidiManager.h"
#include "app/midi/T2840ProgressDialog.h"
#include "framework/core/EfMessageManager.h"
#include "platform/midi/HfcMidi.h"

namespace {

const char kTransmitting[] = "Transmitting...";
const int kNumPrograms = 8;
const int kNumBanks = 4;
const int kStepsPerBank = 100;
const int kAllDataProgress = kNumBanks * kStepsPerBank + kNumPrograms + 1;  // 409
const int kCommentSize = 256;
const int kSliceSize = 128;
const int kNativeRate = 48000;
// The sample data dump: header, function, two zero bytes, then the packed frames and F7.
const uint8_t kSampleDataDumpHead[9] = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x4F, 0x00, 0x00};
const uint8_t kSysExEnd = 0xF7;

}  // namespace

bool CT2840MidiManager::DumpAllData(CT2840AllData* data) {
    if (!data) return false;
    m_iPartsTransmitted = 0;
    return RunWindowedTransfer(kAllDataProgress, "Transmit All Data", nullptr, true, [&] {
        int progress = 0;
        char comment[kCommentSize];
        for (int bank = 0; bank < kNumBanks && !IsProgressDialogCanceled(); ++bank) {
            std::snprintf(comment, sizeof comment, "Transmit Sample Bank %c", 'A' + bank);
            ShowComment(comment);
            DumpSampleDataProcess(data->GetSampleData(bank), bank, progress);
        }
        for (int program = 0; program < kNumPrograms && !IsProgressDialogCanceled(); ++program) {
            std::snprintf(comment, sizeof comment, "Transmit Program Memory %d", program + 1);
            ShowComment(comment);
            DumpProgramDataProcess(data->GetProgramMemoryData(program), program, progress);
        }
        if (!IsProgressDialogCanceled()) {
            ShowComment("Transmit Global Data");
            DumpGlobalDataProcess(data->GetGlobalData(), progress);
        }
    });
}

bool CT2840MidiManager::DumpSampleData(int bank, CT2840SampleData* sample) {
    if (!sample) return false;
    m_iPartsTransmitted = 0;
    return RunWindowedTransfer(kStepsPerBank, "Transmit Sample Data", kTransmitting, true, [&] {
        int progress = 0;
        DumpSampleDataProcess(sample, bank, progress);
    });
}

bool CT2840MidiManager::DumpProgramSet(CT2840ProgramMemorySet* set) {
    if (!set) return false;
    m_iPartsTransmitted = 0;
    return RunWindowedTransfer(kNumPrograms, "Transmit Program Memory Data", kTransmitting, true, [&] {
        int progress = 0;
        for (int program = 0; program < kNumPrograms && !IsProgressDialogCanceled(); ++program) {
            DumpProgramDataProcess(set->GetProgramMemory(program), program, progress);
            ProcessMessage();
        }
    });
}

bool CT2840MidiManager::DumpGlobalData(CT2840GlobalData* data) {
    if (!data) return false;
    m_iPartsTransmitted = 0;
    return RunWindowedTransfer(1, "Transmit Global Data", kTransmitting, true, [&] {
        int progress = 0;
        DumpGlobalDataProcess(data, progress);
    });
}

bool CT2840MidiManager::DumpGlobalDataProcess(CT2840GlobalData* data, int& progress) {
    if (!data) Fail(CT2840MidiException::kReceiveError);
    SendGlobalDataDump(data);
    AwaitReply(kReplyAck, true);
    ++m_iPartsTransmitted;
    IncrementProgressDialog(progress);
    return true;
}

bool CT2840MidiManager::DumpProgramDataProcess(CT2840ProgramMemoryData* data, int program, int& progress) {
    if (!data) Fail(CT2840MidiException::kReceiveError);
    SendProgramDataDump(program, data);
    AwaitReply(kReplyAck, true);
    ++m_iPartsTransmitted;
    IncrementProgressDialog(progress);
    return true;
}

void CT2840MidiManager::ShowComment(const char* comment) {
    if (m_pProgressDialog) m_pProgressDialog->SetComment(comment);
    ProcessMessage();
}

bool CT2840MidiManager::SendSampleHeaderDump(int bank, CT2840SampleData* sample, bool flag) {
    if (!sample) return false;
    tagT2840NativeSampleInfo header;
    sample->GetNativeSampleInfo(&header);
    return SendHeaderDump(bank, header.aucData, flag);
}

bool CT2840MidiManager::DumpSampleDataProcess(CT2840SampleData* sample, int bank, int& progress) {
    if (!sample) Fail(CT2840MidiException::kReceiveError);
    if (sample->GetSamplesPerSec() != kNativeRate) {
        // The unit plays 48 kHz only; the document's own bank is converted and stays so.
        char comment[kCommentSize] = {};
        if (m_pProgressDialog) m_pProgressDialog->GetComment(comment, sizeof comment);
        ShowComment("Resampling...");
        sample->FsConvertTo48k(false);
        ShowComment(comment);
        // Sending the unconverted audio would describe it to the unit as 48 kHz: it would play at
        // the wrong pitch. The conversion only fails for want of memory.
        if (sample->GetSamplesPerSec() != kNativeRate) Fail(CT2840MidiException::kMemoryAllocFailed);
    }

    SendSampleHeaderDump(bank, sample, false);
    AwaitReply(kReplySampleReady, true);
    if (sample->CalcNativeSampleFrameLength() < 1) {
        // An empty bank: no data follows and no acknowledge comes; the unit has it now.
        ++m_iPartsTransmitted;
        progress += kStepsPerBank;
        return true;
    }

    const int dataSize = sample->GetNativeSampleDataSize();
    const int dumpSize =
        CHfcMidi::CalcDumpMessageSize(dataSize) + static_cast<int>(sizeof kSampleDataDumpHead) + 1;
    std::vector<uint8_t> data;
    std::vector<uint8_t> dump;
    try {
        data.resize(static_cast<size_t>(dataSize));
        dump.resize(static_cast<size_t>(dumpSize));
    } catch (const std::bad_alloc&) {
        Fail(CT2840MidiException::kMemoryAllocFailed);
    }
    if (!sample->GetNativeSampleData(data.data(), dataSize)) Fail(CT2840MidiException::kMemoryAllocFailed);
    std::memcpy(dump.data(), kSampleDataDumpHead, sizeof kSampleDataDumpHead);
    CHfcMidi::MemoryToMidi(dump.data() + sizeof kSampleDataDumpHead, data.data(), dataSize);
    dump.back() = kSysExEnd;
    std::vector<uint8_t>().swap(data);

    // The unit takes the dump as one message sent in slices, each awaiting its completion; only
    // the first carries the channel. The bank's 100 steps: up to 99 while sending, 1 at the end.
    int steps = 0;
    for (int offset = 0; offset < dumpSize && !IsProgressDialogCanceled(); offset += kSliceSize) {
        SendMidiMessage(dump.data() + offset, std::min(kSliceSize, dumpSize - offset), offset == 0);
        while (static_cast<int>(steps * static_cast<double>(dumpSize) / 99.0) < offset) {
            ++steps;
            IncrementProgressDialog(progress);
        }
        ProcessMessage();
    }
    // Cancelled: the unit is left with an unterminated message, which it drops at the next F0.
    if (IsProgressDialogCanceled()) return true;

    // Here USB mode and sampling are reported as a receive error.
    AwaitReply(kReplyAck, false);
    ++m_iPartsTransmitted;
    IncrementProgressDialog(progress);
    ProcessMessage();
    return true;
}
