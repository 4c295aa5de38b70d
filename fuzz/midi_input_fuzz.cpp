// The MIDI input parser, fed untrusted bytes cut into packets as a read thread would deliver them,
// and the 7-bit unpacking of whatever it assembles.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/midi/HfcMidi.h"

namespace {

class CCheckingListener : public CHfcMidiListener {
public:
    void OnHfcMidiInShortMessage(CHfcMidi*, int length, uint8_t* bytes) override {
        if (length < 1 || bytes[0] < 0x80 || bytes[0] == 0xF0) std::abort();
        if (length != CHfcMidi::GetShortMessageLength(bytes[0])) std::abort();
    }
    void OnHfcMidiInLongMessageReceiving(CHfcMidi*, int count, uint8_t* bytes) override {
        if (count < 1 || !bytes) std::abort();
    }
    void OnHfcMidiInLongMessageReceived(CHfcMidi*, CHfcMidiMessage& message) override {
        if (!message.IsSysEx()) std::abort();
    }
    void OnHfcMidiInLongMessageReceived(CHfcMidi*, int size, uint8_t* bytes) override {
        // F0, data bytes only, F7; never longer than the cap.
        if (size < 2 || size > CSysExBuffer::kMaxSize || bytes[0] != 0xF0 || bytes[size - 1] != 0xF7)
            std::abort();
        for (int i = 1; i + 1 < size; ++i)
            if (bytes[i] >= 0x80 && bytes[i] != 0xF0) std::abort();
        // The data after a 7-byte header unpacks without reading past the message.
        const int packed = size - 8;
        if (packed > 0) {
            const int n = packed / 8 * 7 + (packed % 8 > 1 ? packed % 8 - 1 : 0);
            std::vector<uint8_t> data(static_cast<size_t>(n) + 1);
            if (CHfcMidi::CalcDumpMessageSize(n) <= packed) CHfcMidi::MidiToMemory(data.data(), bytes + 7, n);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1 << 20)) return 0;
    CCheckingListener listener;
    CHfcMidi midi;
    midi.SetListener(&listener);
    // The first byte chooses the packet size, 0 for one packet of everything.
    const size_t step = data[0] == 0 ? size : data[0];
    std::vector<uint8_t> bytes(data + 1, data + size);
    for (size_t at = 0; at < bytes.size(); at += step) {
        const size_t n = bytes.size() - at < step ? bytes.size() - at : step;
        midi.AnalyzeMidiBuffer(static_cast<int>(n), bytes.data() + at);
    }
    return 0;
}
