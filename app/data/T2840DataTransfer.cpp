// The data classes' Transmit and Receive: each runs one operation of the MIDI manager under the
// host's file lock and shows the failure it throws.

#include <functional>

#include "app/data/T2840AllData.h"
#include "app/data/T2840GlobalData.h"
#include "app/data/T2840ProgramMemorySet.h"
#include "app/data/T2840SampleData.h"
#include "app/midi/T2840MidiManager.h"
#include "app/shell/T2840Host.h"
#include "framework/core/EfException.h"

namespace {

// The file lock, taken for the transfer and released on every way out.
class CTransferLock {
public:
    explicit CTransferLock(CT2840Host* host) : m_pHost(host) {
        if (m_pHost) m_pHost->SetFileLock(true);
    }
    ~CTransferLock() {
        if (m_pHost) m_pHost->SetFileLock(false);
    }
    CTransferLock(const CTransferLock&) = delete;
    CTransferLock& operator=(const CTransferLock&) = delete;

private:
    CT2840Host* m_pHost;
};

bool RunMidiTransfer(const std::function<bool(CT2840MidiManager&)>& transfer) {
    CT2840Host* host = GetT2840Host();
    // Transfers never nest: one asked for while a file or MIDI operation holds the lock (from
    // inside the progress window's event dispatch, say) would release the lock of the other one.
    if (host && host->GetFileLock()) return false;
    CTransferLock lock(host);
    CT2840MidiManager* manager = GetT2840MidiManager();
    if (!manager) return false;
    try {
        return transfer(*manager);
    } catch (CEfException& e) {
        e.DisplayErrorString();
        return false;
    }
}

}  // namespace

bool CT2840AllData::Transmit() {
    return RunMidiTransfer([this](CT2840MidiManager& m) { return m.DumpAllData(this); });
}

bool CT2840AllData::Receive() {
    return RunMidiTransfer([this](CT2840MidiManager& m) { return m.ReceiveAllData(this); });
}

bool CT2840SampleData::Transmit(int bank) {
    return RunMidiTransfer([this, bank](CT2840MidiManager& m) { return m.DumpSampleData(bank, this); });
}

bool CT2840SampleData::Receive(int bank) {
    return RunMidiTransfer([this, bank](CT2840MidiManager& m) { return m.ReceiveSampleData(bank, this); });
}

bool CT2840GlobalData::Transmit() {
    return RunMidiTransfer([this](CT2840MidiManager& m) { return m.DumpGlobalData(this); });
}

bool CT2840GlobalData::Receive() {
    return RunMidiTransfer([this](CT2840MidiManager& m) { return m.ReceiveGlobalData(this); });
}

bool CT2840ProgramMemorySet::Transmit() {
    return RunMidiTransfer([this](CT2840MidiManager& m) { return m.DumpProgramSet(this); });
}

bool CT2840ProgramMemorySet::Receive() {
    return RunMidiTransfer([this](CT2840MidiManager& m) { return m.ReceiveProgramSet(this); });
}
