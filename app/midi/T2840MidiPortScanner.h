#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "app/core/T2840ProgressDialogListener.h"
#include "platform/midi/HfcMidiListener.h"

class CHfcMidi;
class CHfcSemaphore;

// Finds the unit among the MIDI ports: listens on every input at once and sends the identity
// request to one output after the other, until an input brings the unit's answer.
class CT2840MidiPortScanner : public CHfcMidiListener, public CT2840ProgressDialogListener {
public:
    static constexpr int kNameSize = 256;
    static constexpr int kAnswerTimeout = 500;

    // The ports found: display names "device - endpoint" and positions.
    struct tagMidiPort {
        int32_t m_iInputIndex;
        char m_szInputName[kNameSize];
        int32_t m_iOutputIndex;
        char m_szOutputName[kNameSize];
    };

    CT2840MidiPortScanner();
    ~CT2840MidiPortScanner() override;
    CT2840MidiPortScanner(const CT2840MidiPortScanner&) = delete;
    CT2840MidiPortScanner& operator=(const CT2840MidiPortScanner&) = delete;

    // Runs the scan under a progress window; true when the unit answered.
    bool Execute(tagMidiPort& port);
    bool SendDeviceInquiryRequest(CHfcMidi* midi);

    // How long each output is given to bring an answer; shortened by tests.
    void SetAnswerTimeout(int ms) { m_iAnswerTimeout = ms; }

    // Whether a complete message is the unit's identity reply.
    static bool IsDeviceAnswer(const uint8_t* bytes, int size);

    // MIDI threads of the inputs.
    using CHfcMidiListener::OnHfcMidiInLongMessageReceived;
    void OnHfcMidiInLongMessageReceived(CHfcMidi* midi, int size, uint8_t* bytes) override;

private:
    void CloseAll();

    CHfcSemaphore* m_pSemaphore;
    std::vector<CHfcMidi*> m_apInputs;
    std::vector<CHfcMidi*> m_apOutputs;
    // The position of the input that brought the first answer, -1 until one came.
    std::atomic<int32_t> m_iAnswerInput;
    int32_t m_iAnswerTimeout;
};
