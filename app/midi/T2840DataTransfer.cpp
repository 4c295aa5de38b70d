/*
 * Passes transfers of editor data through one function that holds the file lock, finds the MIDI
 * manager and turns a framework exception into a message and false. The Transmit and Receive
 * overloads only choose the manager's operation: Transmit calls a Dump method, Receive a Receive
 * method. Their lambdas capture the data by reference, which holds because the transfer has ended
 * by the time the overload returns.
 */
#include "app/midi/T2840DataTransfer.h"

#include "app/core/T2840HostState.h"
#include "app/midi/T2840MidiManager.h"
#include "framework/core/EfException.h"

namespace {

// The file lock, taken for the transfer and released on every way out.
class CTransferLock {
public:
    // Without a host there is no lock to take, and both ends do nothing.
    explicit CTransferLock(CT2840HostState* host) : m_pHost(host) {
        if (m_pHost) m_pHost->SetFileLock(true);
    }
    ~CTransferLock() {
        if (m_pHost) m_pHost->SetFileLock(false);
    }
    CTransferLock(const CTransferLock&) = delete;
    CTransferLock& operator=(const CTransferLock&) = delete;

private:
    CT2840HostState* m_pHost;
};

}  // namespace

bool T2840RunMidiTransfer(const std::function<bool(CT2840MidiManager&)>& transfer) {
    CT2840HostState* host = GetT2840HostState();
    // Transfers never nest: one asked for while a file or MIDI operation holds the lock (from
    // inside the progress window's event dispatch, say) would release the lock of the other one.
    if (host && host->GetFileLock()) return false;
    // Built only after the check above, since it sets the very flag the check reads and its
    // destructor clears that flag whatever it was before.
    CTransferLock lock(host);
    CT2840MidiManager* manager = GetT2840MidiManager();
    if (!manager) return false;
    // The lock outlives this block, so it is still held while the message box is open; exceptions
    // of other types pass through to the caller.
    try {
        return transfer(*manager);
    } catch (CEfException& e) {
        e.DisplayErrorString();
        return false;
    }
}

bool T2840Transmit(CT2840GlobalData& global) {
    return T2840RunMidiTransfer([&global](CT2840MidiManager& m) { return m.DumpGlobalData(&global); });
}

bool T2840Receive(CT2840GlobalData& global) {
    return T2840RunMidiTransfer([&global](CT2840MidiManager& m) { return m.ReceiveGlobalData(&global); });
}

bool T2840Transmit(CT2840ProgramMemorySet& memories) {
    return T2840RunMidiTransfer([&memories](CT2840MidiManager& m) { return m.DumpProgramSet(&memories); });
}

bool T2840Receive(CT2840ProgramMemorySet& memories) {
    return T2840RunMidiTransfer([&memories](CT2840MidiManager& m) { return m.ReceiveProgramSet(&memories); });
}

bool T2840Transmit(CT2840SampleData& sample, int bank) {
    return T2840RunMidiTransfer(
        [&sample, bank](CT2840MidiManager& m) { return m.DumpSampleData(bank, &sample); });
}

bool T2840Receive(CT2840SampleData& sample, int bank) {
    return T2840RunMidiTransfer(
        [&sample, bank](CT2840MidiManager& m) { return m.ReceiveSampleData(bank, &sample); });
}

bool T2840Transmit(CT2840AllData& document) {
    return T2840RunMidiTransfer([&document](CT2840MidiManager& m) { return m.DumpAllData(&document); });
}

bool T2840Receive(CT2840AllData& document) {
    return T2840RunMidiTransfer([&document](CT2840MidiManager& m) { return m.ReceiveAllData(&document); });
}
