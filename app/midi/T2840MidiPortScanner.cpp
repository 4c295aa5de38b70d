/*
 * Finds the input and output that lead to the unit by opening every port and asking through one
 * output at a time. Execute drives the scan on the caller's thread: it sends the request, then
 * blocks on the semaphore. The reply arrives on a MIDI thread in OnHfcMidiInLongMessageReceived,
 * which stores the input's position in the atomic before it signals, so a wait that succeeds finds
 * the position set. CloseAll runs at the start and end of a scan and again on destruction.
 */
#include "app/midi/T2840MidiPortScanner.h"

#include <cstring>

#include "app/core/T2840HostAccess.h"
#include "app/midi/T2840MidiManager.h"
#include "app/midi/T2840ProgressDialog.h"
#include "framework/core/EfMessageManager.h"
#include "platform/core/HfcSemaphore.h"
#include "platform/midi/HfcMidi.h"

CT2840MidiPortScanner::CT2840MidiPortScanner()
    : m_pSemaphore(new CHfcSemaphore(0, 0)), m_iAnswerInput(-1), m_iAnswerTimeout(kAnswerTimeout) {}

CT2840MidiPortScanner::~CT2840MidiPortScanner() {
    CloseAll();
    delete m_pSemaphore;
}

// Byte 2, the device ID of the identity reply, is not compared, so a unit on any channel matches;
// neither are the bytes after the member code.
bool CT2840MidiPortScanner::IsDeviceAnswer(const uint8_t* bytes, int size) {
    if (!bytes || size != 15) return false;
    if (bytes[0] != 0xF0 || bytes[1] != 0x7E || bytes[3] != 0x06 || bytes[4] != 0x02 || bytes[5] != 0x42)
        return false;
    // Each code is two 7-bit bytes, low one first: 0x1A then 0x01 gives 0x1A | 0x80 = 0x9A.
    const int family = (bytes[6] & 0x7F) | (bytes[7] & 0x7F) << 7;
    const int member = (bytes[8] & 0x7F) | (bytes[9] & 0x7F) << 7;
    return family == 0x9A && member == 0;
}

void CT2840MidiPortScanner::OnHfcMidiInLongMessageReceived(CHfcMidi* midi, int size, uint8_t* bytes) {
    if (!IsDeviceAnswer(bytes, size)) return;
    // The array is complete before the first input opens, so it can be read here.
    for (size_t i = 0; i < m_apInputs.size(); ++i) {
        if (m_apInputs[i] != midi) continue;
        // The exchange succeeds only while the position is still -1, so one scan signals at most
        // once, however many inputs bring a reply.
        int32_t none = -1;
        // The first answer wins.
        if (m_iAnswerInput.compare_exchange_strong(none, static_cast<int32_t>(i))) m_pSemaphore->Signal();
        return;
    }
}

bool CT2840MidiPortScanner::SendDeviceInquiryRequest(CHfcMidi* midi) {
    if (!midi) return false;
    uint8_t request[sizeof(CT2840MidiManager::sm_abIdentityRequest)];
    std::memcpy(request, CT2840MidiManager::sm_abIdentityRequest, sizeof(request));
    return midi->Out(static_cast<int>(sizeof(request)), request);
}

// Leaves both arrays empty, so a repeated call, such as the destructor's after a scan, does
// nothing.
void CT2840MidiPortScanner::CloseAll() {
    for (CHfcMidi* midi : m_apInputs) {
        midi->MidiInClose();
        midi->Destroy();
        delete midi;
    }
    m_apInputs.clear();
    for (CHfcMidi* midi : m_apOutputs) {
        midi->MidiOutClose();
        midi->Destroy();
        delete midi;
    }
    m_apOutputs.clear();
}

bool CT2840MidiPortScanner::Execute(tagMidiPort& port) {
    CloseAll();
    // Without this reset, a second scan would refuse every answer, because the exchange expects
    // -1.
    m_iAnswerInput = -1;
    int sources = 0;
    int destinations = 0;
    {
        // This object only counts the ports; if it cannot be created, both counts stay 0 and the
        // scan ends below.
        CHfcMidi probe;
        if (probe.Create("MidiPortScanner")) {
            sources = probe.GetNumMidiInDevices();
            destinations = probe.GetNumMidiOutDevices();
            probe.Destroy();
        }
    }
    if (sources < 1 || destinations < 1) return false;

    // Every object is made before any input opens, so the MIDI threads see a finished array.
    for (int i = 0; i < sources; ++i) {
        CHfcMidi* midi = new CHfcMidi;
        midi->Create("MidiPortScannerIn");
        midi->SetListener(this);
        m_apInputs.push_back(midi);
    }
    for (int j = 0; j < destinations; ++j) {
        CHfcMidi* midi = new CHfcMidi;
        midi->Create("MidiPortScannerOut");
        midi->SetListener(this);
        m_apOutputs.push_back(midi);
    }
    // A port that cannot be opened simply never answers.
    for (int i = 0; i < sources; ++i) m_apInputs[static_cast<size_t>(i)]->MidiInOpen(i);
    for (int j = 0; j < destinations; ++j) m_apOutputs[static_cast<size_t>(j)]->MidiOutOpen(j);

    // Cleared before the window shows: a Cancel that comes as it shows stops the scan too.
    SetProgressDialogCanceled(false);
    CT2840ProgressDialog* dialog = new CT2840ProgressDialog;
    dialog->SetListener(this);
    // One step per output: with four outputs, the bar stands at 50 % after the second.
    dialog->SetMaxProgress(destinations);
    dialog->ShowModalWindow(T2840GetDialogParent(), true, nullptr);
    dialog->SetComment("Detecting...");
    ProcessMessage();

    int found = -1;
    for (int j = 0; j < destinations && !IsProgressDialogCanceled(); ++j) {
        CHfcMidi* output = m_apOutputs[static_cast<size_t>(j)];
        char name[kNameSize] = {};
        output->GetMidiOutDeviceName(j, name, kNameSize);
        dialog->SetComment(name);
        ProcessMessage();
        SendDeviceInquiryRequest(output);
        // A result of 0 means signalled. The wait blocks this thread, so Cancel takes effect
        // between outputs; at the default 500 ms, four silent outputs take about two seconds.
        const bool answered = m_pSemaphore->Wait(static_cast<unsigned long>(m_iAnswerTimeout)) == 0;
        dialog->SetProgress(j + 1);
        ProcessMessage();
        if (answered) {
            found = j;
            break;
        }
    }

    const bool ok = found >= 0;
    // The caller's port is written only on success, and the names are read before CloseAll deletes
    // the objects that supply them.
    if (ok) {
        const int input = m_iAnswerInput.load();
        std::memset(&port, 0, sizeof(port));
        port.m_iInputIndex = input;
        m_apInputs[static_cast<size_t>(input)]->GetMidiInDeviceName(input, port.m_szInputName, kNameSize);
        port.m_iOutputIndex = found;
        m_apOutputs[static_cast<size_t>(found)]->GetMidiOutDeviceName(found, port.m_szOutputName, kNameSize);
    }
    dialog->Destroy();
    delete dialog;
    CloseAll();
    return ok;
}
