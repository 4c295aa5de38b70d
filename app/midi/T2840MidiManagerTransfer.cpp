#include <vector>

#include "app/core/T2840Exception.h"
#include "app/midi/T2840MidiManager.h"
#include "app/midi/T2840ProgressDialog.h"
#include "framework/core/EfMessageManager.h"

// The frame every transfer shares: opening, the progress window, identification, and closing on
// every way out.

void CT2840MidiManager::OpenPortsForTransfer() {
    // Not configured (0) and nothing detected (1) are thrown by the opening itself.
    if (!MidiPortOpen()) Fail(CT2840MidiException::kOpenDeviceFailed);
}

void CT2840MidiManager::OpenTransferWindow(int max, const char* title, const char* comment, bool cancelEnable,
                                           int progress) {
    ShowProgressDialog(max);
    if (m_pProgressDialog) {
        m_pProgressDialog->SetProgress(progress);
        m_pProgressDialog->SetDialogTitle(title);
        if (comment) m_pProgressDialog->SetComment(comment);
        m_pProgressDialog->SetCancelEnable(cancelEnable);
    }
    ProcessMessage();
}

void CT2840MidiManager::IdentifyForTransfer() {
    // False means the unit reported USB mode or sampling, or a port is not open.
    if (!DeviceInquiry(m_iMidiTimeout, true)) Fail(CT2840MidiException::kDeviceInquiry);
}

bool CT2840MidiManager::RunTransfer(const std::function<void()>& body) {
    try {
        body();
    } catch (...) {
        // Whatever ends the transfer, nothing stays open behind it.
        DestroyProgressDialog();
        MidiPortClose();
        throw;
    }
    DestroyProgressDialog();
    MidiPortClose();
    return true;
}

bool CT2840MidiManager::RunWindowedTransfer(int max, const char* title, const char* comment,
                                            bool cancelEnable, const std::function<void()>& steps) {
    return RunTransfer([&] {
        OpenPortsForTransfer();
        OpenTransferWindow(max, title, comment, cancelEnable);
        IdentifyForTransfer();
        steps();
    });
}

midi::ReceivedMidiBufferItem CT2840MidiManager::AwaitReply(int wanted, bool reportModes) {
    std::vector<int> ids{wanted, kReplyUsbMode, kReplySampling};
    if (wanted == kReplyAck) ids.push_back(kReplyNak);
    midi::ReceivedMidiBufferItem reply = waitToReceiveSpecificMessage(ids, m_iMidiTimeout);
    if (!reply.isValidData()) Fail(CT2840MidiException::kTimeout);
    if (reply.getId() == wanted) return reply;
    if (reportModes && reply.getId() == kReplyUsbMode) Fail(CT2840MidiException::kInUsbMode);
    if (reportModes && reply.getId() == kReplySampling) Fail(CT2840MidiException::kWhileSampling);
    Fail(CT2840MidiException::kReceiveError);
}
